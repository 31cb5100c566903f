// screen_test.cpp: the screen at every present of two recorded games, pinned byte for byte. Each
// game (tests/wine/games) is played in this process through AppMain and the runner's script feed
// on a host that hashes the whole screen at each present, and the hashes are compared with the
// list checked in beside this file (screens/NAME.hashes, one present a line), so no change to
// the drawing alters a picture unseen. Text is drawn in a made-up face of this file's own, so
// the hashes do not depend on the fonts of the machine.
//   VANTREL_WRITE_SCREEN_HASHES=DIR screen_tests   writes the lists into DIR instead
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <vantrel/glyph_source.h>
#include <vantrel/host.h>
#include <vantrel/resources.h>

#include "app/events.h"
#include "app/run_scope.h"
#include "app/runner.h"
#include "shell/main_window.h"

namespace vantrel {
namespace {

// Glyphs made from their code points: fixed metrics, a 5 x 7 ink pattern and an advance that
// differ between letters, so a misplaced or missing letter changes the picture.
class MadeUpFace final : public GlyphSource {
  public:
    bool Open(FontMetrics& metrics) override {
        metrics = FontMetrics{9, 3, 12};
        return true;
    }
    Glyph Measure(char32_t code) override {
        Glyph g;
        g.advance = 4 + static_cast<int>(code % 3);
        return g;
    }
    void Render(char32_t code, Glyph& glyph) override {
        glyph = Measure(code);
        glyph.inked = true;
        glyph.width = 5;
        glyph.rows = 7;
        glyph.left = 0;
        glyph.top = 8;
        glyph.coverage.resize(35);
        std::uint32_t bits = static_cast<std::uint32_t>(code) * 2654435761u;
        for (std::size_t i = 0; i < glyph.coverage.size(); ++i) {
            glyph.coverage[i] = ((bits >> (i % 32)) & 1u) != 0 ? 255 : 0;
        }
    }
    void Close() override {}
    const char* MissingMessage() override { return "no made-up face"; }
};

// The memory host's input and clock, with every present's whole screen hashed (FNV-1a, 64 bits).
class HashingHost final : public Host {
  public:
    explicit HashingHost(HostFeed feed) : inner_(MakeHeadlessHost(std::move(feed))) {}

    std::vector<std::uint64_t> hashes;

    bool Open(std::string& error) override { return inner_->Open(error); }
    void SetTitle(const std::u16string&) override {}
    void SetIcon(int, int, const std::uint32_t*) override {}
    bool ShowsPixels() override { return true; }
    void Present(const std::uint32_t* pixels, int stride, const RECT&) override {
        std::uint64_t h = 14695981039346656037ull;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const std::uint32_t p = pixels[static_cast<std::size_t>(y) * stride + x];
                for (int b = 0; b < 4; ++b) {
                    h = (h ^ ((p >> (8 * b)) & 0xFFu)) * 1099511628211ull;
                }
            }
        }
        hashes.push_back(h);
    }
    bool WaitInput(HostEvent& event, double deadlineMs) override {
        return inner_->WaitInput(event, deadlineMs);
    }
    std::uint32_t NowMs() override { return inner_->NowMs(); }
    double FramePeriodMs() override { return inner_->FramePeriodMs(); }
    void BringToFront() override {}
    void Close() override {}
    void Wake() override { inner_->Wake(); }

  private:
    std::unique_ptr<Host> inner_;
};

std::string Hex(std::uint64_t h) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The screen's hash at each present of the recorded game, as lines of the list.
std::vector<std::string> PlayedScreens(const std::string& events) {
    HeadlessRun run;
    std::string error;
    EXPECT_TRUE(LoadEvents(events, run.script, error)) << error;
    run.scriptName = events;
    std::string failure;
    HashingHost host(ScriptFeed(run, failure));
    static MadeUpFace face;
    RunSetup setup;
    setup.host = &host;
    setup.glyphs = &face;
    setup.seed = run.script.seed;
    setup.freshWindowSystem = true;
    {
        RunScope scope(setup);
        AppMain(ProgramModule(), nullptr, nullptr, SW_SHOW);
    }
    EXPECT_EQ(failure, "");
    std::vector<std::string> lines;
    for (std::uint64_t h : host.hashes) {
        lines.push_back(Hex(h));
    }
    return lines;
}

class Screens : public ::testing::TestWithParam<const char*> {};

TEST_P(Screens, EveryPresentIsThePinnedPicture) {
    const std::string name = GetParam();
    const std::vector<std::string> got =
        PlayedScreens(std::string(VANTREL_SOURCE_DIR) + "/tests/wine/games/" + name + ".events");
    ASSERT_GT(got.size(), 10u) << "too few presents to pin anything";
    const std::string list = name + ".hashes";
    if (const char* dir = std::getenv("VANTREL_WRITE_SCREEN_HASHES"); dir != nullptr) {
        std::ofstream out(std::string(dir) + "/" + list);
        for (const std::string& line : got) {
            out << line << '\n';
        }
        ASSERT_TRUE(out.good()) << "cannot write " << dir << "/" << list;
        GTEST_SKIP() << "wrote " << dir << "/" << list;
    }
    std::ifstream in(std::string(VANTREL_SOURCE_DIR) + "/tests/app/screens/" + list);
    ASSERT_TRUE(in.good()) << "no list tests/app/screens/" << list;
    std::vector<std::string> pinned;
    for (std::string line; std::getline(in, line);) {
        pinned.push_back(line);
    }
    for (std::size_t i = 0; i < std::min(got.size(), pinned.size()); ++i) {
        ASSERT_EQ(got[i], pinned[i]) << "the screen at present " << i + 1 << " of " << name
                                     << " differs from the pinned one";
    }
    ASSERT_EQ(got.size(), pinned.size()) << "a different number of presents";
}

INSTANTIATE_TEST_SUITE_P(RecordedGames, Screens, ::testing::Values("game1", "game5"));

} // namespace
} // namespace vantrel
