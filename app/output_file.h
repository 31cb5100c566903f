// output_file.h: one output of a run (the trace, the record, a picture), written to a new file
// beside its target and put in the target's place only when it is whole. Never writes through
// a symbolic link, never leaves a part-written target. Plain POSIX and stdio.
#pragma once

#include <cstdio>
#include <string>

namespace vantrel {

class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile(); // a file never committed is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Starts the file that will take `target`'s place. False with a one-line reason ("PATH:
    // ...") when the target is a symbolic link, a folder or anything but a regular file, or no
    // new file can be made beside it.
    bool Open(const std::string& target, std::string& error);
    // The same, for `name` in the already open folder `folderFd` (shown as `shownAs`).
    bool OpenIn(int folderFd, const std::string& name, const std::string& shownAs,
                std::string& error);

    // The stream to write; null when not open. Each write's result is the caller's to check.
    std::FILE* Stream() const { return stream_; }
    // The target's path, as messages name it.
    const std::string& ShownAs() const { return shownAs_; }
    // Pushes what is buffered to the file; false (and the file failed) when it cannot.
    bool Flush();
    // Marks the file failed: Commit will refuse it.
    void Fail(int errorNumber) { failedErrno_ = failedErrno_ == 0 ? errorNumber : failedErrno_; }
    // Flushes, closes and renames the file over its target. False with a reason when any write,
    // the flush, the close or the rename failed; the target is then left as it was.
    bool Commit(std::string& error);
    // Removes the new file without touching the target.
    void Abandon();

  private:
    int folderFd_ = -1;
    std::string name_;      // the target's name in the folder
    std::string temporary_; // the new file's name in the folder
    std::string shownAs_;
    std::FILE* stream_ = nullptr;
    int failedErrno_ = 0;
};

} // namespace vantrel
