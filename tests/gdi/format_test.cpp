// format_test.cpp: wsprintfW directives, flags and widths, and its 1024-character bound.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

using Formatter = std::function<int(LPWSTR)>;

struct FormatCase {
    const char* name;
    Formatter run;
    std::u16string want;
};

const std::vector<FormatCase>& Cases() {
    static const std::vector<FormatCase> cases = {
        {"plain", [](LPWSTR b) { return wsprintfW(b, u"Point"); }, u"Point"},
        {"level", [](LPWSTR b) { return wsprintfW(b, u"LV%d", 20); }, u"LV20"},
        {"negative", [](LPWSTR b) { return wsprintfW(b, u"%d", -5); }, u"-5"},
        {"int_min", [](LPWSTR b) { return wsprintfW(b, u"%i", INT_MIN); }, u"-2147483648"},
        {"unsigned", [](LPWSTR b) { return wsprintfW(b, u"%u", 4294967295u); }, u"4294967295"},
        {"hex", [](LPWSTR b) { return wsprintfW(b, u"%x/%X", 0xbeefu, 255u); }, u"beef/FF"},
        {"width", [](LPWSTR b) { return wsprintfW(b, u"[%5d]", 42); }, u"[   42]"},
        {"zero_fill", [](LPWSTR b) { return wsprintfW(b, u"%06d", 1234); }, u"001234"},
        {"zero_fill_negative", [](LPWSTR b) { return wsprintfW(b, u"%05d", -42); }, u"-0042"},
        {"left", [](LPWSTR b) { return wsprintfW(b, u"[%-4d]", 7); }, u"[7   ]"},
        {"narrow_width", [](LPWSTR b) { return wsprintfW(b, u"%2d", 12345); }, u"12345"},
        {"string", [](LPWSTR b) { return wsprintfW(b, u"<%s>", u"gem"); }, u"<gem>"},
        {"string_width", [](LPWSTR b) { return wsprintfW(b, u"<%5s>", u"ab"); }, u"<   ab>"},
        {"null_string", [](LPWSTR b) { return wsprintfW(b, u"%s", (LPCWSTR) nullptr); }, u"(null)"},
        {"char", [](LPWSTR b) { return wsprintfW(b, u"%c%c", u'O', u'K'); }, u"OK"},
        {"percent", [](LPWSTR b) { return wsprintfW(b, u"100%%"); }, u"100%"},
        {"long_prefix", [](LPWSTR b) { return wsprintfW(b, u"%ld", 99); }, u"99"},
        {"unknown_directive", [](LPWSTR b) { return wsprintfW(b, u"a%qb"); }, u"a%qb"},
        {"trailing_percent", [](LPWSTR b) { return wsprintfW(b, u"a%"); }, u"a%"},
        {"mixed", [](LPWSTR b) { return wsprintfW(b, u"%s %d %s", u"x", 3, u"y"); }, u"x 3 y"},
    };
    return cases;
}

TEST(Format, Directives) {
    for (const FormatCase& c : Cases()) {
        WCHAR buffer[1100];
        int n = c.run(buffer);
        EXPECT_EQ(std::u16string(buffer), c.want) << c.name;
        EXPECT_EQ(n, static_cast<int>(c.want.size())) << c.name;
    }
}

// Each writes far more than the bound; each must stop at 1023 characters and the zero.
TEST(Format, NeverWritesPastTheBound) {
    const std::u16string longText(5000, u'g');
    const std::vector<std::pair<const char*, Formatter>> floods = {
        {"format", [&](LPWSTR b) { return wsprintfW(b, longText.c_str()); }},
        {"string", [&](LPWSTR b) { return wsprintfW(b, u"%s", longText.c_str()); }},
        {"width", [](LPWSTR b) { return wsprintfW(b, u"%5000d", 1); }},
        {"zero_width", [](LPWSTR b) { return wsprintfW(b, u"%09999d", 1); }},
        {"left_width", [](LPWSTR b) { return wsprintfW(b, u"%-3000s", u"a"); }},
        {"huge_width", [](LPWSTR b) { return wsprintfW(b, u"%99999999999d", 1); }},
    };
    for (const auto& [name, run] : floods) {
        std::vector<WCHAR> buffer(1200, u'#');
        int n = run(buffer.data());
        EXPECT_EQ(n, 1023) << name;
        EXPECT_EQ(buffer[1023], 0) << name;
        for (std::size_t i = 1024; i < buffer.size(); ++i) {
            ASSERT_EQ(buffer[i], u'#') << name << " wrote at " << i;
        }
    }
}

TEST(Format, NullBufferOrFormatIsHarmless) {
    EXPECT_EQ(wsprintfW(nullptr, u"LV%d", 3), 0);
    WCHAR buffer[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(wsprintfW(buffer, nullptr), 0);
    EXPECT_EQ(buffer[0], 0);
}

} // namespace
