// dialog_test.cpp: dialog templates read from memory and from the program's resources, dialog
// units, the modal loop (its own, without the owner's accelerators), the full-screen dialog
// with the Done button in the top bar, and broken templates.
#include "win_fixture.h"

#include "res/res_internal.h"
#include "vantrel/gdi.h"
#include "win/dialog_template.h"

using namespace wintest;
using K = vantrel::HostEvent::Kind;

namespace {

// Lays out a dialog template as the resource compiler does.
class TemplateBuilder {
  public:
    TemplateBuilder& W16(unsigned v) {
        b_.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b_.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        return *this;
    }
    TemplateBuilder& W32(std::uint32_t v) { return W16(v & 0xFFFF).W16(v >> 16); }
    TemplateBuilder& Str(const std::u16string& s) {
        for (char16_t c : s) {
            W16(c);
        }
        return W16(0);
    }
    TemplateBuilder& Align() {
        while (b_.size() % 4 != 0) {
            b_.push_back(0);
        }
        return *this;
    }
    std::vector<std::uint8_t> bytes() const { return b_; }

  private:
    std::vector<std::uint8_t> b_;
};

std::vector<std::uint8_t> SampleTemplate() {
    TemplateBuilder t;
    t.W32(WS_POPUP | WS_CAPTION | DS_SETFONT).W32(0).W16(2).W16(10).W16(20).W16(100).W16(50);
    t.W16(0).W16(0).Str(u"Box").W16(8).Str(u"System");
    t.Align().W32(WS_CHILD | WS_VISIBLE | SS_ICON).W32(0).W16(5).W16(6).W16(21).W16(20).W16(0xFFFF);
    t.W16(0xFFFF).W16(0x0082).W16(0xFFFF).W16(101).W16(0);
    t.Align().W32(WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX).W32(0).W16(30).W16(6).W16(60);
    t.W16(8).W16(0xFFFF).W16(0xFFFF).W16(0x0082).Str(u"Hello & more").W16(0);
    return t.bytes();
}

LPCDLGTEMPLATEW AsTemplate(const std::vector<std::uint8_t>& bytes) {
    return reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data());
}

struct DialogLog {
    std::vector<Seen> seen;
    LPARAM initParam = 0;
    bool fullScreen = true;
};
DialogLog& Dlg() {
    static DialogLog log;
    return log;
}

INT_PTR CALLBACK AboutLikeProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    Dlg().seen.push_back(Seen{dlg, msg, wParam, lParam});
    if (msg == WM_INITDIALOG) {
        Dlg().initParam = lParam;
        if (Dlg().fullScreen) {
            SHINITDLGINFO info{SHIDIM_FLAGS, dlg,
                               SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
            SHInitDialog(&info);
        }
        return 1;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EndDialog(dlg, IDOK);
        return 1;
    }
    return 0;
}

class DialogTest : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        Dlg() = DialogLog{};
        RegisterTestClass();
        main_ = MakeDefaultWindow(u"Main");
        UpdateWindow(main_);
    }
    LPCDLGTEMPLATEW About() {
        HINSTANCE module = vantrel::ProgramModule();
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(103), RT_DIALOG);
        return static_cast<LPCDLGTEMPLATEW>(LoadResource(module, found));
    }
    std::vector<WPARAM> DialogCommands() {
        std::vector<WPARAM> out;
        for (const Seen& s : Dlg().seen) {
            if (s.message == WM_COMMAND) {
                out.push_back(s.wParam);
            }
        }
        return out;
    }
    HWND main_ = nullptr;
};

TEST_F(DialogTest, TemplateReaderTakesEveryFieldAndRefusesEveryShortenedCopy) {
    std::vector<std::uint8_t> bytes = SampleTemplate();
    vantrel::win::DialogTemplate t;
    std::string reason;
    ASSERT_TRUE(vantrel::win::ReadDialogTemplate(bytes, t, reason)) << reason;
    EXPECT_EQ(t.caption, u"Box");
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.face, u"System");
    EXPECT_EQ(t.cx, 100);
    ASSERT_EQ(t.items.size(), 2u);
    EXPECT_EQ(t.items[0].classOrdinal, 0x0082);
    EXPECT_TRUE(t.items[0].textIsOrdinal);
    EXPECT_EQ(t.items[0].textOrdinal, 101);
    EXPECT_EQ(t.items[1].text, u"Hello & more");
    EXPECT_EQ(t.items[1].x, 30);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        vantrel::win::DialogTemplate cut;
        EXPECT_FALSE(vantrel::win::ReadDialogTemplate({bytes.data(), n}, cut, reason)) << n;
        EXPECT_FALSE(reason.empty());
    }
}

TEST_F(DialogTest, TheProgramsAboutBoxReadsAsItsScriptSays) {
    std::span<const std::uint8_t> bytes = vantrel::res::FindBytes(vantrel::ProgramModule(), 5, 103);
    vantrel::win::DialogTemplate t;
    std::string reason;
    ASSERT_TRUE(vantrel::win::ReadDialogTemplate(bytes, t, reason)) << reason;
    EXPECT_EQ(t.style, 0x80C800C0u);
    EXPECT_EQ(t.caption, u"About Vantrel");
    EXPECT_EQ(t.face, u"System");
    ASSERT_EQ(t.items.size(), 3u);
    EXPECT_EQ(t.items[0].style, 0x50000003u);
    EXPECT_EQ(t.items[0].textOrdinal, 101);
    EXPECT_EQ(t.items[1].style, 0x50020080u);
    EXPECT_EQ(t.items[1].text, u"Yumbari Version 1.0");
    EXPECT_EQ(t.items[2].y, 83);
}

TEST_F(DialogTest, BrokenTemplatesAndHandlersShowNothing) {
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, main_, AboutLikeProc, 0), -1);
    // Faults the reader sees before it would read past the template's own end.
    std::vector<std::uint8_t> many = SampleTemplate();
    many[8] = 0x2C; // 300 items
    many[9] = 0x01;
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, AsTemplate(many), main_, AboutLikeProc, 0), -1);
    std::vector<std::uint8_t> extended = SampleTemplate();
    extended[2] = 0xFF; // the signature of the extended layout, which is not read
    extended[3] = 0xFF;
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, AsTemplate(extended), main_, AboutLikeProc, 0), -1);
    EXPECT_EQ(vantrel::LiveWindows(), 1u);
    EXPECT_TRUE(Dlg().seen.empty());
}

TEST_F(DialogTest, DialogUnitsFollowTheDefaultFontAndTheOwnersOrigin) {
    std::vector<std::uint8_t> bytes = SampleTemplate();
    Dlg().fullScreen = false;
    RECT seen{};
    vantrel::HostEvent wake;
    wake.kind = K::Wake;
    events_ = {wake};
    onInput_ = [&] {
        HWND dlg = Dlg().seen.empty() ? nullptr : Dlg().seen.front().hwnd;
        GetWindowRect(dlg, &seen);
        EndDialog(dlg, 5);
    };
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, AsTemplate(bytes), main_, AboutLikeProc, 99), 5);
    int bx = 0;
    int by = 0;
    vantrel::win::DefaultFontUnits(bx, by);
    ASSERT_GT(bx, 0);
    ASSERT_GT(by, 0);
    EXPECT_EQ(seen.left, 10 * bx / 4);
    EXPECT_EQ(seen.top, 26 + 20 * by / 8);
    EXPECT_EQ(seen.right - seen.left, 100 * bx / 4);
    EXPECT_EQ(seen.bottom - seen.top, 50 * by / 8);
    EXPECT_EQ(Dlg().initParam, 99);
    EXPECT_EQ(vantrel::LiveWindows(), 1u);
}

TEST_F(DialogTest, FullScreenAboutBoxEndsOnlyByDoneAndIgnoresTheOwnersAccelerators) {
    HACCEL table = LoadAcceleratorsW(vantrel::ProgramModule(), MAKEINTRESOURCEW(3));
    ASSERT_NE(table, nullptr);
    std::size_t drawingObjects = vantrel::LiveGdiObjects();
    RECT done = vantrel::win::DoneButtonRect();
    int dx = (done.left + done.right) / 2;
    int dy = (done.top + done.bottom) / 2;
    events_ = {Key(K::KeyDown, 'A', true), Key(K::KeyUp, 'A', true),
               Key(K::KeyDown, 'Q', true), Key(K::KeyUp, 'Q', true),
               Pen(K::PenDown, 120, 200),  Pen(K::PenUp, 120, 200), // on the box: not Done
               Pen(K::PenDown, dx, dy),    Pen(K::PenUp, dx, dy)};
    RECT dialogRect{};
    std::vector<std::uint32_t> screen;
    bool looked = false;
    onInput_ = [&] {
        if (!looked && !Dlg().seen.empty()) {
            looked = true;
            GetWindowRect(Dlg().seen.front().hwnd, &dialogRect);
            vantrel::ReadScreen(screen);
        }
    };
    INT_PTR result =
        DialogBoxIndirectParamW(vantrel::ProgramModule(), About(), main_, AboutLikeProc, 0);
    EXPECT_EQ(result, IDOK);
    // The box filled the area between the bars.
    EXPECT_EQ(dialogRect.left, 0);
    EXPECT_EQ(dialogRect.top, 26);
    EXPECT_EQ(dialogRect.right, 240);
    EXPECT_EQ(dialogRect.bottom, 296);
    // Only the Done tap gave a command; the keys and the box tap gave none anywhere.
    EXPECT_EQ(DialogCommands(), std::vector<WPARAM>{MAKEWPARAM(IDOK, 0)});
    EXPECT_EQ(CountSeen(main_, WM_COMMAND), 0u);
    EXPECT_EQ(CountSeen(main_, WM_KEYDOWN), 0u);
    EXPECT_EQ(CountSeen(main_, WM_LBUTTONDOWN), 0u);
    EXPECT_EQ(vantrel::LiveWindows(), 1u);
    EXPECT_EQ(vantrel::LiveGdiObjects(), drawingObjects); // the box's drawing left nothing
    // What the box showed: the icon and the text on white, the Done button in the top bar.
    ASSERT_EQ(screen.size(), 240u * 322u);
    int bx = 0;
    int by = 0;
    vantrel::win::DefaultFontUnits(bx, by);
    auto at = [&](int x, int y) { return screen[static_cast<std::size_t>(y) * 240 + x]; };
    EXPECT_EQ(at(5, 60), 0x00FFFFFFu); // the box's white
    int iconInk = 0;
    int textInk = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            iconInk += at(22 * bx / 4 + x, 26 + 71 * by / 8 + y) != 0x00FFFFFFu ? 1 : 0;
        }
    }
    for (int y = 0; y < by; ++y) {
        for (int x = 0; x < 91 * bx / 4 && 46 * bx / 4 + x < 240; ++x) {
            textInk += at(46 * bx / 4 + x, 26 + 70 * by / 8 + y) != 0x00FFFFFFu ? 1 : 0;
        }
    }
    EXPECT_GT(iconInk, 100);
    EXPECT_GT(textInk, 30);
    EXPECT_NE(at(dx, done.top + 1), at(100, 2)); // the button stands out from the bar
    // Gone with the box: the top bar no longer shows a Done button.
    EXPECT_EQ(ScreenAt(dx, done.top + 1), ScreenAt(100, 2));
}

TEST_F(DialogTest, EndedWhileStartingReturnsAtOnceAndOwnerClosingEndsTheLoop) {
    std::vector<std::uint8_t> bytes = SampleTemplate();
    auto endAtInit = [](HWND dlg, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg == WM_INITDIALOG) {
            EndDialog(dlg, 42);
            return 1;
        }
        return 0;
    };
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, AsTemplate(bytes), main_, endAtInit, 0), 42);
    EXPECT_EQ(vantrel::LiveWindows(), 1u);

    // The program is closed while the box is up: the owner goes, the box with it.
    vantrel::HostEvent close;
    close.kind = K::Close;
    events_ = {close};
    Hook() = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_DESTROY) {
            PostQuitMessage(0);
        }
        return DefWindowProcW(h, m, w, l);
    };
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, AsTemplate(bytes), main_, AboutLikeProc, 0), 0);
    EXPECT_EQ(vantrel::LiveWindows(), 0u);
    MSG msg;
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE); // the quit is still there for the caller
}

} // namespace
