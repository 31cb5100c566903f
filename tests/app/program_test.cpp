// program_test.cpp: the built program's command line end to end: help and version, a table of
// mistakes each refused with one clear message before anything is played, a plain headless
// run, and the seed's sources.
#include <gtest/gtest.h>

#include "run_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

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
    EXPECT_EQ(help.out.rfind("Usage: vantrel", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_EQ(help.err, "");
    ProgramResult version = RunProgram({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "vantrel 1.0.0\n");
}

struct Mistake {
    const char* name;
    // "@DIR" stands for a fresh directory, "@EVENTS" for the file, "@FIFO" for a FIFO in DIR,
    // "@LINK" for a symbolic link DIR/link to DIR/target, which does not exist.
    std::vector<std::string> args;
    const char* events;  // the events file's text, or null for none written
    const char* message; // the first line of stderr after "vantrel: " (with @ names)
};

class MistakeTest : public ::testing::TestWithParam<Mistake> {};

std::string Expand(std::string text, const std::string& dir) {
    for (std::size_t at; (at = text.find("@DIR")) != std::string::npos;) {
        text.replace(at, 4, dir);
    }
    for (std::size_t at; (at = text.find("@EVENTS")) != std::string::npos;) {
        text.replace(at, 7, dir + "/events.txt");
    }
    for (std::size_t at; (at = text.find("@FIFO")) != std::string::npos;) {
        text.replace(at, 5, dir + "/fifo");
    }
    for (std::size_t at; (at = text.find("@LINK")) != std::string::npos;) {
        text.replace(at, 5, dir + "/link");
    }
    return text;
}

TEST_P(MistakeTest, OneClearMessageExitTwoNothingPlayed) {
    const Mistake& m = GetParam();
    std::string dir = FreshDirectory(m.name);
    if (m.events != nullptr) {
        WriteFile(dir + "/events.txt", m.events);
    }
    mkfifo((dir + "/fifo").c_str(), 0600);
    ASSERT_EQ(symlink((dir + "/target").c_str(), (dir + "/link").c_str()), 0);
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
    EXPECT_FALSE(FileExists(dir + "/target")) << "written through the link";
    if (m.events != nullptr) {
        EXPECT_EQ(ReadFile(dir + "/events.txt"), m.events); // the input is untouched
    }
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
                "wait-front, menu or a first seed), got 'fly'"},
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
                "@EVENTS: not a directory"},
        // Inputs that are no events file are refused at once, whatever their size.
        Mistake{"EventsIsAFolder",
                {"--headless", "--events", "@DIR"},
                nullptr,
                "@DIR: is a folder, not an events file"},
        Mistake{"EventsIsADevice",
                {"--headless", "--events", "/dev/zero"},
                nullptr,
                "/dev/zero: is not a regular file (a device, FIFO or socket)"},
        Mistake{"EventsIsAFifo",
                {"--headless", "--events", "@FIFO"},
                nullptr,
                "@FIFO: is not a regular file (a device, FIFO or socket)"},
        // No output on the input or on another output, nor through a link.
        Mistake{"RecordOnTheEvents",
                {"--headless", "--events", "@EVENTS", "--record", "@DIR/./events.txt"},
                "up\n",
                "'--record' would write the file that '--events' reads (@DIR/./events.txt)"},
        Mistake{"PngOnTheTrace",
                {"--headless", "--png", "@DIR/trace.jsonl"},
                nullptr,
                "'--png' would write the file that '--trace' writes (@DIR/trace.jsonl)"},
        Mistake{"RecordOnTheTrace",
                {"--headless", "--record", "@DIR/trace.jsonl"},
                nullptr,
                "'--record' would write the file that '--trace' writes (@DIR/trace.jsonl)"},
        Mistake{"PngIsAFrame",
                {"--headless", "--frames", "@DIR", "--png", "@DIR/000001.png"},
                nullptr,
                "'--png' (@DIR/000001.png) is one of the pictures '--frames' writes"},
        Mistake{"PngThroughALink",
                {"--headless", "--png", "@LINK"},
                nullptr,
                "@LINK: is a symbolic link; an output is never written through one"},
        Mistake{"RecordThroughALink",
                {"--headless", "--record", "@LINK"},
                nullptr,
                "@LINK: is a symbolic link; an output is never written through one"},
        Mistake{"FramesThroughALink",
                {"--headless", "--frames", "@LINK"},
                nullptr,
                "@LINK: is a symbolic link; frames are never written through one"}),
    [](const ::testing::TestParamInfo<Mistake>& info) { return info.param.name; });

TEST(ProgramTest, TraceIntoMissingDirectoryIsRefused) {
    std::string dir = FreshDirectory("TraceMissing");
    ProgramResult r = RunProgram({"--headless", "--trace", dir + "/no/trace.jsonl"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.rfind("vantrel: " + dir + "/no/trace.jsonl: cannot write in the folder", 0), 0u)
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

namespace {

TEST(ProgramTest, CommandsWaitOutAnOpenAboutBoxAsTheMenusDo) {
    // A thousand About commands while the box is up open no box inside it: one Return closes
    // the one box, and the screen is the board again.
    std::string dir = FreshDirectory("NestedAbout");
    std::string script = "seed 5\ncommand 40003\n";
    for (int i = 0; i < 1000; ++i) {
        script += "command 40003\n";
    }
    WriteFile(dir + "/about.txt", script + "key RETURN\n");
    WriteFile(dir + "/plain.txt", "seed 5\n");
    ProgramResult about =
        RunProgram({"--headless", "--events", dir + "/about.txt", "--png", dir + "/about.png"});
    ProgramResult plain =
        RunProgram({"--headless", "--events", dir + "/plain.txt", "--png", dir + "/plain.png"});
    ASSERT_EQ(about.exitCode, 0) << about.err;
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_FALSE(ReadFile(dir + "/plain.png").empty());
    EXPECT_EQ(ReadFile(dir + "/about.png"), ReadFile(dir + "/plain.png"));
}

TEST(ProgramTest, ALinkPlantedAmongTheFramesIsRefusedAndTheRunFails) {
    std::string dir = FreshDirectory("PlantedFrame");
    mkdir((dir + "/frames").c_str(), 0700);
    ASSERT_EQ(symlink((dir + "/target").c_str(), (dir + "/frames/000002.png").c_str()), 0);
    WriteFile(dir + "/game.txt", "seed 1\ndown 15 15\nup\n");
    ProgramResult r =
        RunProgram({"--headless", "--events", dir + "/game.txt", "--frames", dir + "/frames"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "vantrel: " + dir +
                         "/frames/000002.png: is a symbolic link; an output is never written "
                         "through one\n");
    EXPECT_FALSE(FileExists(dir + "/target"));
    struct stat st;
    EXPECT_EQ(stat((dir + "/frames").c_str(), &st), 0);
}

TEST(ProgramTest, AFramesFolderIsMadePrivate) {
    std::string dir = FreshDirectory("PrivateFrames");
    WriteFile(dir + "/game.txt", "seed 1\n");
    ProgramResult r =
        RunProgram({"--headless", "--events", dir + "/game.txt", "--frames", dir + "/frames"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    struct stat st;
    ASSERT_EQ(stat((dir + "/frames").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A long game: some thousands of trace lines, far more than a 64 KiB disk holds.
std::string LongGame() {
    std::string game = "seed 9\n";
    for (int i = 0; i < 60; ++i) {
        int x = (i % 7) * 30 + 15;
        int y = (i % 8) * 30 + 15;
        game += "down " + std::to_string(x) + " " + std::to_string(y) + "\nup\ndown " +
                std::to_string(x + 30) + " " + std::to_string(y) + "\nup\n";
    }
    return game;
}

TEST(ProgramTest, AFullDiskIsReportedAndLeavesNoPartFile) {
    std::string dir = FreshDirectory("FullDisk");
    std::string disk = dir + "/disk";
    mkdir(disk.c_str(), 0700);
    std::string mount = "mount -t tmpfs -o size=64k tmpfs '" + disk + "' 2>/dev/null";
    if (geteuid() != 0 || std::system(mount.c_str()) != 0) {
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    }
    WriteFile(dir + "/game.txt", LongGame());
    WriteFile(disk + "/trace.jsonl", "the old trace\n");
    // The trace overflows the disk by itself; the record (pen events only) once the disk is
    // nearly full already.
    std::string taps = "seed 9\n";
    for (int i = 0; i < 200; ++i) {
        taps += "pen down 15 41\npen up 15 41\n";
    }
    WriteFile(dir + "/taps.txt", taps);
    struct Case {
        const char* flag;
        const char* name;
        const char* what;
    };
    for (const Case& c :
         {Case{"--trace", "trace.jsonl", "trace"}, Case{"--record", "record.txt", "record"}}) {
        bool record = std::string(c.flag) == "--record";
        if (record) {
            WriteFile(disk + "/filler", std::string(60 * 1024, 'x'));
        }
        ProgramResult r =
            RunProgram({"--headless", "--events", dir + (record ? "/taps.txt" : "/game.txt"),
                        c.flag, disk + "/" + c.name});
        EXPECT_EQ(r.exitCode, 1) << c.flag;
        EXPECT_NE(r.err.find(disk + "/" + c.name), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    }
    // The old trace stands; no record and no part file appeared.
    EXPECT_EQ(ReadFile(disk + "/trace.jsonl"), "the old trace\n");
    EXPECT_FALSE(FileExists(disk + "/record.txt"));
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(disk)) {
        entries += e.path().filename() != "trace.jsonl" && e.path().filename() != "filler";
    }
    EXPECT_EQ(entries, 0);
    std::system(("umount '" + disk + "'").c_str());
}

// A signal that cuts a headless script short: the outputs are written whole, the run says where
// it stopped, the socket goes, and it ends with 128 + the signal's number.
struct CutShort {
    const char* name;
    int signal;
    const char* signalName;
};

class CutShortTest : public ::testing::TestWithParam<CutShort> {};

TEST_P(CutShortTest, WritesTheOutputsWholeAndEndsWith128AndTheSignal) {
    const CutShort& c = GetParam();
    std::string dir = FreshDirectory(std::string("CutShort") + c.name);
    WriteFile(dir + "/game.txt", "seed 1\ndown 15 15\nup\nwait-front 600000\nup\n");
    std::string desktop = std::string("cut-short-") + c.name + "-" + std::to_string(getpid());
    Started run = StartProgram({"--headless", "--desktop", desktop, "--events", dir + "/game.txt",
                                "--trace", dir + "/trace.jsonl", "--png", dir + "/game.png"},
                               {"XDG_RUNTIME_DIR=" + dir});
    const std::string wait = "{\"event\":\"wait-front\",\"ms\":600000}\n";
    // The run has reached its wait once the trace's file, still beside its target, shows it.
    auto waiting = [&] {
        std::error_code ignored;
        for (const auto& e : std::filesystem::directory_iterator(dir, ignored)) {
            if (e.path().filename().string().rfind(".trace.jsonl.", 0) == 0 &&
                ReadFile(e.path().string()).find(wait) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i < 12000 && !waiting(); ++i) {
        usleep(5000);
    }
    ASSERT_TRUE(waiting());
    kill(run.pid, c.signal);
    ProgramResult r = Wait(run);
    EXPECT_EQ(r.exitCode, 128 + c.signal) << r.err;
    EXPECT_EQ(r.err, "vantrel: " + dir + "/game.txt:4: cut short by signal " +
                         std::to_string(c.signal) + " (" + c.signalName +
                         ") before the script's end; the outputs hold what was played\n");
    std::string trace = ReadFile(dir + "/trace.jsonl");
    ASSERT_GE(trace.size(), wait.size());
    // The close's repaint-free teardown leaves the wait as the last event traced.
    EXPECT_EQ(trace.substr(trace.rfind("{\"event\"")), wait);
    unsigned width = 0;
    unsigned height = 0;
    PngSize(ReadFile(dir + "/game.png"), width, height);
    EXPECT_EQ(width, 240u);
    EXPECT_EQ(height, 322u);
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator(dir + "/vantrel", ignored)) {
        EXPECT_NE(e.path().extension(), ".sock") << "the socket stayed";
    }
    for (const auto& e : std::filesystem::directory_iterator(dir, ignored)) {
        EXPECT_NE(e.path().filename().string()[0], '.') << "a temporary file stayed";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CutShortTest,
                         ::testing::Values(CutShort{"HangUp", SIGHUP, "SIGHUP"},
                                           CutShort{"Interrupt", SIGINT, "SIGINT"},
                                           CutShort{"Terminate", SIGTERM, "SIGTERM"}),
                         [](const ::testing::TestParamInfo<CutShort>& info) {
                             return info.param.name;
                         });

} // namespace
