// output_file.cpp: outputs made beside their targets and renamed into place. Everything is done
// relative to the target's folder, opened once, so the target's path cannot be swapped midway.
#include "app/output_file.h"

#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {
namespace {

std::string Reason(const std::string& shownAs, const char* what, int errorNumber = 0) {
    std::string out = shownAs + ": " + what;
    if (errorNumber != 0) {
        out += std::string(" (") + std::strerror(errorNumber) + ")";
    }
    return out;
}

} // namespace

OutputFile::~OutputFile() {
    Abandon();
}

bool OutputFile::Open(const std::string& target, std::string& error) {
    std::size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        error = Reason(target, "is a folder, not a file");
        return false;
    }
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason(target, "cannot write in the folder", errno);
        return false;
    }
    bool opened = OpenIn(fd, name, target, error);
    close(fd);
    return opened;
}

bool OutputFile::OpenIn(int folderFd, const std::string& name, const std::string& shownAs,
                        std::string& error) {
    Abandon();
    struct stat st;
    if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) {
            error = Reason(shownAs, "is a symbolic link; an output is never written through one");
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            error = Reason(shownAs, "is a folder, not a file");
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = Reason(shownAs, "is not a regular file");
            return false;
        }
    }
    folderFd_ = fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (folderFd_ < 0) {
        error = Reason(shownAs, "cannot write the file", errno);
        return false;
    }
    std::random_device random;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof(suffix), ".%08x", static_cast<unsigned>(random()));
        temporary_ = "." + name.substr(0, 200) + suffix;
        fd = openat(folderFd_, temporary_.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        error = Reason(shownAs, "cannot write the file", errno);
        temporary_.clear();
        close(folderFd_);
        folderFd_ = -1;
        return false;
    }
    stream_ = fdopen(fd, "w");
    if (stream_ == nullptr) {
        close(fd);
        Abandon();
        error = Reason(shownAs, "cannot write the file", errno);
        return false;
    }
    name_ = name;
    shownAs_ = shownAs;
    failedErrno_ = 0;
    return true;
}

bool OutputFile::Flush() {
    if (stream_ == nullptr) {
        return false;
    }
    if (std::fflush(stream_) != 0 || std::ferror(stream_) != 0) {
        Fail(errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

bool OutputFile::Commit(std::string& error) {
    if (stream_ == nullptr) {
        error = Reason(shownAs_, "was never opened");
        return false;
    }
    Flush();
    int closeFailed = std::fclose(stream_) != 0 ? (errno != 0 ? errno : EIO) : 0;
    stream_ = nullptr;
    if (closeFailed != 0) {
        Fail(closeFailed);
    }
    if (failedErrno_ != 0) {
        error = Reason(shownAs_, "cannot write the file", failedErrno_);
        Abandon();
        return false;
    }
    if (renameat(folderFd_, temporary_.c_str(), folderFd_, name_.c_str()) != 0) {
        error = Reason(shownAs_, "cannot put the file in place", errno);
        Abandon();
        return false;
    }
    temporary_.clear();
    close(folderFd_);
    folderFd_ = -1;
    return true;
}

void OutputFile::Abandon() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (folderFd_ >= 0) {
        if (!temporary_.empty()) {
            unlinkat(folderFd_, temporary_.c_str(), 0);
        }
        close(folderFd_);
        folderFd_ = -1;
    }
    temporary_.clear();
}

} // namespace vantrel
