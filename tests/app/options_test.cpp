// options_test.cpp: the command line: accepted forms and defaults, and a table of wrong ones,
// each refused with one line naming the flag.
#include "app/options.h"

#include "app/events.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(OptionsTest, DefaultsAreTheDesktopWindowAtSixtyFrames) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions({}, o, error)) << error;
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.scale.has_value());
    EXPECT_NEAR(o.frameMs, 16.667, 0.001);
}

TEST(OptionsTest, ReadsHeadlessFlagsInBothForms) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions({"--headless", "--seed", "4294967295", "--events=e.txt", "--trace",
                              "t.jsonl", "--frames", "dir", "--png=s.png", "--desktop", "d1"},
                             o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.seed, 4294967295u);
    EXPECT_EQ(o.events, "e.txt");
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.frames, "dir");
    EXPECT_EQ(o.png, "s.png");
    EXPECT_EQ(o.desktop, "d1");
}

TEST(OptionsTest, ReadsDesktopFlags) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions(
        {"--scale", "8", "--frame-ms", "2.5", "--record", "r.txt", "--seed", "0"}, o, error))
        << error;
    EXPECT_EQ(*o.scale, 8);
    EXPECT_DOUBLE_EQ(o.frameMs, 2.5);
    EXPECT_EQ(o.record, "r.txt");
    EXPECT_EQ(*o.seed, 0u);
    ASSERT_TRUE(ParseOptions({"--frame-ms=0"}, o, error));
    EXPECT_EQ(o.frameMs, 0.0);
}

TEST(OptionsTest, HelpAndVersionWinOverEverythingElse) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions({"--version", "--headless", "--scale", "2"}, o, error));
    EXPECT_TRUE(o.version);
    ASSERT_TRUE(ParseOptions({"--help"}, o, error));
    EXPECT_TRUE(o.help);
}

TEST(OptionsTest, HelpListsEveryEventForm) {
    const std::string help = UsageText();
    for (const EventForm& form : EventForms()) {
        EXPECT_NE(help.find(std::string(form.words)), std::string::npos) << form.words;
    }
    for (const char* flag : {"--seed N", "--record FILE", "--frame-ms MS", "--desktop NAME"}) {
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    }
}

struct BadArgs {
    std::vector<std::string> args;
    const char* message;
};

class BadOptionsTest : public ::testing::TestWithParam<BadArgs> {};

TEST_P(BadOptionsTest, RefusedWithOneLine) {
    Options o;
    std::string error;
    ASSERT_FALSE(ParseOptions(GetParam().args, o, error));
    EXPECT_EQ(error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadOptionsTest,
    ::testing::Values(
        BadArgs{{"--fast"}, "unknown flag '--fast'"}, BadArgs{{"-x"}, "unknown flag '-x'"},
        BadArgs{{"game.txt"}, "unexpected argument 'game.txt'"},
        BadArgs{{"--headless", "--seed"}, "'--seed' needs a value"},
        BadArgs{{"--seed", "-1"}, "'--seed' takes a number from 0 to 4294967295, not '-1'"},
        BadArgs{{"--seed", "4294967296"},
                "'--seed' takes a number from 0 to 4294967295, not '4294967296'"},
        BadArgs{{"--seed=12a"}, "'--seed' takes a number from 0 to 4294967295, not '12a'"},
        BadArgs{{"--scale", "0"}, "'--scale' takes a whole number from 1 to 8, not '0'"},
        BadArgs{{"--scale", "9"}, "'--scale' takes a whole number from 1 to 8, not '9'"},
        BadArgs{{"--scale", "2.0"}, "'--scale' takes a whole number from 1 to 8, not '2.0'"},
        BadArgs{{"--frame-ms", "-1"}, "'--frame-ms' takes milliseconds from 0 to 1000, not '-1'"},
        BadArgs{{"--frame-ms", "1.2.3"},
                "'--frame-ms' takes milliseconds from 0 to 1000, not '1.2.3'"},
        BadArgs{{"--frame-ms", "1e3"}, "'--frame-ms' takes milliseconds from 0 to 1000, not '1e3'"},
        BadArgs{{"--frame-ms", "nan"}, "'--frame-ms' takes milliseconds from 0 to 1000, not 'nan'"},
        BadArgs{{"--frame-ms", "1000.5"},
                "'--frame-ms' takes milliseconds from 0 to 1000, not '1000.5'"},
        BadArgs{{"--headless", "--events="}, "'--events' needs a non-empty value"},
        BadArgs{{"--headless=1"}, "'--headless' takes no value"},
        BadArgs{{"--frames", "dir"}, "'--frames' needs '--headless'"},
        BadArgs{{"--png", "s.png"}, "'--png' needs '--headless'"},
        BadArgs{{"--desktop", "d"}, "'--desktop' needs '--headless'"},
        BadArgs{{"--headless", "--scale", "2"},
                "'--scale' is for the desktop window, not with '--headless'"},
        BadArgs{{"--headless", "--frame-ms", "0"},
                "'--frame-ms' is for the desktop window, not with '--headless'"}));

} // namespace
} // namespace vantrel
