// program_test.cpp: the built program's command line end to end: help and version, a table of
// mistakes each refused with one clear message before anything is played, a plain headless
// run, and the seed's sources.
#include <gtest/gtest.h>

#include "run_program.h"

using namespace apptest;

namespace {

int LineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) {
        lines += c == '\n';
    }
    return lines;
}

// Width and height from a PNG's header; 0 when it is not one.
void PngSize(const std::string& bytes, unsigned& width, unsigned& height) {
    width = 0;
    height = 0;
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) {
        return;
    }
    auto word = [&](std::size_t at) {
        return (unsigned(static_cast<unsigned char>(bytes[at])) << 24) |
               (unsigned(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (unsigned(static_cast<unsigned char>(bytes[at + 2])) << 8) |
               unsigned(static_cast<unsigned char>(bytes[at + 3]));
    };
    width = word(16);
    height = word(20);
}

TEST(ProgramTest, HelpAndVersion) {
    ProgramResult help = RunProgram({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: vantrel", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_EQ(help.err, "");
    ProgramResult version = RunProgram({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "vantrel 1.0.0\n");
}

struct Mistake {
    const char* name;
    std::vector<std::string> args; // "@DIR" stands for a fresh directory, "@EVENTS" for the file
    const char* events;            // the events file's text, or null for none written
    const char* message;           // the first line of stderr after "vantrel: " (with @ names)
};

class MistakeTest : public ::testing::TestWithParam<Mistake> {};

std::string Expand(std::string text, const std::string& dir) {
    for (std::size_t at; (at = text.find("@DIR")) != std::string::npos;) {
        text.replace(at, 4, dir);
    }
    for (std::size_t at; (at = text.find("@EVENTS")) != std::string::npos;) {
        text.replace(at, 7, dir + "/events.txt");
    }
    return text;
}

TEST_P(MistakeTest, OneClearMessageExitTwoNothingPlayed) {
    const Mistake& m = GetParam();
    std::string dir = FreshDirectory(m.name);
    if (m.events != nullptr) {
        WriteFile(dir + "/events.txt", m.events);
    }
    std::vector<std::string> args;
    for (const std::string& a : m.args) {
        args.push_back(Expand(a, dir));
    }
    // Whatever else is wrong, a trace asked for must not appear: nothing was played.
    bool traced = false;
    for (const std::string& a : args) {
        traced = traced || a == "--headless";
    }
    if (traced) {
        args.push_back("--trace");
        args.push_back(dir + "/trace.jsonl");
    }
    ProgramResult r = RunProgram(args, {"DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.err, "vantrel: " + Expand(m.message, dir) + "\ntry 'vantrel --help'\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(FileExists(dir + "/trace.jsonl")) << "something was played";
    EXPECT_FALSE(FileExists(dir + "/screen.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MistakeTest,
    ::testing::Values(
        Mistake{"UnknownFlag", {"--headless", "--speed", "2"}, nullptr, "unknown flag '--speed'"},
        Mistake{"StrayArgument",
                {"--headless", "events.txt"},
                nullptr,
                "unexpected argument 'events.txt'"},
        Mistake{"MissingValue", {"--events"}, nullptr, "'--events' needs a value"},
        Mistake{"BadSeed",
                {"--headless", "--seed", "x1"},
                nullptr,
                "'--seed' takes a number from 0 to 4294967295, not 'x1'"},
        Mistake{"FramesWithoutHeadless",
                {"--frames", "@DIR"},
                nullptr,
                "'--frames' needs '--headless'"},
        Mistake{"ScaleTooLarge",
                {"--scale", "9"},
                nullptr,
                "'--scale' takes a whole number from 1 to 8, not '9'"},
        Mistake{"FrameMsNegative",
                {"--frame-ms", "-5"},
                nullptr,
                "'--frame-ms' takes milliseconds from 0 to 1000, not '-5'"},
        Mistake{"MissingEventsFile",
                {"--headless", "--events", "@DIR/none.txt"},
                nullptr,
                "@DIR/none.txt: cannot open the events file"},
        Mistake{"MalformedEventLine",
                {"--headless", "--events", "@EVENTS", "--png", "@DIR/screen.png"},
                "seed 3\ndown 10 10\nup\n# fine so far\nmove 10\n",
                "@EVENTS:5: expected 'move X Y' with X and Y from 0 to 65535"},
        Mistake{"UnknownEvent",
                {"--headless", "--events", "@EVENTS"},
                "down 1 1\nfly 2 2\n",
                "@EVENTS:2: expected an event (down, move, up, pen, done, key, command, close, "
                "wait-front or a first seed), got 'fly'"},
        Mistake{"PenOffTheScreen",
                {"--headless", "--events", "@EVENTS"},
                "pen down 10 400\n",
                "@EVENTS:1: expected 'pen down X Y' with X from 0 to 239 and Y from 0 to 321"},
        Mistake{"LateSeed",
                {"--headless", "--events", "@EVENTS"},
                "up\nseed 4\n",
                "@EVENTS:2: expected 'seed N' only as the first line"},
        Mistake{"PngInMissingDirectory",
                {"--headless", "--png", "@DIR/no/screen.png"},
                nullptr,
                "@DIR/no/screen.png: cannot write in the directory @DIR/no/"},
        Mistake{"FramesIsAFile",
                {"--headless", "--frames", "@EVENTS"},
                "up\n",
                "@EVENTS: not a directory"}),
    [](const ::testing::TestParamInfo<Mistake>& info) { return info.param.name; });

TEST(ProgramTest, TraceIntoMissingDirectoryIsRefused) {
    std::string dir = FreshDirectory("TraceMissing");
    ProgramResult r = RunProgram({"--headless", "--trace", dir + "/no/trace.jsonl"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.rfind("vantrel: " + dir + "/no/trace.jsonl: cannot write the trace file", 0),
              0u)
        << r.err;
    EXPECT_EQ(LineCount(r.err), 2);
}

TEST(ProgramTest, HeadlessRunTracesWritesThePictureAndEndsWithZero) {
    std::string dir = FreshDirectory("Plain");
    WriteFile(dir + "/events.txt", "down 15 15\nup\ncommand 40005\n");
    ProgramResult r = RunProgram({"--headless", "--seed", "11", "--events", dir + "/events.txt",
                                  "--trace", dir + "/trace.jsonl", "--png", dir + "/screen.png"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string trace = ReadFile(dir + "/trace.jsonl");
    // The hidden start-up repaint and the loop's first one come before the first event.
    EXPECT_EQ(trace.rfind("{\"hook\":\"WM_PAINT\",\"Board\":[", 0), 0u) << trace.substr(0, 200);
    std::size_t down = trace.find("{\"event\":\"down\",\"x\":15,\"y\":15}\n");
    std::size_t up = trace.find("{\"event\":\"up\"}\n");
    std::size_t reset = trace.find("{\"event\":\"command\",\"id\":40005}\n");
    ASSERT_NE(down, std::string::npos);
    ASSERT_NE(up, std::string::npos);
    ASSERT_NE(reset, std::string::npos);
    EXPECT_LT(down, up);
    EXPECT_LT(up, reset);
    EXPECT_NE(trace.find("\"firstCell\":0,", down), std::string::npos);
    // The reset's repaint is the last line: nothing selected.
    std::size_t last = trace.rfind("{\"hook\":\"WM_PAINT\"");
    EXPECT_GT(last, reset);
    EXPECT_NE(trace.find("\"firstCell\":-1,", last), std::string::npos);
    unsigned width = 0;
    unsigned height = 0;
    PngSize(ReadFile(dir + "/screen.png"), width, height);
    EXPECT_EQ(width, 240u);
    EXPECT_EQ(height, 322u);
}

TEST(ProgramTest, SeedComesFromTheFlagElseTheFile) {
    std::string dir = FreshDirectory("Seeds");
    WriteFile(dir + "/plain.txt", "down 15 15\n");
    WriteFile(dir + "/seeded.txt", "seed 21\ndown 15 15\n");
    auto traceOf = [&](std::vector<std::string> args, const char* name) {
        args.insert(args.begin(), "--headless");
        args.push_back("--trace");
        args.push_back(dir + "/" + name);
        ProgramResult r = RunProgram(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return ReadFile(dir + "/" + name);
    };
    std::string flag21 = traceOf({"--seed", "21", "--events", dir + "/plain.txt"}, "a.jsonl");
    std::string file21 = traceOf({"--events", dir + "/seeded.txt"}, "b.jsonl");
    std::string flag22 = traceOf({"--seed", "22", "--events", dir + "/seeded.txt"}, "c.jsonl");
    std::string again22 = traceOf({"--seed", "22", "--events", dir + "/plain.txt"}, "d.jsonl");
    EXPECT_FALSE(flag21.empty());
    EXPECT_EQ(flag21, file21);
    EXPECT_NE(flag21, flag22);
    EXPECT_EQ(flag22, again22);
}

TEST(ProgramTest, WaitFrontWithoutARequestFailsTheRun) {
    std::string dir = FreshDirectory("WaitFront");
    WriteFile(dir + "/events.txt", "down 15 15\nwait-front 50\nup\n");
    ProgramResult r = RunProgram(
        {"--headless", "--events", dir + "/events.txt", "--trace", dir + "/trace.jsonl"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "vantrel: " + dir + "/events.txt:2: no bring-to-front request came within 50 ms\n");
    EXPECT_EQ(ReadFile(dir + "/trace.jsonl").find("{\"event\":\"up\"}"), std::string::npos);
}

TEST(ProgramTest, DesktopWithoutADisplaySaysSoAndPointsToTheHeadlessRunner) {
    ProgramResult r =
        RunProgram({"--seed", "1"}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(LineCount(r.err), 1) << r.err;
    EXPECT_EQ(r.err.rfind("vantrel: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("vantrel --headless --events FILE"), std::string::npos) << r.err;
}

} // namespace
