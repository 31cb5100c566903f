// options.cpp: reading and checking the command line. Nothing is opened here; the entry opens the
// files once every flag has been accepted.
#include "app/options.h"

#include <cstdlib>

namespace vantrel {
namespace {

bool ReadUnsigned(const std::string& text, std::uint64_t high, std::uint64_t& out) {
    if (text.empty() || text.size() > 10) {
        return false;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > high) {
        return false;
    }
    out = value;
    return true;
}

// Digits with at most one decimal point, e.g. "16.667", "0", "5."; no sign, no exponent.
bool ReadMilliseconds(const std::string& text, double& out) {
    if (text.empty() || text.size() > 16 || text == ".") {
        return false;
    }
    int points = 0;
    for (char c : text) {
        if (c == '.') {
            ++points;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    if (points > 1) {
        return false;
    }
    double value = std::strtod(text.c_str(), nullptr);
    if (!(value >= 0.0 && value <= kMaxFrameMs)) {
        return false;
    }
    out = value;
    return true;
}

bool NeedsValue(const std::string& flag) {
    return flag == "--seed" || flag == "--events" || flag == "--trace" || flag == "--frames" ||
           flag == "--png" || flag == "--desktop" || flag == "--scale" || flag == "--frame-ms" ||
           flag == "--record";
}

} // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    options = Options();
    bool frameMsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::string value;
        bool inlineValue = false;
        std::size_t equals = flag.find('=');
        if (flag.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = flag.substr(equals + 1);
            flag = flag.substr(0, equals);
            inlineValue = true;
        }
        if (flag == "--help" || flag == "-h" || flag == "--version" || flag == "--headless") {
            if (inlineValue) {
                error = "'" + flag + "' takes no value";
                return false;
            }
            if (flag == "--version") {
                options.version = true;
            } else if (flag == "--headless") {
                options.headless = true;
            } else {
                options.help = true;
            }
            continue;
        }
        if (!NeedsValue(flag)) {
            error = flag.rfind("-", 0) == 0 ? "unknown flag '" + flag + "'"
                                            : "unexpected argument '" + flag + "'";
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = "'" + flag + "' needs a value";
                return false;
            }
            value = args[++i];
        }
        if (flag == "--seed") {
            std::uint64_t seed = 0;
            if (!ReadUnsigned(value, 0xFFFFFFFFu, seed)) {
                error = "'--seed' takes a number from 0 to 4294967295, not '" + value + "'";
                return false;
            }
            options.seed = static_cast<std::uint32_t>(seed);
        } else if (flag == "--scale") {
            std::uint64_t scale = 0;
            if (!ReadUnsigned(value, kMaxScale, scale) || scale < 1) {
                error = "'--scale' takes a whole number from 1 to 8, not '" + value + "'";
                return false;
            }
            options.scale = static_cast<int>(scale);
        } else if (flag == "--frame-ms") {
            if (!ReadMilliseconds(value, options.frameMs)) {
                error = "'--frame-ms' takes milliseconds from 0 to 1000, not '" + value + "'";
                return false;
            }
            frameMsGiven = true;
        } else if (value.empty()) {
            error = "'" + flag + "' needs a non-empty value";
            return false;
        } else if (flag == "--events") {
            options.events = value;
        } else if (flag == "--trace") {
            options.trace = value;
        } else if (flag == "--frames") {
            options.frames = value;
        } else if (flag == "--png") {
            options.png = value;
        } else if (flag == "--desktop") {
            options.desktop = value;
        } else if (flag == "--record") {
            options.record = value;
        }
    }
    if (options.help || options.version) {
        return true;
    }
    if (options.headless) {
        if (options.scale || frameMsGiven) {
            error = std::string(options.scale ? "'--scale'" : "'--frame-ms'") +
                    " is for the desktop window, not with '--headless'";
            return false;
        }
    } else {
        const char* headlessOnly = !options.events.empty()    ? "'--events'"
                                   : !options.frames.empty()  ? "'--frames'"
                                   : !options.png.empty()     ? "'--png'"
                                   : !options.desktop.empty() ? "'--desktop'"
                                                              : nullptr;
        if (headlessOnly != nullptr) {
            error = std::string(headlessOnly) + " needs '--headless'";
            return false;
        }
    }
    return true;
}

std::string UsageText() {
    return "usage: vantrel [--seed N] [--trace FILE] [--record FILE] [--scale N] [--frame-ms MS]\n"
           "       vantrel --headless [--seed N] [--events FILE] [--trace FILE] [--frames DIR]\n"
           "               [--png FILE] [--record FILE] [--desktop NAME]\n"
           "\n"
           "Plays the game in a window on the desktop, or headless from an events file.\n"
           "\n"
           "  --help           show this text and exit\n"
           "  --version        show the version and exit\n"
           "  --seed N         seed the gems with N (0 to 4294967295) instead of the clock\n"
           "  --trace FILE     write every event and frame's game state to FILE as JSON Lines\n"
           "  --record FILE    write the input as an events file that --headless --events\n"
           "                   replays (with the seed used, taken from the clock if not given)\n"
           "desktop window:\n"
           "  --scale N        show the screen N times larger (1 to 8; default: the largest\n"
           "                   up to 4 that fits the display)\n"
           "  --frame-ms MS    hold each frame MS milliseconds (0 to 1000, fractions allowed;\n"
           "                   0: as fast as drawing goes; default 16.667)\n"
           "headless:\n"
           "  --headless       run without a display, fed by the events file\n"
           "  --events FILE    the events to play, one a line (a first line 'seed N' sets\n"
           "                   the seed when --seed is not given)\n"
           "  --frames DIR     write each frame's 240x270 picture as DIR/000001.png, ...\n"
           "  --png FILE       write the whole 240x322 screen to FILE once the last event\n"
           "                   is handled\n"
           "  --desktop NAME   share the named desktop with other headless runs\n"
           "\n"
           "Events: down X Y | move X Y | up (client pixels); pen down|move|up X Y (screen\n"
           "pixels); key CTRL+A | key CTRL+Q | key RETURN | key ESCAPE; command N; close;\n"
           "wait-front MS. '#' starts a comment.\n";
}

} // namespace vantrel
