// host_sdl_settings_test.cpp: what the window remembers: the file's lines read and written, a
// broken or foreign file ignored, the atomic save, where the file lives, and the keys that switch
// full screen.

#include "hosts/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace vantrel::sdl {
namespace {

struct ParseCase {
    const char* text;
    bool ok;
    int scale;
    bool placed;
    int x, y;
};

TEST(WindowSettings, ReadsItsOwnLinesAndNothingElse) {
    const ParseCase cases[] = {
        {"vantrel-window 1\nscale 3\nposition 100 -20\n", true, 3, true, 100, -20},
        {"# note\n\nvantrel-window 1\r\nscale 2\r\n", true, 2, false, 0, 0}, // comments, CRLF
        {"vantrel-window 1\n", true, 0, false, 0, 0},                        // nothing remembered
        {"vantrel-window 1\nposition 5 6\nscale 8", true, 8, true, 5, 6},    // no last newline
        {"vantrel-window 1\n  scale\t2 \nposition\t-3   4\n", true, 2, true, -3, 4}, // any spacing
        {"vantrel-window 1\n \t\n", false, 0, false, 0, 0},     // only white space
        {"", false, 0, false, 0, 0},                            // empty
        {"scale 3\n", false, 0, false, 0, 0},                   // no header
        {"vantrel-window 2\nscale 3\n", false, 0, false, 0, 0}, // a later format
        {"[Window]\nscale=3\n", false, 0, false, 0, 0},         // someone else's
        {"vantrel-window 1\nscale 0\n", false, 0, false, 0, 0},
        {"vantrel-window 1\nscale 9\n", false, 0, false, 0, 0},
        {"vantrel-window 1\nscale 3x\n", false, 0, false, 0, 0},
        {"vantrel-window 1\nscale 3 4\n", false, 0, false, 0, 0},
        {"vantrel-window 1\nscale\n", false, 0, false, 0, 0},
        {"vantrel-window 1\nposition 1\n", false, 0, false, 0, 0},
        {"vantrel-window 1\nposition 1 2 3\n", false, 0, false, 0, 0},
        {"vantrel-window 1\nposition 100001 0\n", false, 0, false, 0, 0},
        {"vantrel-window 1\nposition 99999999999999999999 0\n", false, 0, false, 0, 0},
        {"vantrel-window 1\nposition - 0\n", false, 0, false, 0, 0},
        {"vantrel-window 1\ncolour red\n", false, 0, false, 0, 0},
    };
    for (const ParseCase& c : cases) {
        WindowSettings s;
        s.scale = 7; // a failed read leaves what was there
        std::string reason;
        EXPECT_EQ(ParseSettings(c.text, s, reason), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(s.scale, c.scale) << c.text;
            EXPECT_EQ(s.placed, c.placed) << c.text;
            EXPECT_EQ(s.x, c.x) << c.text;
            EXPECT_EQ(s.y, c.y) << c.text;
        } else {
            EXPECT_EQ(s.scale, 7) << c.text;
            EXPECT_FALSE(reason.empty()) << c.text;
        }
    }
}

TEST(WindowSettings, WhatIsWrittenReadsBackTheSame) {
    for (const WindowSettings& w :
         {WindowSettings{3, true, -40, 1200}, WindowSettings{1, false, 0, 0},
          WindowSettings{0, true, 0, 0}}) {
        WindowSettings r;
        std::string reason;
        ASSERT_TRUE(ParseSettings(FormatSettings(w), r, reason)) << reason;
        EXPECT_EQ(r.scale, w.scale);
        EXPECT_EQ(r.placed, w.placed);
        EXPECT_EQ(r.x, w.x);
        EXPECT_EQ(r.y, w.y);
    }
}

class SettingsFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantrel-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // What a load says on stderr.
    static std::string LoadTold(const std::string& path, WindowSettings& out, bool& mayReplace) {
        ::testing::internal::CaptureStderr();
        out = LoadSettings(path, mayReplace);
        return ::testing::internal::GetCapturedStderr();
    }
    std::string dir_;
};

TEST_F(SettingsFiles, SavedIntoNewFoldersAndReadOnTheNextStart) {
    const std::string path = dir_ + "/config/vantrel/window.conf";
    ASSERT_TRUE(SaveSettings(path, WindowSettings{2, true, 30, 40}));
    WindowSettings s;
    bool mayReplace = false;
    EXPECT_EQ(LoadTold(path, s, mayReplace), "");
    EXPECT_TRUE(mayReplace);
    EXPECT_EQ(s.scale, 2);
    EXPECT_TRUE(s.placed);
    EXPECT_EQ(s.x, 30);
    EXPECT_EQ(s.y, 40);
    // Saved again over it: the new settings, and no temporary file left beside them.
    ASSERT_TRUE(SaveSettings(path, WindowSettings{4, false, 0, 0}));
    EXPECT_EQ(LoadSettings(path, mayReplace).scale, 4);
    DIR* folder = opendir((dir_ + "/config/vantrel").c_str());
    ASSERT_NE(folder, nullptr);
    int entries = 0;
    while (dirent* e = readdir(folder)) {
        entries += std::string(e->d_name) != "." && std::string(e->d_name) != ".." ? 1 : 0;
    }
    closedir(folder);
    EXPECT_EQ(entries, 1);
}

TEST_F(SettingsFiles, AMissingFileIsQuietAndABrokenOneIsToldInOneLine) {
    WindowSettings s;
    bool mayReplace = false;
    EXPECT_EQ(LoadTold(dir_ + "/none.conf", s, mayReplace), "");
    EXPECT_EQ(s.scale, 0);
    EXPECT_TRUE(mayReplace);

    const std::string broken[] = {
        "vantrel-window 1\nscale 99\n", "[Window]\nscale=3\n",
        std::string("vantrel-window 1\nscale 2\0\n", 27),
        "vantrel-window 1\n" + std::string(5000, '#') + "\n", // too large to be ours
    };
    for (const std::string& text : broken) {
        const std::string path = dir_ + "/window.conf";
        Write(path, text);
        const std::string told = LoadTold(path, s, mayReplace);
        EXPECT_FALSE(mayReplace); // what was not ours stays
        EXPECT_EQ(s.scale, 0);
        EXPECT_FALSE(s.placed);
        EXPECT_EQ(told.find("vantrel: ignoring " + path + ": "), 0u) << told;
        EXPECT_EQ(told.find('\n'), told.size() - 1) << told; // one line
        EXPECT_EQ(Read(path), text);                         // and left as it was
    }
    // A folder where the file should be is not a file.
    ::mkdir((dir_ + "/folder.conf").c_str(), 0700);
    EXPECT_NE(LoadTold(dir_ + "/folder.conf", s, mayReplace), "");
    EXPECT_EQ(s.scale, 0);
    EXPECT_FALSE(mayReplace);
}

TEST_F(SettingsFiles, AFailedSaveSaysSoAndLeavesTheOldFile) {
    const std::string path = dir_ + "/window.conf";
    ASSERT_TRUE(SaveSettings(path, WindowSettings{2, false, 0, 0}));
    const std::string before = Read(path);
    // Its folder cannot be made: a file stands in the way.
    Write(dir_ + "/file", "x");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveSettings(dir_ + "/file/vantrel/window.conf", WindowSettings{3, false, 0, 0}));
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
    // The file cannot be replaced: a folder of that name is in the way of the rename.
    ::mkdir((dir_ + "/taken.conf").c_str(), 0700);
    Write(dir_ + "/taken.conf/keep", "x");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveSettings(dir_ + "/taken.conf", WindowSettings{3, false, 0, 0}));
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Read(dir_ + "/taken.conf/keep"), "x");
    EXPECT_EQ(Read(path), before);
    EXPECT_FALSE(SaveSettings("", WindowSettings{}));
}

// Whatever stands at the file's name that is not a regular file is told in one line and left
// as it is, without a wait: a FIFO with no writer never holds up the start (a helper opens its
// other end after a while, only so a failing load cannot hang the test).
TEST_F(SettingsFiles, OnlyARegularFileIsReadAndNothingElseMakesTheStartWait) {
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
    } rows[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); }},
        {"a link to a device",
         [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); }},
        {"a link to a FIFO",
         [this](const std::string& p) {
             ASSERT_EQ(::mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
             ASSERT_EQ(::symlink((dir_ + "/fifo").c_str(), p.c_str()), 0);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = dir_ + "/window.conf";
        std::system(("rm -rf '" + path + "' '" + dir_ + "/fifo'").c_str());
        row.make(path);
        std::atomic<bool> loaded{false};
        std::atomic<bool> rescued{false};
        std::thread rescue([&] {
            for (int i = 0; i < 500 && !loaded; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!loaded) {
                rescued = true;
                int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                }
            }
        });
        WindowSettings s;
        bool mayReplace = true;
        const std::string told = LoadTold(path, s, mayReplace);
        loaded = true;
        rescue.join();
        EXPECT_FALSE(rescued) << "the load waited on what stands at the file's name";
        EXPECT_EQ(told,
                  "vantrel: ignoring " + path + ": not a regular file (it is left as it is)\n");
        EXPECT_FALSE(mayReplace);
        EXPECT_EQ(s.scale, 0);
    }
}

// The save goes through a new file of its own (made with O_EXCL, never through a link) in a
// folder that is the user's and that no one else may write in; else it says so in one line and
// writes nothing. What stood there stays as it was.
TEST_F(SettingsFiles, TheSaveWritesThroughNoLinkAndOnlyInAFolderOfTheUsers) {
    const std::string folder = dir_ + "/vantrel";
    const std::string path = folder + "/window.conf";
    const std::string victim = dir_ + "/victim";
    const std::string victimText(4200, 'v');
    const struct {
        const char* name;
        std::function<bool()> plant; // false: this row cannot be set up here
        bool saved;
        const char* told; // what the one line says, after the path
    } rows[] = {
        {"links planted at names a save might use",
         [&] {
             for (const std::string& name :
                  {path + ".tmp-" + std::to_string(getpid()), path + ".tmp", path + "~",
                   folder + "/.window.conf.tmp"}) {
                 EXPECT_EQ(::symlink(victim.c_str(), name.c_str()), 0);
             }
             return true;
         },
         true, ""},
        {"a folder others may write in", [&] { return ::chmod(folder.c_str(), 0777) == 0; }, false,
         "its folder may be written by others"},
        {"a folder of the group's", [&] { return ::chmod(folder.c_str(), 0770) == 0; }, false,
         "its folder may be written by others"},
        {"a folder of another user's",
         [&] { return geteuid() == 0 && ::chown(folder.c_str(), 65534, 65534) == 0; }, false,
         "its folder belongs to another user"},
        {"a link to a folder of the user's",
         [&] {
             std::system(("rm -rf '" + folder + "'").c_str());
             EXPECT_EQ(::mkdir((dir_ + "/elsewhere").c_str(), 0700), 0);
             return ::symlink((dir_ + "/elsewhere").c_str(), folder.c_str()) == 0;
         },
         true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::system(("rm -rf '" + folder + "' '" + dir_ + "/elsewhere'").c_str());
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        Write(victim, victimText);
        if (!row.plant()) {
            continue; // another user's folder needs root to make
        }
        ::testing::internal::CaptureStderr();
        const bool saved = SaveSettings(path, WindowSettings{3, false, 0, 0});
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(saved, row.saved);
        EXPECT_EQ(Read(victim), victimText);
        struct stat st {};
        if (row.saved) {
            EXPECT_EQ(told, "");
            ASSERT_EQ(::lstat(path.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            bool mayReplace = false;
            EXPECT_EQ(LoadSettings(path, mayReplace).scale, 3);
        } else {
            EXPECT_EQ(told, "vantrel: cannot save the window's settings in " + path + ": " +
                                row.told + "\n");
            EXPECT_NE(::lstat(path.c_str(), &st), 0);
        }
        ::chown(folder.c_str(), geteuid(), getegid());
    }
}

TEST(WindowSettings, LivesInTheUsersConfigurationFolder) {
    struct PathCase {
        const char* config;
        const char* home;
        const char* expected;
    };
    const PathCase cases[] = {
        {"/x/conf", "/home/p", "/x/conf/vantrel/window.conf"},
        {nullptr, "/home/p", "/home/p/.config/vantrel/window.conf"},
        {"", "/home/p", "/home/p/.config/vantrel/window.conf"},
        {"relative/conf", "/home/p", "/home/p/.config/vantrel/window.conf"}, // not absolute
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
        // Each slash written once, whatever the folders end with.
        {nullptr, "/", "/.config/vantrel/window.conf"},
        {nullptr, "/home/p/", "/home/p/.config/vantrel/window.conf"},
        {"/", "/home/p", "/vantrel/window.conf"},
        {"/x/conf//", "/home/p", "/x/conf/vantrel/window.conf"},
    };
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string keptConfig = oldConfig != nullptr ? oldConfig : "";
    const std::string keptHome = oldHome != nullptr ? oldHome : "";
    for (const PathCase& c : cases) {
        c.config != nullptr ? setenv("XDG_CONFIG_HOME", c.config, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home != nullptr ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(SettingsPath(), c.expected)
            << (c.config ? c.config : "-") << " " << (c.home ? c.home : "-");
    }
    oldConfig != nullptr ? setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1)
                         : unsetenv("XDG_CONFIG_HOME");
    oldHome != nullptr ? setenv("HOME", keptHome.c_str(), 1) : unsetenv("HOME");
}

TEST(FullScreenKeys, F11SwitchesAndEscapeLeavesOutsideADialog) {
    struct KeyCase {
        SDL_Keycode key;
        bool full, dialog;
        WindowKey expected;
    };
    const KeyCase cases[] = {
        {SDLK_F11, false, false, WindowKey::ToggleFullScreen},
        {SDLK_F11, true, false, WindowKey::ToggleFullScreen},
        {SDLK_F11, true, true, WindowKey::ToggleFullScreen},
        {SDLK_ESCAPE, true, false, WindowKey::LeaveFullScreen},
        {SDLK_ESCAPE, true, true, WindowKey::None},   // the dialog's: it cancels the dialog
        {SDLK_ESCAPE, false, false, WindowKey::None}, // the game's, as before
        {SDLK_F10, true, false, WindowKey::None},
        {SDLK_a, true, false, WindowKey::None},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(WindowKeyFor(c.key, c.full, c.dialog), c.expected)
            << c.key << " " << c.full << " " << c.dialog;
    }
}

} // namespace
} // namespace vantrel::sdl
