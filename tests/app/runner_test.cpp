// runner_test.cpp: the headless runner's stylus events end to end through the built program:
// `down`, `move` and `up` go where a player's pen would (so while the About box is up they reach
// the box, not the board), `done` taps the box's Done button, after which the board is
// repainted, and the trace writes both back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

using namespace apptest;

namespace {

struct TraceLine {
    std::string text;
    std::string event; // the event's name, or empty for a hook line
    std::string hook;  // the hook's name, or empty for an event line
    int firstCell = -2;
};

std::string Field(const std::string& line, const std::string& name) {
    std::string key = "\"" + name + "\":";
    std::size_t at = line.find(key);
    if (at == std::string::npos) {
        return "";
    }
    at += key.size();
    if (line[at] == '"') {
        return line.substr(at + 1, line.find('"', at + 1) - at - 1);
    }
    return line.substr(at, line.find_first_of(",}", at) - at);
}

// Plays the script (seed 11) and gives its trace, line by line.
std::vector<TraceLine> Play(const std::string& name, const std::string& script) {
    std::string dir = FreshDirectory(name);
    WriteFile(dir + "/events.txt", "seed 11\n" + script);
    ProgramResult r = RunProgram(
        {"--headless", "--events", dir + "/events.txt", "--trace", dir + "/trace.jsonl"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<TraceLine> lines;
    std::string text = ReadFile(dir + "/trace.jsonl");
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        TraceLine line;
        line.text = text.substr(start, end - start);
        line.event = Field(line.text, "event");
        line.hook = Field(line.text, "hook");
        std::string cell = Field(line.text, "firstCell");
        line.firstCell = cell.empty() ? -2 : std::stoi(cell);
        lines.push_back(line);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Index of the first event line from `from` on whose text starts with `prefix`; -1 when none.
int EventAt(const std::vector<TraceLine>& lines, const std::string& prefix, int from = 0) {
    for (std::size_t i = static_cast<std::size_t>(from); i < lines.size(); ++i) {
        if (!lines[i].event.empty() && lines[i].text.rfind(prefix, 0) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const TraceLine& LastHook(const std::vector<TraceLine>& lines) {
    static const TraceLine none;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (!it->hook.empty()) {
            return *it;
        }
    }
    return none;
}

int HooksBetween(const std::vector<TraceLine>& lines, int from, int to, const std::string& hook) {
    int n = 0;
    for (int i = from + 1; i < to; ++i) {
        n += lines[static_cast<std::size_t>(i)].hook == hook ? 1 : 0;
    }
    return n;
}

// Seed 11 deals gems that swap back when cells 0 and 1 are exchanged; a tap at (15, 15) selects
// cell 0 and one at (45, 15) is on its neighbour, cell 1.
struct AboutCase {
    const char* name;
    const char* open;    // the lines that open the box
    const char* whileUp; // stylus lines played while the box is up
};

class RunnerAboutTest : public ::testing::TestWithParam<AboutCase> {};

TEST_P(RunnerAboutTest, StylusWhileTheBoxIsUpReachesTheBoxAndDoneClosesIt) {
    const AboutCase& c = GetParam();
    auto script = [&](const char* whileUp) {
        return std::string("down 15 15\nup\n") + c.open + whileUp + "done\ndown 45 15\nup\n";
    };
    std::vector<TraceLine> t = Play(c.name, script(c.whileUp));
    std::vector<TraceLine> plain = Play(std::string(c.name) + "Plain", script(""));
    int done = EventAt(t, "{\"event\":\"done\"}");
    ASSERT_GE(done, 0);
    EXPECT_EQ(t[static_cast<std::size_t>(done)].text, "{\"event\":\"done\"}");
    int opened = EventAt(t, "{\"event\":\"up\"}") + 1;
    // Nothing was drawn on the board while the box was up.
    EXPECT_EQ(HooksBetween(t, opened, done, "ShowFrame"), 0);
    EXPECT_EQ(HooksBetween(t, opened, done, "ShowFullFrame"), 0);
    // The box is gone and the board is repainted, the gem still selected.
    ASSERT_LT(static_cast<std::size_t>(done + 1), t.size());
    EXPECT_EQ(t[static_cast<std::size_t>(done + 1)].hook, "WM_PAINT");
    EXPECT_EQ(t[static_cast<std::size_t>(done + 1)].firstCell, 0);
    // The whole game is as if the stylus had not touched the box.
    int plainDone = EventAt(plain, "{\"event\":\"done\"}");
    ASSERT_GE(plainDone, 0);
    ASSERT_LT(static_cast<std::size_t>(plainDone + 1), plain.size());
    EXPECT_EQ(t[static_cast<std::size_t>(done + 1)].text,
              plain[static_cast<std::size_t>(plainDone + 1)].text);
    // The next tap on the neighbour swaps.
    int tap = EventAt(t, "{\"event\":\"down\",\"x\":45", done);
    ASSERT_GT(tap, done);
    ASSERT_LT(static_cast<std::size_t>(tap + 1), t.size());
    EXPECT_EQ(t[static_cast<std::size_t>(tap + 1)].hook, "ShowFrame");
    EXPECT_EQ(t[static_cast<std::size_t>(tap + 1)].firstCell, 0);
    EXPECT_NE(Field(t[static_cast<std::size_t>(tap + 1)].text, "swapOffset"), "-1");
    EXPECT_EQ(LastHook(t).firstCell, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerAboutTest,
    ::testing::Values(AboutCase{"CtrlA", "key CTRL+A\n", ""},
                      AboutCase{"Command", "command 40003\n", ""},
                      AboutCase{"TapOnTheBoard", "key CTRL+A\n", "down 45 15\nup\n"},
                      AboutCase{"DragOnTheBoard", "key CTRL+A\n", "down 15 15\nmove 45 15\nup\n"},
                      AboutCase{"PenOnTheBoard", "command 40003\n",
                                "pen down 45 41\npen up 45 41\n"}),
    [](const ::testing::TestParamInfo<AboutCase>& info) { return info.param.name; });

// A `done` with no box up is a tap on the top bar: nothing happens.
TEST(RunnerTest, DoneWithNoBoxUpDoesNothing) {
    std::vector<TraceLine> t = Play("DoneAlone", "down 15 15\nup\ndone\ndown 15 15\nup\n");
    int done = EventAt(t, "{\"event\":\"done\"}");
    ASSERT_GE(done, 0);
    ASSERT_LT(static_cast<std::size_t>(done + 1), t.size());
    EXPECT_EQ(t[static_cast<std::size_t>(done + 1)].event, "down");
    // The selection held through it: the next tap on the same gem drops it.
    EXPECT_EQ(LastHook(t).hook, "WM_PAINT");
    EXPECT_EQ(LastHook(t).firstCell, -1);
}

// `up` is the stylus lifted where it last was: on a menu item it chooses the item.
TEST(RunnerTest, UpLiftsTheStylusWhereItLastWas) {
    // "Tools", then its second item (Reset): the popup starts at client y 194, Reset at 217.
    std::vector<TraceLine> t =
        Play("UpWhereItWas", "down 15 15\nup\npen down 20 309\npen up 20 309\ndown 20 229\nup\n");
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(LastHook(t).hook, "WM_PAINT");
    EXPECT_EQ(LastHook(t).firstCell, -1) << "Reset drops the selection";
}

// Lines that mean the same as others while the stylus is down: the game's states (every hook
// line) must be those of the plainer script. A press lifts the stylus where it was first; a
// command, as the menu's would, and an accelerator give nothing while a stroke holds the pen.
struct SameAsCase {
    const char* name;
    const char* script;
    const char* plain;
};

class RunnerSameAsTest : public ::testing::TestWithParam<SameAsCase> {};

std::vector<std::string> Hooks(const std::vector<TraceLine>& lines) {
    std::vector<std::string> hooks;
    for (const TraceLine& line : lines) {
        if (!line.hook.empty()) {
            hooks.push_back(line.text);
        }
    }
    return hooks;
}

TEST_P(RunnerSameAsTest, PlaysAsThePlainerScript) {
    const SameAsCase& c = GetParam();
    std::vector<std::string> hooks = Hooks(Play(c.name, c.script));
    std::vector<std::string> plain = Hooks(Play(std::string(c.name) + "Plain", c.plain));
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(hooks, plain);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerSameAsTest,
    ::testing::Values(
        SameAsCase{"DownWhileDown", "down 15 15\ndown 45 15\nup\n",
                   "down 15 15\nup\ndown 45 15\nup\n"},
        SameAsCase{"PenDownWhileDown", "down 15 15\npen down 45 41\npen up 45 41\n",
                   "down 15 15\nup\npen down 45 41\npen up 45 41\n"},
        SameAsCase{"DoneWhileDown", "command 40003\ndown 15 15\ndone\nmove 45 15\n",
                   "command 40003\ndown 15 15\nup\ndone\nmove 45 15\n"},
        SameAsCase{"CommandWhileDown", "down 15 15\ncommand 40003\nmove 45 15\nup\n",
                   "down 15 15\nmove 45 15\nup\n"},
        SameAsCase{"ResetWhileDown", "down 15 15\ncommand 40005\nup\n", "down 15 15\nup\n"},
        SameAsCase{"AcceleratorWhileDown", "down 15 15\nkey CTRL+A\nmove 45 15\nup\n",
                   "down 15 15\nmove 45 15\nup\n"},
        SameAsCase{"CommandUnderTheBox", "key CTRL+A\ncommand 40004\ndone\ndown 15 15\nup\n",
                   "key CTRL+A\ndone\ndown 15 15\nup\n"},
        // A menu line is the taps on the menu bar's button and on its item, wherever that is.
        SameAsCase{"MenuAbout", "menu About\ndone\n",
                   "pen down 20 309\npen up 20 309\npen down 30 231\npen up 30 231\ndone\n"},
        SameAsCase{"MenuReset", "down 15 15\nup\nmenu Reset\n",
                   "down 15 15\nup\npen down 20 309\npen up 20 309\npen down 30 253\n"
                   "pen up 30 253\n"},
        SameAsCase{"MenuWhileDown", "down 15 15\nmenu About\ndone\n",
                   "down 15 15\nup\npen down 20 309\npen up 20 309\npen down 30 231\n"
                   "pen up 30 231\ndone\n"}),
    [](const ::testing::TestParamInfo<SameAsCase>& info) { return info.param.name; });

// An item the menu does not hold, or a menu that cannot open under the box, stops the run with
// the line and the text.
TEST(RunnerTest, MenuItemNotThereIsAnError) {
    const char* scripts[] = {"down 15 15\nup\nmenu Undo\nclose\n", "key CTRL+A\nmenu Reset\n"};
    int i = 0;
    for (const char* script : scripts) {
        std::string dir = FreshDirectory("MenuItemNotThere" + std::to_string(i++));
        WriteFile(dir + "/events.txt", std::string("seed 11\n") + script);
        ProgramResult r = RunProgram({"--headless", "--events", dir + "/events.txt"});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find("events.txt:" + std::to_string(i == 1 ? 4 : 3) + ": menu "),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("has no item"), std::string::npos) << r.err;
    }
}

} // namespace
