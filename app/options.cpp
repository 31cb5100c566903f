// options.cpp: reading and checking the command line, and --help, from one table of flags.
// Nothing is opened here; the entry opens the files once every flag has been accepted.
#include "app/options.h"

#include <cstdlib>
#include <string_view>

#include "app/events.h"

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

// Where a flag belongs: either kind of run, the desktop window only, or headless runs only.
enum class Scope { Any, Desktop, Headless };

// A flag's setter: false with the reason when the value is refused.
using Setter = bool (*)(Options& options, const std::string& value, std::string& error);

struct Flag {
    std::string_view name;
    std::string_view value; // what --help calls its value; empty: the flag takes none
    Scope scope;
    std::string_view help; // its lines in --help, '\n' between them
    Setter set;
};

bool SetText(std::string& field, const std::string& name, const std::string& value,
             std::string& error) {
    if (value.empty()) {
        error = "'" + name + "' needs a non-empty value";
        return false;
    }
    field = value;
    return true;
}

constexpr Flag kFlags[] = {
    {"--help", "", Scope::Any, "show this text and exit",
     [](Options& o, const std::string&, std::string&) { return o.help = true; }},
    {"--version", "", Scope::Any, "show the version and exit",
     [](Options& o, const std::string&, std::string&) { return o.version = true; }},
    {"--seed", "N", Scope::Any, "seed the gems with N (0 to 4294967295) instead of the clock",
     [](Options& o, const std::string& v, std::string& error) {
         std::uint64_t seed = 0;
         if (!ReadUnsigned(v, 0xFFFFFFFFu, seed)) {
             error = "'--seed' takes a number from 0 to 4294967295, not '" + v + "'";
             return false;
         }
         o.seed = static_cast<std::uint32_t>(seed);
         return true;
     }},
    {"--trace", "FILE", Scope::Any,
     "write every event and frame's game state to FILE as JSON Lines",
     [](Options& o, const std::string& v, std::string& error) {
         return SetText(o.trace, "--trace", v, error);
     }},
    {"--record", "FILE", Scope::Any,
     "write the input as an events file that --headless --events\n"
     "replays (with the seed used, taken from the clock if not given)",
     [](Options& o, const std::string& v, std::string& error) {
         return SetText(o.record, "--record", v, error);
     }},
    {"--scale", "N", Scope::Desktop,
     "show the screen N times larger (1 to 8; default: the factor the\n"
     "window was last closed at, or the largest up to 4 that fits the\n"
     "display; F11 switches full screen)",
     [](Options& o, const std::string& v, std::string& error) {
         std::uint64_t scale = 0;
         if (!ReadUnsigned(v, kMaxScale, scale) || scale < 1) {
             error = "'--scale' takes a whole number from 1 to " + std::to_string(kMaxScale) +
                     ", not '" + v + "'";
             return false;
         }
         o.scale = static_cast<int>(scale);
         return true;
     }},
    {"--frame-ms", "MS", Scope::Desktop,
     "hold each frame MS milliseconds (0 to 1000, fractions allowed;\n"
     "0: as fast as drawing goes; default 16.667)",
     [](Options& o, const std::string& v, std::string& error) {
         if (!ReadMilliseconds(v, o.frameMs)) {
             error = "'--frame-ms' takes milliseconds from 0 to 1000, not '" + v + "'";
             return false;
         }
         return true;
     }},
    {"--headless", "", Scope::Headless, "run without a display, fed by the events file",
     [](Options& o, const std::string&, std::string&) { return o.headless = true; }},
    {"--events", "FILE", Scope::Any,
     "the events to play, one a line (a first line 'seed N' sets\n"
     "the seed when --seed is not given); in the window, played at\n"
     "the game's pace with the player's input ignored until they end",
     [](Options& o, const std::string& v, std::string& error) {
         return SetText(o.events, "--events", v, error);
     }},
    {"--frames", "DIR", Scope::Headless,
     "write each frame's 240x270 picture as DIR/000001.png, ...",
     [](Options& o, const std::string& v, std::string& error) {
         return SetText(o.frames, "--frames", v, error);
     }},
    {"--png", "FILE", Scope::Headless,
     "write the whole 240x322 screen to FILE once the last event\nis handled",
     [](Options& o, const std::string& v, std::string& error) {
         return SetText(o.png, "--png", v, error);
     }},
    {"--desktop", "NAME", Scope::Headless, "share the named desktop with other headless runs",
     [](Options& o, const std::string& v, std::string& error) {
         return SetText(o.desktop, "--desktop", v, error);
     }},
};

const Flag* FindFlag(std::string_view name) {
    if (name == "-h") {
        name = "--help";
    }
    for (const Flag& flag : kFlags) {
        if (flag.name == name) {
            return &flag;
        }
    }
    return nullptr;
}

// Words joined into lines of at most 80 characters, each after `indent`.
std::string Wrap(const std::vector<std::string>& words, const std::string& first,
                 const std::string& indent) {
    std::string out = first;
    std::size_t lineStart = 0;
    for (const std::string& word : words) {
        if (out.size() - lineStart + 1 + word.size() > 80 &&
            out.size() - lineStart > indent.size()) {
            out += "\n";
            lineStart = out.size();
            out += indent + word;
        } else {
            out += (out.size() == lineStart ? "" : " ") + word;
        }
    }
    return out + "\n";
}

std::string FlagLines(Scope scope) {
    std::string out;
    for (const Flag& flag : kFlags) {
        if (flag.scope != scope) {
            continue;
        }
        std::string left = "  " + std::string(flag.name) + (flag.value.empty() ? "" : " ") +
                           std::string(flag.value);
        left.resize(19, ' ');
        std::string_view help = flag.help;
        for (std::size_t start = 0; start <= help.size();) {
            std::size_t end = help.find('\n', start);
            if (end == std::string_view::npos) {
                end = help.size();
            }
            out += left + std::string(help.substr(start, end - start)) + "\n";
            left.assign(19, ' ');
            start = end + 1;
        }
    }
    return out;
}

} // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    options = Options();
    std::vector<const Flag*> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        std::size_t equals = name.find('=');
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            inlineValue = true;
        }
        const Flag* flag = FindFlag(name);
        if (flag == nullptr) {
            error = name.rfind("-", 0) == 0 ? "unknown flag '" + name + "'"
                                            : "unexpected argument '" + name + "'";
            return false;
        }
        if (flag->value.empty() && inlineValue) {
            error = "'" + name + "' takes no value";
            return false;
        }
        if (!flag->value.empty() && !inlineValue) {
            if (i + 1 >= args.size()) {
                error = "'" + name + "' needs a value";
                return false;
            }
            value = args[++i];
        }
        if (!flag->set(options, value, error)) {
            return false;
        }
        given.push_back(flag);
    }
    if (options.help || options.version) {
        return true;
    }
    // Flags for one kind of run only are refused in the other, the first in the table first.
    for (const Flag& flag : kFlags) {
        bool wasGiven = false;
        for (const Flag* g : given) {
            wasGiven = wasGiven || g == &flag;
        }
        if (!wasGiven || flag.name == "--headless") {
            continue;
        }
        if (options.headless && flag.scope == Scope::Desktop) {
            error =
                "'" + std::string(flag.name) + "' is for the desktop window, not with '--headless'";
            return false;
        }
        if (!options.headless && flag.scope == Scope::Headless) {
            error = "'" + std::string(flag.name) + "' needs '--headless'";
            return false;
        }
    }
    return true;
}

// The "Usage:" and "or:" lines, then each list under a heading of its own that ends in a colon,
// then examples. The manual page (docs/vantrel.6) is written by hand; a test checks that it
// names every flag listed here.
std::string UsageText() {
    std::vector<std::string> events;
    std::string syntax = EventSyntax();
    for (std::size_t start = 0; start < syntax.size();) {
        std::size_t end = syntax.find(" | ", start);
        if (end == std::string::npos) {
            end = syntax.size();
        }
        events.push_back(syntax.substr(start, end - start) + (end < syntax.size() ? " |" : ""));
        start = end + 3;
    }
    return "Usage: vantrel [OPTION]...\n"
           "  or:  vantrel --headless [--events FILE] [--png FILE] [OPTION]...\n"
           "Plays the game in a window on the desktop or, with --headless, plays an events\n"
           "file without a display and writes what it drew.\n"
           "\n"
           "Options:\n" +
           FlagLines(Scope::Any) + "\nDesktop window:\n" + FlagLines(Scope::Desktop) +
           "\nKeys in the window (a game controller's in brackets):\n"
           "  arrows (d-pad, left stick)  move the focus ring over the board\n"
           "  Enter, Space (A)            tap the gem in the ring\n"
           "  Shift+arrow (shoulder)      drag it onto that neighbour\n"
           "  F10 (Start)                 open Tools: Up and Down move, Enter (A) picks,\n"
           "                              Escape (B) closes; Enter (A) closes About\n"
           "  Ctrl+A, Ctrl+Q, F11         About, quit, full screen\n"
           "\nHeadless:\n" +
           FlagLines(Scope::Headless) + "\nEvents, one a line:\n" + Wrap(events, " ", "  ") +
           "down, move and up are the stylus in the game window's pixels (up where it last\n"
           "was), pen in the screen's; done taps the About box's OK button; KEY is a\n"
           "letter, RETURN, ESCAPE, F10, UP or DOWN; '#' starts a comment.\n"
           "\n"
           "Exit status:\n"
           "  0      the game was closed, or a second start brought the running copy forward\n"
           "  1      the run could not start, an output could not be written, a wait-front\n"
           "         ran out, or the running copy did not answer a second start\n"
           "  2      a mistake in the command line or the events file; nothing was played\n"
           "  3      a second start asked for outputs: the running copy was brought\n"
           "         forward, nothing was played and no output written\n"
           "  128+N  a headless script cut short by signal N (the outputs hold what was\n"
           "         played); a window closed by a signal ends with 0, as by its close box\n"
           "\n"
           "Examples:\n"
           "  vantrel --scale 3\n"
           "         play in a window three times the handheld screen's size\n"
           "\n"
           "  vantrel --headless --events game.txt --png game.png\n"
           "         play game.txt without a display and keep its last screen in game.png\n"
           "\n"
           "  vantrel --events game.txt\n"
           "         watch game.txt played in the window, then play on from where it ends\n";
}

} // namespace vantrel
