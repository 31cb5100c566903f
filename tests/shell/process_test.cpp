// process_test.cpp: the built program as separate processes: a second start on a shared desktop
// brings the first to the front and ends having made nothing; a recorded game replays to the same
// picture and trace; --frames writes one picture for each hook line of the trace.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "run_program.h"

using namespace apptest;

namespace {

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST(ProcessTest, SecondStartBringsTheFirstToTheFrontAndEndsHavingMadeNothing) {
    std::string dir = FreshDirectory("TwoStarts");
    std::string desktop = "shelltest-" + std::to_string(getpid());
    WriteFile(dir + "/first.txt", "down 15 15\nwait-front 20000\nup\n");
    WriteFile(dir + "/second.txt", "command 40005\n");
    // The rendezvous folder goes with the test's directory.
    std::vector<std::string> env{"XDG_RUNTIME_DIR=" + dir};
    Started first = StartProgram({"--headless", "--seed", "3", "--desktop", desktop, "--events",
                                  dir + "/first.txt", "--trace", dir + "/first.jsonl"},
                                 env);
    // Once its socket is there, the first one's window exists and it listens.
    auto listening = [&] {
        std::error_code ignored;
        for (const auto& e : std::filesystem::directory_iterator(dir + "/vantrel", ignored)) {
            if (e.path().extension() == ".sock") {
                return true;
            }
        }
        return false;
    };
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!listening() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ProgramResult second = RunProgram({"--headless", "--seed", "3", "--desktop", desktop,
                                       "--events", dir + "/second.txt", "--trace",
                                       dir + "/second.jsonl", "--png", dir + "/second.png"},
                                      env);
    ProgramResult firstResult = Wait(first);

    // No window, so no repaint and no event was ever asked for: the outputs asked for cannot be
    // had, and the start says why, naming the copy it brought forward.
    EXPECT_EQ(second.exitCode, 3) << second.err;
    EXPECT_EQ(second.err, "vantrel: ended as a second start: the running copy (pid " +
                              std::to_string(first.pid) +
                              ") was brought to the front; nothing was played and no output "
                              "written\n");
    EXPECT_FALSE(FileExists(dir + "/second.jsonl"));
    EXPECT_FALSE(FileExists(dir + "/second.png"));
    EXPECT_EQ(firstResult.exitCode, 0) << firstResult.err;
    std::string trace = ReadFile(dir + "/first.jsonl");
    EXPECT_NE(trace.find("{\"event\":\"up\"}"), std::string::npos) << "the first never woke";
}

TEST(ProcessTest, ARunOnItsOwnDesktopIsNotDisturbedByAnother) {
    // Headless runs without --desktop are private: two at once both play.
    std::string dir = FreshDirectory("Private");
    WriteFile(dir + "/events.txt", "down 15 15\nup\n");
    Started a =
        StartProgram({"--headless", "--events", dir + "/events.txt", "--trace", dir + "/a.jsonl"});
    ProgramResult b =
        RunProgram({"--headless", "--events", dir + "/events.txt", "--trace", dir + "/b.jsonl"});
    ProgramResult ar = Wait(a);
    EXPECT_EQ(ar.exitCode, 0);
    EXPECT_EQ(b.exitCode, 0);
    EXPECT_NE(ReadFile(dir + "/a.jsonl").find("\"event\":\"up\""), std::string::npos);
    EXPECT_NE(ReadFile(dir + "/b.jsonl").find("\"event\":\"up\""), std::string::npos);
}

// A game played with the stylus and keys, the About box (with Done, Return and Escape), reset
// and close included.
const char* kGame = "seed 1234\n"
                    "pen down 15 41\npen up 15 41\npen down 45 41\npen up 45 41\n"
                    "pen down 105 131\npen move 110 131\npen move 135 131\npen up 135 131\n"
                    "key CTRL+A\nkey CTRL+Q\n"
                    "pen down 218 13\npen up 218 13\n" // Done, in the top bar
                    "pen down 75 71\npen up 75 71\npen down 75 101\npen up 75 101\n"
                    // The box again, ended by Return; once more, where Escape leaves it up (only
                    // OK ends it) and Done ends it; then the window's close.
                    "key CTRL+A\nkey RETURN\npen down 15 221\npen up 15 221\n"
                    "key CTRL+A\nkey ESCAPE\npen down 45 221\npen up 45 221\n"
                    "pen down 218 13\npen up 218 13\npen down 45 221\npen up 45 221\nclose\n";

TEST(ProcessTest, RecordedGameReplaysToTheSamePictureAndTrace) {
    std::string dir = FreshDirectory("Replay");
    WriteFile(dir + "/game.txt", kGame);
    ProgramResult played =
        RunProgram({"--headless", "--events", dir + "/game.txt", "--record", dir + "/recorded.txt",
                    "--trace", dir + "/played.jsonl", "--png", dir + "/played.png"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    std::string recorded = ReadFile(dir + "/recorded.txt");
    EXPECT_EQ(recorded.rfind("seed 1234\n", 0), 0u) << recorded;
    EXPECT_NE(recorded.find("pen move 110 131\n"), std::string::npos) << recorded;
    for (const char* line : {"key CTRL+A\n", "key RETURN\n", "key ESCAPE\n"}) {
        EXPECT_NE(recorded.find(line), std::string::npos) << recorded;
    }
    EXPECT_EQ(recorded.substr(recorded.size() - 6), "close\n") << recorded;

    ProgramResult replayed = RunProgram({"--headless", "--events", dir + "/recorded.txt", "--trace",
                                         dir + "/replayed.jsonl", "--png", dir + "/replayed.png"});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    std::string a = ReadFile(dir + "/played.jsonl");
    std::string b = ReadFile(dir + "/replayed.jsonl");
    EXPECT_GT(CountOf(a, "\"hook\":\"ShowFrame\""), 10);
    EXPECT_EQ(a, b);
    // The box went with Done, so the last taps reached the board and made a move.
    std::size_t done = a.find("{\"event\":\"pen\",\"action\":\"up\",\"x\":218,\"y\":13}");
    ASSERT_NE(done, std::string::npos);
    EXPECT_NE(a.find("\"hook\":\"ShowFrame\"", done), std::string::npos);
    EXPECT_FALSE(ReadFile(dir + "/played.png").empty());
    EXPECT_EQ(ReadFile(dir + "/played.png"), ReadFile(dir + "/replayed.png"));
}

TEST(ProcessTest, RecordWithoutASeedNamesTheOneTakenFromTheClock) {
    std::string dir = FreshDirectory("ClockSeed");
    WriteFile(dir + "/game.txt", "pen down 15 41\npen up 15 41\n");
    ProgramResult played = RunProgram({"--headless", "--events", dir + "/game.txt", "--record",
                                       dir + "/rec.txt", "--trace", dir + "/played.jsonl"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    std::string recorded = ReadFile(dir + "/rec.txt");
    ASSERT_EQ(recorded.rfind("seed ", 0), 0u);
    ProgramResult replayed = RunProgram(
        {"--headless", "--events", dir + "/rec.txt", "--trace", dir + "/replayed.jsonl"});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(ReadFile(dir + "/played.jsonl"), ReadFile(dir + "/replayed.jsonl"));
}

TEST(ProcessTest, FramesHoldOnePictureForEachHookLine) {
    std::string dir = FreshDirectory("Frames");
    WriteFile(dir + "/game.txt", "seed 1234\ndown 15 15\nup\ndown 45 15\nup\n");
    ProgramResult r = RunProgram({"--headless", "--events", dir + "/game.txt", "--trace",
                                  dir + "/trace.jsonl", "--frames", dir + "/frames"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int hooks = CountOf(ReadFile(dir + "/trace.jsonl"), "{\"hook\":");
    EXPECT_GT(hooks, 10);
    int pictures = 0;
    if (DIR* d = opendir((dir + "/frames").c_str())) {
        while (dirent* e = readdir(d)) {
            pictures += std::string(e->d_name).size() == 10;
        }
        closedir(d);
    }
    EXPECT_EQ(pictures, hooks);
    char name[32];
    std::snprintf(name, sizeof(name), "/frames/%06d.png", hooks);
    std::string last = ReadFile(dir + name);
    ASSERT_GT(last.size(), 24u);
    EXPECT_EQ(last.compare(1, 3, "PNG"), 0);
    EXPECT_EQ(static_cast<unsigned char>(last[19]), 240u); // width, low byte
    EXPECT_EQ(static_cast<unsigned char>(last[23]), 14u);  // height 270 = 0x10E, low byte
}

} // namespace
