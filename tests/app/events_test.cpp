// events_test.cpp: the events file parser: every event form, comments, blank lines and line
// ends, and a table of malformed lines each refused with its line number and what was expected.
#include "app/events.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

namespace vantrel {
namespace {

using Kind = ScriptEvent::Kind;

TEST(EventsTest, ReadsEveryEventFormInOrder) {
    const char* text = "seed 42   # the game's seed\n"
                       "\n"
                       "down 10 20\n"
                       "  move 65535 0\t\n"
                       "up\r\n"
                       "# a whole-line comment\n"
                       "pen down 0 0\n"
                       "pen move 239 321\n"
                       "pen up 120 300\n"
                       "done\n"
                       "key CTRL+A\n"
                       "key ctrl+q\n"
                       "key x\n"
                       "command 40005\n"
                       "command 4294967295\n"
                       "wait-front 5000\n"
                       "close";
    EventScript script;
    std::string error;
    ASSERT_TRUE(ParseEvents(text, script, error)) << error;
    ASSERT_TRUE(script.seed.has_value());
    EXPECT_EQ(*script.seed, 42u);
    ASSERT_EQ(script.size, 14u);
    const std::vector<ScriptEvent> e = script.Events();
    EXPECT_EQ(e[0].kind, Kind::Down);
    EXPECT_EQ(e[0].x, 10);
    EXPECT_EQ(e[0].y, 20);
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[1].kind, Kind::Move);
    EXPECT_EQ(e[1].x, 65535);
    EXPECT_EQ(e[2].kind, Kind::Up);
    EXPECT_EQ(e[3].kind, Kind::PenDown);
    EXPECT_EQ(e[4].kind, Kind::PenMove);
    EXPECT_EQ(e[4].x, 239);
    EXPECT_EQ(e[4].y, 321);
    EXPECT_EQ(e[5].kind, Kind::PenUp);
    EXPECT_EQ(e[6].kind, Kind::Done);
    EXPECT_EQ(e[7].kind, Kind::Key);
    EXPECT_TRUE(e[7].control);
    EXPECT_EQ(e[7].key, 'A');
    EXPECT_TRUE(e[8].control);
    EXPECT_EQ(e[8].key, 'Q');
    EXPECT_FALSE(e[9].control);
    EXPECT_EQ(e[9].key, 'X');
    EXPECT_EQ(e[10].kind, Kind::Command);
    EXPECT_EQ(e[10].value, 40005u);
    EXPECT_EQ(e[11].value, 4294967295u);
    EXPECT_EQ(e[12].kind, Kind::WaitFront);
    EXPECT_EQ(e[12].value, 5000u);
    EXPECT_EQ(e[13].kind, Kind::Close);
    EXPECT_EQ(e[13].line, 17);
}

TEST(EventsTest, EmptyScriptAndNoSeed) {
    EventScript script;
    std::string error;
    ASSERT_TRUE(ParseEvents("# nothing\n\n   \n", script, error));
    EXPECT_FALSE(script.seed.has_value());
    EXPECT_EQ(script.size, 0u);
}

struct BadLine {
    const char* text;
    const char* where;    // the error's start
    const char* expected; // a part of what the error says was expected
};

class MalformedTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(MalformedTest, RefusesWithLineAndExpectation) {
    EventScript script;
    script.text = "up\n"; // must be cleared on failure
    script.size = 1;
    std::string error;
    ASSERT_FALSE(ParseEvents(GetParam().text, script, error));
    EXPECT_EQ(error.rfind(GetParam().where, 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(script.size, 0u);
    EXPECT_EQ(script.text, "");
    EXPECT_FALSE(script.seed.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedTest,
    ::testing::Values(
        BadLine{"jump 1 2\n", "1: expected an event", "'jump'"},
        BadLine{"down 1\n", "1: expected 'down X Y'", "0 to 65535"},
        BadLine{"down 1 2 3\n", "1: expected 'down X Y'", ""},
        BadLine{"down -1 2\n", "1: expected 'down X Y'", ""},
        BadLine{"down +1 2\n", "1: expected 'down X Y'", ""},
        BadLine{"move 65536 0\n", "1: expected 'move X Y'", ""},
        BadLine{"move 1x 0\n", "1: expected 'move X Y'", ""},
        BadLine{"down 99999999999999999999 0\n", "1: expected 'down X Y'", ""},
        BadLine{"up 1\n", "1: expected 'up'", ""},
        BadLine{"pen\n", "1: expected 'pen down|move|up X Y'", ""},
        BadLine{"pen tap 1 1\n", "1: expected 'pen down|move|up X Y'", ""},
        BadLine{"pen down 240 0\n", "1: expected 'pen down X Y'", "0 to 239"},
        BadLine{"pen up 0 322\n", "1: expected 'pen up X Y'", "0 to 321"},
        BadLine{"pen up\n", "1: expected 'pen up X Y'", ""},
        BadLine{"key\n", "1: expected 'key CTRL+<key>'", ""},
        BadLine{"key CTRL+\n", "1: expected 'key CTRL+<key>'", ""},
        BadLine{"key CTRL+1\n", "1: expected 'key CTRL+<key>'", ""},
        BadLine{"key ALT+A\n", "1: expected 'key CTRL+<key>'", ""},
        BadLine{"key AB\n", "1: expected 'key CTRL+<key>'", ""},
        BadLine{"key F11\n", "1: expected 'key CTRL+<key>'", "F10, UP or DOWN"},
        BadLine{"key LEFT\n", "1: expected 'key CTRL+<key>'", ""},
        BadLine{"command\n", "1: expected 'command N'", ""},
        BadLine{"command 4294967296\n", "1: expected 'command N'", ""},
        BadLine{"close now\n", "1: expected 'close'", ""},
        BadLine{"done 1 2\n", "1: expected 'done'", "nothing after it"},
        BadLine{"wait-front\n", "1: expected 'wait-front MS'", ""},
        BadLine{"wait-front 600001\n", "1: expected 'wait-front MS'", ""},
        BadLine{"seed\n", "1: expected 'seed N'", ""},
        BadLine{"seed 4294967296\n", "1: expected 'seed N'", ""},
        BadLine{"# comment first\nup\nseed 3\n", "3: expected 'seed N' only as the first line", ""},
        BadLine{"seed 1\nseed 2\n", "2: expected 'seed N' only as the first line", ""},
        BadLine{"up\nDOWN 1 2\n", "2: expected an event", "'DOWN'"},
        BadLine{"up\n\n\x01\x02\n", "3: expected an event",
                "'?"
                "?'"}));

// What a line may end with, and a byte-order mark before the first: the lines are counted the
// same whichever ends they have.
struct LineEnds {
    const char* name;
    const char* text;
    std::vector<int> lines; // of the events read, when the script is taken
    const char* error;      // else the error's start
};

class LineEndsTest : public ::testing::TestWithParam<LineEnds> {};

TEST_P(LineEndsTest, AreReadAsOneKindOfLine) {
    const LineEnds& c = GetParam();
    EventScript script;
    std::string error;
    bool taken = ParseEvents(c.text, script, error);
    if (c.error != nullptr) {
        ASSERT_FALSE(taken);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        return;
    }
    ASSERT_TRUE(taken) << error;
    EXPECT_EQ(script.seed, std::optional<std::uint32_t>(7));
    std::vector<int> lines;
    for (const ScriptEvent& e : script.Events()) {
        lines.push_back(e.line);
    }
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineEndsTest,
    ::testing::Values(
        LineEnds{"Lf", "seed 7\ndown 1 2\nup\n", {2, 3}, nullptr},
        LineEnds{"CrLf", "seed 7\r\ndown 1 2\r\nup\r\n", {2, 3}, nullptr},
        LineEnds{"LoneCr", "seed 7\rdown 1 2\rup\r", {2, 3}, nullptr},
        LineEnds{"Mixed", "seed 7\r\rup\n\nup\r\n\rup", {3, 5, 7}, nullptr},
        LineEnds{"ByteOrderMark", "\xEF\xBB\xBFseed 7\nup\n", {2}, nullptr},
        LineEnds{"ByteOrderMarkAndCr", "\xEF\xBB\xBFseed 7\rup\r# done\r", {2}, nullptr},
        LineEnds{"LoneCrBadLine", "seed 7\rup\rjump\rup\r", {}, "3: expected an event"},
        LineEnds{"MarkAfterTheStart",
                 "seed 7\n\xEF\xBB\xBFup\n",
                 {},
                 "2: expected an event (down, move, up, pen, done, key, command, close, "
                 "wait-front or a first seed), got '???up'"}),
    [](const ::testing::TestParamInfo<LineEnds>& info) { return info.param.name; });

TEST(EventsTest, RefusesANulByteInANumber) {
    EventScript script;
    std::string error;
    std::string text("up\ndown 1\0 2\n", 14);
    ASSERT_FALSE(ParseEvents(text, script, error));
    EXPECT_EQ(error.rfind("2: expected 'down X Y'", 0), 0u) << error;
}

TEST(EventsTest, LoadNamesTheFileAndLine) {
    std::string path = ::testing::TempDir() + "vantrel_events_test.txt";
    {
        std::ofstream out(path);
        out << "down 1 1\nup\nmove one two\n";
    }
    EventScript script;
    std::string error;
    EXPECT_FALSE(LoadEvents(path, script, error));
    EXPECT_EQ(error, path + ":3: expected 'move X Y' with X and Y from 0 to 65535");
    std::remove(path.c_str());

    EXPECT_FALSE(LoadEvents(path, script, error));
    EXPECT_EQ(error, path + ": cannot open the events file");
}

TEST(EventsTest, FormattedEventsParseBackToThemselves) {
    const char* text = "down 1 2\nmove 3 4\nup\npen down 5 6\npen move 7 8\npen up 9 10\n"
                       "done\nkey CTRL+A\nkey B\nkey RETURN\nkey CTRL+ESCAPE\nkey F10\nkey UP\n"
                       "key DOWN\ncommand 40003\nwait-front 10\nclose\n";
    EventScript script;
    std::string error;
    ASSERT_TRUE(ParseEvents(text, script, error)) << error;
    std::string written;
    for (const ScriptEvent& e : script.Events()) {
        written += FormatEvent(e) + "\n";
    }
    EXPECT_EQ(written, text);
}

TEST(EventsTest, TraceLinesNameTheEvent) {
    EventScript script;
    std::string error;
    ASSERT_TRUE(ParseEvents("down 1 2\nup\npen move 7 8\ndone\nkey ctrl+a\ncommand 40005\nclose\n",
                            script, error));
    const char* expected[] = {
        R"({"event":"down","x":1,"y":2})",
        R"({"event":"up"})",
        R"({"event":"pen","action":"move","x":7,"y":8})",
        R"({"event":"done"})",
        R"({"event":"key","key":"CTRL+A"})",
        R"({"event":"command","id":40005})",
        R"({"event":"close"})",
    };
    ASSERT_EQ(script.size, 7u);
    const std::vector<ScriptEvent> events = script.Events();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(EventTraceLine(events[i]), expected[i]);
    }
}

} // namespace
} // namespace vantrel

namespace vantrel {
namespace {

// Scripts built from the file's own words, numbers at and past every bound, and junk bytes: the
// parser either takes the whole script, every event in range, or refuses it naming a line that
// exists, and never leaves half a script behind.
TEST(EventsTest, ArbitraryScriptsAreTakenWholeOrRefusedCleanly) {
    const char* words[] = {
        "down",       "move",   "up",    "pen", "key",        "command",    "close", "seed",
        "wait-front", "CTRL+A", "ctrl+", "x",   "0",          "239",        "240",   "321",
        "322",        "65535",  "65536", "-1",  "4294967295", "4294967296", "#",     "\t",
        "\r",         "\x01",   "\xff",  "1.5", "+3",         "down",       "done"};
    std::uint32_t state = 12345;
    auto next = [&](std::uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        int lines = 1 + static_cast<int>(next(6));
        for (int l = 0; l < lines; ++l) {
            int n = static_cast<int>(next(5));
            for (int w = 0; w < n; ++w) {
                text += words[next(sizeof(words) / sizeof(words[0]))];
                text += next(4) == 0 ? "" : " ";
            }
            text += '\n';
        }
        // A lone CR ends a line too.
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            lines += text[i] == '\r' && text[i + 1] != '\n';
        }
        EventScript script;
        std::string error;
        if (ParseEvents(text, script, error)) {
            ++accepted;
            for (const ScriptEvent& e : script.Events()) {
                ASSERT_GE(e.x, 0) << text;
                ASSERT_GE(e.y, 0) << text;
                ASSERT_LE(e.x, kMaxClientCoordinate) << text;
                ASSERT_LE(e.y, kMaxClientCoordinate) << text;
                ASSERT_GE(e.line, 1);
                ASSERT_LE(e.line, lines);
            }
        } else {
            ASSERT_EQ(script.size, 0u);
            ASSERT_FALSE(script.seed.has_value());
            int line = std::atoi(error.c_str());
            ASSERT_GE(line, 1) << error;
            ASSERT_LE(line, lines) << error;
            ASSERT_NE(error.find(": expected "), std::string::npos) << error;
        }
    }
    EXPECT_GT(accepted, 100); // the mix reaches the good paths too
}

} // namespace
} // namespace vantrel
