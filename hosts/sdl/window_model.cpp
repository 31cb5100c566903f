// window_model.cpp: the desktop window's geometry and nearest-neighbour scaling, its stylus, its
// remembered settings (where the file lives, its lines of text, the atomic write: temporary file,
// flush to disk, rename) and its log of shown frames. Calls POSIX file functions and tells what
// it ignores or cannot do through Notice; no SDL.
#include "hosts/sdl/window_model.h"

#include <vantrel/basics.h>
#include <vantrel/notice.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

namespace vantrel::sdl {

// ---- Geometry

namespace {

// The top byte is unused: the drawing target works in 32-bit pixels with red, green and blue in
// the low three bytes, so only those are set.
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// Rounds towards minus infinity (b > 0), so points left of the picture map left of column 0.
long long FloorDiv(long long a, long long b) {
    // C++ division cuts towards zero, so a negative quotient with a remainder needs one less: -1 /
    // 2 gives 0 with remainder -1 and becomes -1, while -4 / 2 divides evenly and stays -2.
    long long q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

} // namespace

// A positive `requested` is returned as it is, without a look at the usable area; 0 asks for the
// largest factor that fits, up to kMaxDefaultScale.
int ChooseScale(int requested, int usableWidth, int usableHeight) {
    if (requested > 0) {
        return requested;
    }
    // Starting at 1 means a display too small even for the plain size still gets a usable factor.
    // Larger factors need more room on both axes, so the last one that passes is the largest.
    int best = 1;
    for (int factor = 2; factor <= kMaxDefaultScale; ++factor) {
        if (kScreenWidth * factor <= usableWidth &&
            kScreenHeight * factor <= usableHeight - kDecorationAllowance) {
            best = factor;
        }
    }
    return best;
}

// The window's size is kept at 1 or more because MapToScreen divides by it; the drawable's may be
// 0, which leaves nothing to paint. Every other function here takes its factor and margins from
// this result, so a resize needs a new layout before anything is drawn or mapped.
Layout ComputeLayout(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    Layout layout;
    layout.windowWidth = std::max(windowWidth, 1);
    layout.windowHeight = std::max(windowHeight, 1);
    layout.drawableWidth = std::max(drawableWidth, 0);
    layout.drawableHeight = std::max(drawableHeight, 0);
    // The tighter axis decides the factor. A drawable smaller than the screen still gets 1, and
    // the margins below then turn negative and crop the picture: one 5 pixels too narrow has left
    // = FloorDiv(-5, 2) = -3, so three columns are lost on the left and two on the right.
    layout.factor = std::max(
        1, std::min(layout.drawableWidth / kScreenWidth, layout.drawableHeight / kScreenHeight));
    layout.left =
        static_cast<int>(FloorDiv(layout.drawableWidth - kScreenWidth * layout.factor, 2));
    layout.top =
        static_cast<int>(FloorDiv(layout.drawableHeight - kScreenHeight * layout.factor, 2));
    return layout;
}

ScreenPoint MapToScreen(const Layout& layout, int windowX, int windowY) {
    // Points to pixels first: on a high-density screen one point covers several pixels.
    long long px =
        FloorDiv(static_cast<long long>(windowX) * layout.drawableWidth, layout.windowWidth);
    long long py =
        FloorDiv(static_cast<long long>(windowY) * layout.drawableHeight, layout.windowHeight);
    // Flooring matters just outside the picture. With left 10 and factor 3, pixel 9 gives
    // FloorDiv(-1, 3) = -1, off the screen, where plain division would give column 0 and take a
    // click in the margin for one on the picture.
    long long sx = FloorDiv(px - layout.left, layout.factor);
    long long sy = FloorDiv(py - layout.top, layout.factor);
    ScreenPoint point;
    // Decided before the clamping below, so callers get both answers: whether the point was on the
    // picture, and the nearest screen pixel if it was not. Stylus needs the first to start a
    // stroke and the second to follow one that has left the picture.
    point.onScreen = sx >= 0 && sx < kScreenWidth && sy >= 0 && sy < kScreenHeight;
    point.x = static_cast<int>(std::clamp<long long>(sx, 0, kScreenWidth - 1));
    point.y = static_cast<int>(std::clamp<long long>(sy, 0, kScreenHeight - 1));
    return point;
}

// Clips twice: to the screen before scaling, so no pixel outside the source is asked for, and to
// the drawable after it, since a cropped picture reaches past its edges. Right and bottom are
// exclusive: with left 10 and factor 3, columns 2 to 5 become pixels 16 to 25.
PixelRect DrawableRect(const Layout& layout, PixelRect screenRect) {
    PixelRect screen = Intersect(screenRect, PixelRect{0, 0, kScreenWidth, kScreenHeight});
    if (screen.Empty()) {
        return PixelRect{};
    }
    PixelRect scaled{
        layout.left + screen.left * layout.factor, layout.top + screen.top * layout.factor,
        layout.left + screen.right * layout.factor, layout.top + screen.bottom * layout.factor};
    return Intersect(scaled, PixelRect{0, 0, layout.drawableWidth, layout.drawableHeight});
}

// `pitch` counts pixels, not bytes, and may be larger than the drawable's width. The rectangle
// returned is the part of `target` really written, which the caller then has to put on the
// desktop; it is empty when nothing was drawn.
PixelRect ScaleScreen(const Layout& layout, const std::uint32_t* screen, PixelRect dirty,
                      std::uint32_t* target, int pitch) {
    PixelRect out = DrawableRect(layout, dirty);
    if (out.Empty() || screen == nullptr || target == nullptr || pitch < layout.drawableWidth) {
        return PixelRect{};
    }
    const int factor = layout.factor;
    for (int y = out.top; y < out.bottom; ++y) {
        std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y) * pitch;
        int sy = (y - layout.top) / factor;
        // A run of `factor` rows shows the same screen row: build the first, copy the rest.
        if (y > out.top && (y - layout.top) % factor != 0) {
            std::memcpy(row + out.left, row - pitch + out.left,
                        static_cast<std::size_t>(out.right - out.left) * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* src = screen + static_cast<std::ptrdiff_t>(sy) * kScreenWidth;
        for (int x = out.left; x < out.right; ++x) {
            row[x] = src[(x - layout.left) / factor];
        }
    }
    return out;
}

// Touches only what lies outside the picture: full rows above and below it, and the strips left
// and right of it on the rows between. The picture itself is left for ScaleScreen.
void FillMargins(const Layout& layout, std::uint32_t* target, int pitch) {
    if (target == nullptr || pitch < layout.drawableWidth) {
        return;
    }
    PixelRect picture = DrawableRect(layout, PixelRect{0, 0, kScreenWidth, kScreenHeight});
    for (int y = 0; y < layout.drawableHeight; ++y) {
        std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y) * pitch;
        if (picture.Empty() || y < picture.top || y >= picture.bottom) {
            std::fill(row, row + layout.drawableWidth, kWhite);
            continue;
        }
        std::fill(row, row + picture.left, kWhite);
        std::fill(row + picture.right, row + layout.drawableWidth, kWhite);
    }
}

// The cell is not clipped to the screen as DrawableRect would do, so a ring may reach into the
// margins. Pixels inside the bands stay as they were, and the caller must draw the picture first
// or the ring would be painted over.
PixelRect PaintRing(const Layout& layout, PixelRect cell, std::uint32_t* target, int pitch) {
    // The whole ring's place, unclipped, so a ring cut by the drawable's edge keeps its bands.
    const int f = layout.factor;
    const PixelRect ring{layout.left + cell.left * f, layout.top + cell.top * f,
                         layout.left + cell.right * f, layout.top + cell.bottom * f};
    const PixelRect out =
        Intersect(ring, PixelRect{0, 0, layout.drawableWidth, layout.drawableHeight});
    if (out.Empty() || target == nullptr || pitch < layout.drawableWidth) {
        return PixelRect{};
    }
    for (int y = out.top; y < out.bottom; ++y) {
        std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y) * pitch;
        // Distances are taken from the unclipped ring: `dy` to the nearer of its top and bottom
        // edges, `d` below to the nearest of all four. The outer band is d < f, the inner one f <=
        // d < 2f.
        const int dy = std::min(y - ring.top, ring.bottom - 1 - y);
        for (int x = out.left; x < out.right; ++x) {
            const int d = std::min(dy, std::min(x - ring.left, ring.right - 1 - x));
            if (d < 2 * f) {
                // Dashes two screen pixels long, white beside black across the two bands.
                const int along = dy < 2 * f ? (x - ring.left) / f : (y - ring.top) / f;
                row[x] = ((along / 2 + d / f) % 2 == 0) ? kWhite : 0;
            } else {
                // The loop's ++x then lands on ring.right - 2f, whose distance to the right edge
                // is 2f - 1, the innermost pixel of that band.
                x = std::max(x, ring.right - 2 * f - 1); // past the middle, to the right band
            }
        }
    }
    return out;
}

// ---- The stylus

HostEvent Stylus::At(HostEvent::Kind kind, const ScreenPoint& point) {
    // Each event passes through here, so x_ and y_ hold the last position reported, which Motion
    // compares against.
    HostEvent event;
    event.kind = kind;
    event.x = point.x;
    event.y = point.y;
    x_ = point.x;
    y_ = point.y;
    return event;
}

bool Stylus::Press(const Layout& layout, int x, int y, HostEvent& event) {
    // One stroke at a time: a second press while the stylus is down is dropped, and a press in the
    // margins starts nothing, so the moves and the release after it are dropped too.
    if (held_) {
        return false;
    }
    ScreenPoint point = MapToScreen(layout, x, y);
    if (!point.onScreen) {
        return false;
    }
    held_ = true;
    event = At(HostEvent::Kind::PenDown, point);
    return true;
}

bool Stylus::Motion(const Layout& layout, int x, int y, HostEvent& event) {
    if (!held_) {
        return false;
    }
    ScreenPoint point = MapToScreen(layout, x, y);
    // Compared in screen pixels, so at factor 3 a pointer moving within one 3 by 3 block sends
    // nothing. Outside the picture the point sticks to the nearest edge.
    if (point.x == x_ && point.y == y_) {
        return false;
    }
    event = At(HostEvent::Kind::PenMove, point);
    return true;
}

bool Stylus::Release(const Layout& layout, int x, int y, HostEvent& event) {
    if (!held_) {
        return false;
    }
    // A release counts wherever it happens, clamped to the screen, so a stroke dragged off the
    // picture still gets its PenUp and the next press is accepted.
    held_ = false;
    event = At(HostEvent::Kind::PenUp, MapToScreen(layout, x, y));
    return true;
}

// ---- Remembered settings

namespace {

// Must be the first line that is neither empty nor a comment; ParseSettings refuses the file
// otherwise, and FormatSettings writes it right after its comment line.
constexpr const char* kHeader = "vantrel-window 1";
constexpr long long kMaxPlace = 100000; // beyond any desktop
constexpr std::size_t kMaxFileSize = 4096;

// A whole number with an optional minus sign and nothing else, within +-limit.
bool ReadInt(const std::string& word, long long limit, int& out) {
    // Seven characters are enough for "-100000", the longest value within kMaxPlace, and bound the
    // sum below long before it could overflow. `out` is written only on success.
    if (word.empty() || word.size() > 7) {
        return false;
    }
    std::size_t i = word[0] == '-' ? 1 : 0;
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

// Empty both for a path without a slash and for one directly under the root: "/a/b" gives "/a",
// "/a" gives "". MakeFolders ends its recursion on the empty string, and OwnFolder opens "/" for
// it.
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
    // mkdir makes one level only, so the folders above come first.
    if (!MakeFolders(Parent(folder))) {
        return false;
    }
    // EEXIST counts as success because another process may have made the folder since the stat
    // above. Mode 0700 keeps a new folder acceptable to OwnFolder, which refuses one that others
    // may write in.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// write may take only part of the text or be interrupted by a signal; the loop goes on from where
// it stopped, and any other error ends it.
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

// `folder` (absolute) and `rest` joined by one slash: "/" and "/home/p/" lose their last ones.
std::string InFolder(std::string folder, const char* rest) {
    while (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    return folder + "/" + rest;
}

} // namespace

// A variable that is unset, empty or not an absolute path is passed over. The empty result means
// there is nowhere to keep settings: LoadSettings then gives the defaults and SaveSettings returns
// false, both without a notice.
std::string SettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return InFolder(config, "vantrel/window.conf");
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return InFolder(home, ".config/vantrel/window.conf");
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
    // Values collect here and reach `settings` only when the whole text was understood, so a
    // refused file leaves the caller's settings untouched.
    WindowSettings read;
    bool headed = false;
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(at, end - at);
        // For a last line without a line feed this goes past the end of the text, which ends the
        // loop.
        at = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (!headed) {
            if (line != kHeader) {
                reason = "not a settings file of this program";
                return false;
            }
            headed = true;
            continue;
        }
        const std::vector<std::string> words = Words(line);
        const std::string key = !words.empty() ? words[0] : std::string();
        // Missing words become empty strings, which ReadInt refuses, so "scale" alone fails;
        // "scale 2 3" fails because `b` must be empty. An unknown key refuses the whole file, and
        // a repeated key takes its later value.
        const std::string a = words.size() > 1 ? words[1] : std::string();
        const std::string b = words.size() > 2 ? words[2] : std::string();
        bool ok = words.size() <= 3;
        if (ok && key == "scale") {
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
    // A factor outside the range is left out, as ParseSettings would refuse the whole file over
    // it; without the line, the next start chooses a factor afresh.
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
    // Stays true when there is no file or when it was read as ours, and turns false when something
    // is there that could not be, so that closing the window does not overwrite it.
    mayReplace = true;
    if (path.empty()) {
        return settings;
    }
    // Without blocking: a FIFO with no writer (or a device) would otherwise hold up the start.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            mayReplace = false;
            Notice("ignoring " + path + ": " + std::strerror(errno) + " (it is left as it is)");
        }
        return settings;
    }
    std::string reason;
    std::string text;
    struct stat st {};
    // Asked of the open descriptor rather than the path, so the answer is about the very file that
    // is read below.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = "not a regular file";
    } else {
        // One byte more than allowed: a file of 4096 bytes ends with got = 4096 and passes, while
        // a longer one fills all 4097 and is refused without reading the rest.
        text.resize(kMaxFileSize + 1);
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                reason = n < 0 ? "it cannot be read" : "";
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    }
    close(fd);
    if (!reason.empty()) {
        // told below
    } else if (text.size() > kMaxFileSize) {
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

namespace {

// The folder's descriptor when it is the user's and no one else may write in it (so nothing
// can be planted or swapped in it while the file is made); -1 with the reason otherwise.
int OwnFolder(const std::string& folder, std::string& reason) {
    // The caller owns the descriptor returned and makes, renames and removes its files relative to
    // it, so all of them happen in the folder checked here even if the path comes to name another.
    const int fd = open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
    } else if (st.st_uid != geteuid()) {
        reason = "its folder belongs to another user";
    } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        reason = "its folder may be written by others";
    } else {
        return fd;
    }
    if (fd >= 0) {
        close(fd);
    }
    return -1;
}

// A new file in the folder, of a name no one could have known: made with O_EXCL, so never one
// that was there (a planted link included); -1 when none can be made.
int FreshFile(int folderFd, const std::string& base, std::string& name) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof(suffix), ".%08x", static_cast<unsigned>(random()));
        // Gives names such as ".window.conf.0012ab3f". The name goes back to the caller, who needs
        // it for the rename or the removal.
        name = "." + base + suffix;
        const int fd = openat(folderFd, name.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already taken is worth another try; any other error would come again, so it
        // is returned at once.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

} // namespace

// The new text goes to a temporary file in the same folder and takes the real name only when
// complete, so a failure at any step leaves the earlier settings in place.
bool SaveSettings(const std::string& path, const WindowSettings& settings) {
    if (path.empty()) {
        return false;
    }
    const std::string folder = Parent(path);
    const std::string base = path.substr(path.rfind('/') + 1);
    std::string reason;
    int folderFd = -1;
    if (base.empty() || !MakeFolders(folder)) {
        reason = std::strerror(errno != 0 ? errno : ENOTDIR);
    } else {
        folderFd = OwnFolder(folder, reason);
    }
    bool ok = folderFd >= 0;
    std::string temp;
    const int fd = ok ? FreshFile(folderFd, base, temp) : -1;
    const std::string text = FormatSettings(settings);
    // Each step runs only if the one before it succeeded. The flush has to come before the rename,
    // or a crash could leave the real name on a file whose contents never reached the disk.
    ok = fd >= 0 && WriteAll(fd, text) && fsync(fd) == 0;
    // Closed whether or not the writing worked, and a failing close counts as a failed save, since
    // some file systems report a write error only then.
    if (fd >= 0 && close(fd) != 0) {
        ok = false;
    }
    ok = ok && renameat(folderFd, temp.c_str(), folderFd, base.c_str()) == 0;
    if (!ok && reason.empty()) {
        reason = std::strerror(errno);
    }
    // After a successful rename the temporary name is gone; in the other cases the file is
    // removed, so failed saves do not pile up in the folder.
    if (fd >= 0 && !ok) {
        unlinkat(folderFd, temp.c_str(), 0);
    }
    if (folderFd >= 0) {
        close(folderFd);
    }
    if (!ok) {
        Notice("cannot save the window's settings in " + path + ": " + reason);
    }
    return ok;
}

// ---- The log of shown frames

FrameLog::FrameLog() {
    if (const char* path = std::getenv("VANTREL_PRESENT_LOG"); path != nullptr && *path != 0) {
        path_ = path;
    }
}

FrameLog::~FrameLog() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void FrameLog::Presented(PixelRect shown) {
    // An empty path_ means the log is off, from the start or after a failed open.
    if (path_.empty()) {
        return;
    }
    if (file_ == nullptr) {
        file_ = std::fopen(path_.c_str(), "a");
        if (file_ == nullptr) {
            // Forgetting the path keeps a file that cannot be opened from being tried again with
            // every frame.
            path_.clear();
            return;
        }
    }
    // The wall clock can be matched with other programs' times but may be set back or forward; the
    // steady clock never goes back and suits the intervals between frames.
    auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
    auto steady = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
    std::fprintf(file_, "present %lld %lld %d %d %d %d\n", static_cast<long long>(wall),
                 static_cast<long long>(steady), shown.left, shown.top, shown.right, shown.bottom);
    // Flushed line by line, so a reader can follow the log while the game runs and a crash loses
    // no line already written.
    std::fflush(file_);
}

// ---- The desktop's name

std::string SameDisplay(const std::string& display) {
    // Brings the spellings of one X display to a single form, so that they compare equal:
    // "localhost:0.0", "unix:0" and ":0" all give ":0". A name that does not parse comes back
    // unchanged.
    std::size_t colon = display.rfind(':');
    if (colon == std::string::npos || display[0] == '/') {
        return display; // no display number, or a path to a socket (launchd's)
    }
    std::string where = display.substr(0, colon);
    std::string number = display.substr(colon + 1);
    std::size_t digits = number.find_first_not_of("0123456789");
    // The screen number is checked and then dropped, as the screens of one display belong to the
    // same server: ":0.1" becomes ":0", while ":0." and ":0.x" are returned as they are.
    std::string screen = digits == std::string::npos ? "" : number.substr(digits);
    number = number.substr(0, digits);
    if (number.empty() ||
        (!screen.empty() && (screen[0] != '.' || screen.size() == 1 ||
                             screen.find_first_not_of("0123456789", 1) != std::string::npos))) {
        return display;
    }
    // Drops leading zeros but keeps the last digit: "007" becomes "7" and "000" becomes "0".
    number.erase(0, std::min(number.find_first_not_of('0'), number.size() - 1));
    std::string protocol;
    if (std::size_t slash = where.find('/'); slash != std::string::npos) {
        protocol = where.substr(0, slash);
        where = where.substr(slash + 1);
    }
    bool localHost =
        where.empty() || where == "unix" || where == "localhost" || where == "127.0.0.1";
    bool localWay = protocol.empty() || protocol == "unix" || protocol == "local" ||
                    protocol == "tcp" || protocol == "inet";
    // Both parts must be local. Another host, or a protocol not listed above, keeps its name:
    // "tcp/otherhost:0.1" becomes "tcp/otherhost:0".
    if (localHost && localWay) {
        return ":" + number;
    }
    return (protocol.empty() ? "" : protocol + "/") + where + ":" + number;
}

} // namespace vantrel::sdl
