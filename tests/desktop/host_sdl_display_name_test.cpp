// host_sdl_display_name_test.cpp: the desktop's name for the single-instance rendezvous: every
// spelling of one X display gives one name, and different displays or hosts stay apart.
#include "hosts/sdl/window_model.h"

#include <gtest/gtest.h>

namespace {

struct Spelling {
    const char* display;
    const char* desktop;
};

TEST(DisplayNameTest, EverySpellingOfADisplayIsOneDesktop) {
    const Spelling rows[] = {
        {":71", ":71"},
        {":71.0", ":71"},
        {":71.1", ":71"},
        {"unix:71", ":71"},
        {"unix:71.0", ":71"},
        {"localhost:71", ":71"},
        {"localhost:71.0", ":71"},
        {"127.0.0.1:71", ":71"},
        {"unix/:71", ":71"},
        {"tcp/localhost:71", ":71"},
        {":071", ":71"},
        {":0", ":0"},
        {":00.0", ":0"},
        {":7", ":7"},                       // not :71
        {"otherhost:71.0", "otherhost:71"}, // another machine's display stays apart
        {"tcp/otherhost:71", "tcp/otherhost:71"},
        {"/tmp/launch-x/org.xquartz:0", "/tmp/launch-x/org.xquartz:0"},
        {":x", ":x"}, // no display number: kept as it is
        {":71.", ":71."},
        {":71.0.0", ":71.0.0"},
        {"71", "71"},
        {"", ""},
    };
    for (const Spelling& row : rows) {
        EXPECT_EQ(vantrel::sdl::SameDisplay(row.display), row.desktop) << row.display;
    }
}

} // namespace
