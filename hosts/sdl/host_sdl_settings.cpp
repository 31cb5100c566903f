// host_sdl_settings.cpp: the remembered window settings: where the file lives, its few lines of
// text, and the atomic write (temporary file, flush to disk, rename). Calls POSIX file functions
// and tells what it ignores or cannot do through Notice.
#include "hosts/host_sdl_settings.h"

#include <vantrel/basics.h>
#include <vantrel/notice.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <vector>

namespace vantrel::sdl {
namespace {

// Turns the window's remembered factor and place into a few lines of text and back, and moves that
// text to and from disk. LoadSettings reads a bounded block and hands it to ParseSettings;
// SaveSettings takes its text from FormatSettings, makes the missing folders and swaps the
// finished file in. Reader and writer share kHeader and the two key words, so a change to the
// format has to be made on both sides. SaveSettings does not look at what it replaces: the caller
// must first heed the `mayReplace` answer from LoadSettings.
constexpr const char* kHeader = "vantrel-window 1";
constexpr long long kMaxPlace = 100000; // beyond any desktop
constexpr std::size_t kMaxFileSize = 4096;

// A whole number with an optional minus sign and nothing else, within +-limit.
bool ReadInt(const std::string& word, long long limit, int& out) {
    // Seven characters hold the longest value in use, "-100000". The cap also keeps the sum below
    // from overflowing, as seven digits reach 9999999 at most.
    if (word.empty() || word.size() > 7) {
        return false;
    }
    std::size_t i = word[0] == '-' ? 1 : 0;
    // A lone "-" has no digits and is refused.
    if (i == word.size()) {
        return false;
    }
    long long value = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') {
            return false;
        }
        value = value * 10 + (word[i] - '0');
    }
    if (word[0] == '-') {
        value = -value;
    }
    if (value < -limit || value > limit) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// The text before the last slash: "/a/b/window.conf" gives "/a/b". A path with no slash, or only a
// leading one, gives an empty string, which MakeFolders takes as nothing to make, so its recursion
// ends there.
std::string Parent(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// Makes the folder and any missing folders above it.
bool MakeFolders(const std::string& folder) {
    if (folder.empty()) {
        return true;
    }
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0) {
        return S_ISDIR(st.st_mode);
    }
    if (!MakeFolders(Parent(folder))) {
        return false;
    }
    // The folders above exist by now, so one mkdir is enough. EEXIST counts as success because
    // another process may have made the folder since the stat.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// write may take only part of the text, so each round goes on from `done`. A call interrupted by a
// signal is tried again; a return of zero counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string SettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A variable that is set but empty fails this test too, and falls through to HOME.
    if (config != nullptr && config[0] == '/') {
        return std::string(config) + "/vantrel/window.conf";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.config/vantrel/window.conf";
    }
    return std::string();
}

// White space as the C locale has it: space, tab, line feed, vertical tab, form feed, return.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The words of a line. Plain splitting rather than a string stream: a stream sets up the
// library's locales, half a megabyte of its pages touched at every start.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    for (;;) {
        while (at < line.size() && IsSpace(line[at])) {
            ++at;
        }
        if (at == line.size()) {
            return words;
        }
        std::size_t end = at;
        while (end < line.size() && !IsSpace(line[end])) {
            ++end;
        }
        words.emplace_back(line.substr(at, end - at));
        at = end;
    }
}

bool ParseSettings(const std::string& text, WindowSettings& settings, std::string& reason) {
    // Filled aside and copied out only at the end, so a bad line late in the text leaves the
    // caller's settings untouched.
    WindowSettings read;
    bool headed = false;
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(at, end - at);
        // After a last line without a line feed this lies beyond the size, which ends the loop.
        at = end + 1;
        // Counts blank and comment lines too, so the number in the reason matches what an editor
        // shows.
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (!headed) {
            // The whole line must match, so even a trailing space is refused. Comments may stand
            // above it, as FormatSettings puts one there.
            if (line != kHeader) {
                reason = "not a settings file of this program";
                return false;
            }
            headed = true;
            continue;
        }
        const std::vector<std::string> words = Words(line);
        const std::string key = !words.empty() ? words[0] : std::string();
        const std::string a = words.size() > 1 ? words[1] : std::string();
        const std::string b = words.size() > 2 ? words[2] : std::string();
        // Missing words are left empty and ReadInt refuses an empty word, so "position 5" fails
        // without a check of its own; a fourth word fails here.
        bool ok = words.size() <= 3;
        if (ok && key == "scale") {
            // "scale 2 3" is refused because `b` must be empty. When a key is repeated, the last
            // line wins.
            ok = b.empty() && ReadInt(a, kMaxScale, read.scale) && read.scale >= 1;
        } else if (ok && key == "position") {
            ok = ReadInt(a, kMaxPlace, read.x) && ReadInt(b, kMaxPlace, read.y);
            read.placed = ok;
        } else {
            ok = false;
        }
        if (!ok) {
            reason = "line " + std::to_string(number) + " is not understood";
            return false;
        }
    }
    if (!headed) {
        reason = "not a settings file of this program";
        return false;
    }
    settings = read;
    return true;
}

std::string FormatSettings(const WindowSettings& settings) {
    std::string text =
        std::string("# The Vantrel window as it was last closed.\n") + kHeader + "\n";
    // ParseSettings refuses a factor outside this range, so 0 (none remembered) is left out;
    // writing it would make the whole file unreadable at the next start.
    if (settings.scale >= 1 && settings.scale <= kMaxScale) {
        text += "scale " + std::to_string(settings.scale) + "\n";
    }
    if (settings.placed) {
        text += "position " + std::to_string(settings.x) + " " + std::to_string(settings.y) + "\n";
    }
    return text;
}

WindowSettings LoadSettings(const std::string& path, bool& mayReplace) {
    WindowSettings settings;
    mayReplace = true;
    if (path.empty()) {
        return settings;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        // No file is the ordinary first start and may be followed by a save. After another error,
        // such as a denied permission, a file may well be there, so replacing it is ruled out.
        if (errno != ENOENT) {
            mayReplace = false;
            Notice("ignoring " + path + ": " + std::strerror(errno) + " (it is left as it is)");
        }
        return settings;
    }
    // One byte more than allowed: a file of 4096 bytes gives `got` 4096 and passes, a longer one
    // gives 4097 and is refused without being read to its end.
    std::string text(kMaxFileSize + 1, '\0');
    std::size_t got = std::fread(text.data(), 1, text.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    text.resize(got);
    std::string reason;
    if (failed) {
        reason = "it cannot be read";
    } else if (got > kMaxFileSize) {
        reason = "it is too large to be a settings file of this program";
    } else if (text.find('\0') != std::string::npos) {
        reason = "not a settings file of this program";
    } else if (ParseSettings(text, settings, reason)) {
        return settings;
    }
    mayReplace = false;
    Notice("ignoring " + path + ": " + reason + " (it is left as it is)");
    return WindowSettings{};
}

bool SaveSettings(const std::string& path, const WindowSettings& settings) {
    if (path.empty()) {
        return false;
    }
    // In the same folder as the target, since a rename is atomic only within one file system. The
    // process id keeps two running copies from writing into the same temporary file.
    const std::string temp = path + ".tmp-" + std::to_string(static_cast<long>(getpid()));
    const std::string text = FormatSettings(settings);
    bool ok = MakeFolders(Parent(path));
    int fd = ok ? open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    // The data is flushed before the rename; otherwise a crash could leave the new name on an
    // empty or partial file.
    ok = fd >= 0 && WriteAll(fd, text) && fsync(fd) == 0;
    // close can still report a failed write, so its result counts before the rename is tried.
    if (fd >= 0 && close(fd) != 0) {
        ok = false;
    }
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        Notice("cannot save the window's settings in " + path + ": " + std::strerror(errno));
        // `fd` is already closed and only tells that the temporary file was opened, so that there
        // is one to remove.
        if (fd >= 0) {
            unlink(temp.c_str());
        }
    }
    return ok;
}

} // namespace vantrel::sdl
