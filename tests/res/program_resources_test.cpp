// program_resources_test.cpp: the program's resources as compiled from resources/vantrel.rc and
// embedded in the binary, read back through the platform and checked byte by byte.
#include "res/dib.h"
#include "res/res_internal.h"
#include "res/res_registry.h"

#include <gtest/gtest.h>

#include <vantrel/resources.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <set>
#include <utility>

namespace {

using Bytes = std::vector<std::uint8_t>;
using vantrel::res::FindBytes;

Bytes Get(WORD type, WORD id) {
    auto span = FindBytes(vantrel::ProgramModule(), type, id);
    return Bytes(span.begin(), span.end());
}

WORD Word(const Bytes& b, std::size_t at) {
    return static_cast<WORD>(b.at(at) | (b.at(at + 1) << 8));
}
DWORD Dword(const Bytes& b, std::size_t at) {
    return Word(b, at) | (static_cast<DWORD>(Word(b, at + 2)) << 16);
}

void PutWord(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutText(Bytes& b, const char* s) {
    for (; *s; ++s) {
        PutWord(b, static_cast<unsigned char>(*s));
    }
    PutWord(b, 0);
}

// Reads a zero-terminated UTF-16 text at `at`, moving past it.
std::string Text(const Bytes& b, std::size_t& at) {
    std::string s;
    for (WORD c; (c = Word(b, at)) != 0; at += 2) {
        s.push_back(static_cast<char>(c));
    }
    at += 2;
    return s;
}

TEST(ProgramResources, EveryEntryIsThereInLanguage0412) {
    HINSTANCE module = vantrel::ProgramModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(vantrel::ProgramModule(), module); // registered once
    const vantrel::res::Module* m = vantrel::res::FindModule(module);
    ASSERT_NE(m, nullptr);
    std::set<std::pair<int, int>> seen;
    for (const vantrel::res::ResEntry& e : m->entries) {
        ASSERT_TRUE(e.type.isOrdinal && e.name.isOrdinal);
        EXPECT_EQ(e.language, 0x0412) << e.type.ordinal << "/" << e.name.ordinal;
        seen.insert({e.type.ordinal, e.name.ordinal});
    }
    // Bitmap, two icon images and their group, menu, menu bar, accelerators, dialog, and the
    // string blocks of ids 0-15 and 96-111.
    const std::set<std::pair<int, int>> want = {{2, 105},  {3, 1}, {3, 2},   {14, 101}, {4, 102},
                                                {10, 102}, {9, 3}, {5, 103}, {6, 1},    {6, 7}};
    EXPECT_EQ(seen, want);
}

TEST(ProgramResources, MenuIsTheSeventyBytesOfTheToolsPopup) {
    Bytes want;
    PutWord(want, 0); // version
    PutWord(want, 0); // header size
    PutWord(want, 0x0090);
    PutText(want, "Tools");
    PutWord(want, 0x0000);
    PutWord(want, 40003);
    PutText(want, "About");
    PutWord(want, 0x0000);
    PutWord(want, 40005);
    PutText(want, "Reset");
    PutWord(want, 0x0000);
    PutWord(want, 0);
    PutText(want, "");
    PutWord(want, 0x0080);
    PutWord(want, 40004);
    PutText(want, "Exit");
    ASSERT_EQ(want.size(), 70u);
    EXPECT_EQ(Get(4, 102), want);

    HINSTANCE module = vantrel::ProgramModule();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(102), RT_MENU);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(module, found), 70u);
    const void* locked = LockResource(LoadResource(module, found));
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(Bytes(static_cast<const std::uint8_t*>(locked),
                    static_cast<const std::uint8_t*>(locked) + 70),
              want);
}

TEST(ProgramResources, MenuBarDescriptionIsNineWords) {
    Bytes want;
    for (unsigned w : {102u, 1u, 0xFFFEu, 40001u, 0x0004u, 0x0018u, 104u, 0u, 0u}) {
        PutWord(want, w);
    }
    EXPECT_EQ(Get(10, 102), want);
}

TEST(ProgramResources, AcceleratorsAreCtrlAAndCtrlQ) {
    Bytes want;
    for (unsigned w : {0x000Bu, 0x41u, 40003u, 0u, 0x008Bu, 0x51u, 1u, 0u}) {
        PutWord(want, w);
    }
    EXPECT_EQ(Get(9, 3), want);
    HACCEL table = LoadAcceleratorsW(vantrel::ProgramModule(), MAKEINTRESOURCEW(3));
    std::vector<vantrel::res::Accel> entries;
    ASSERT_TRUE(vantrel::res::AccelEntries(table, entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].flags & 0x80, 0x80);
    EXPECT_EQ(entries[0].flags & 0x80, 0);
}

TEST(ProgramResources, AboutDialogHeaderAndItems) {
    const Bytes d = Get(5, 103);
    ASSERT_GE(d.size(), 18u);
    EXPECT_EQ(Dword(d, 0), 0x80C800C0u);
    EXPECT_EQ(Dword(d, 4), 0u);
    EXPECT_EQ(Word(d, 8), 3);
    EXPECT_EQ(Word(d, 10), 0);
    EXPECT_EQ(Word(d, 12), 0);
    EXPECT_EQ(Word(d, 14), 160);
    EXPECT_EQ(Word(d, 16), 162);
    std::size_t at = 18;
    EXPECT_EQ(Word(d, at), 0) << "menu";
    EXPECT_EQ(Word(d, at + 2), 0) << "class";
    at += 4;
    EXPECT_EQ(Text(d, at), "About Vantrel");
    EXPECT_EQ(Word(d, at), 8);
    at += 2;
    EXPECT_EQ(Text(d, at), "System");

    struct Item {
        DWORD style;
        int x, y, cx, cy;
        int iconId; // the text as an ordinal, or 0 for a text
        const char* text;
    };
    const Item items[] = {
        {0x50000003, 22, 71, 21, 20, 101, nullptr},
        {0x50020080, 46, 70, 91, 8, 0, "Yumbari Version 1.0"},
        {0x50020000, 46, 83, 60, 8, 0, nullptr},
    };
    for (const Item& item : items) {
        at = (at + 3) & ~std::size_t{3};
        EXPECT_EQ(Dword(d, at), item.style);
        EXPECT_EQ(Dword(d, at + 4), 0u);
        EXPECT_EQ(Word(d, at + 8), item.x);
        EXPECT_EQ(Word(d, at + 10), item.y);
        EXPECT_EQ(Word(d, at + 12), item.cx);
        EXPECT_EQ(Word(d, at + 14), item.cy);
        EXPECT_EQ(Word(d, at + 16), 0xFFFF);
        EXPECT_EQ(Word(d, at + 18), 0xFFFF);
        EXPECT_EQ(Word(d, at + 20), 0x0082);
        at += 22;
        if (item.iconId != 0) {
            EXPECT_EQ(Word(d, at), 0xFFFF);
            EXPECT_EQ(Word(d, at + 2), item.iconId);
            at += 4;
        } else {
            std::string text = Text(d, at);
            if (item.text != nullptr) {
                EXPECT_EQ(text, item.text);
            } else {
                EXPECT_FALSE(text.empty()); // the notice line: short, but there
                EXPECT_LE(text.size(), 16u);
            }
        }
        EXPECT_EQ(Word(d, at), 0) << "no creation data";
        at += 2;
    }
    EXPECT_LE(d.size() - at, 3u) << "nothing after the last item but padding";
}

TEST(ProgramResources, Strings) {
    HINSTANCE module = vantrel::ProgramModule();
    const std::pair<UINT, std::u16string> strings[] = {
        {1, u"Vantrel"}, {3, u"VANTREL"}, {104, u"Tools"}};
    for (const auto& [id, text] : strings) {
        WCHAR buffer[100];
        EXPECT_EQ(LoadStringW(module, id, buffer, 100), static_cast<int>(text.size()));
        EXPECT_EQ(std::u16string(buffer), text);
    }
    WCHAR buffer[100];
    EXPECT_EQ(LoadStringW(module, 2, buffer, 100), 0);
}

// The art tests check the committed picture file; this ties them to what the program holds.
TEST(ProgramResources, TileStripIsTheCommittedPictureWithoutItsFileHeader) {
    std::ifstream file(VANTREL_TILES_BMP, std::ios::binary);
    ASSERT_TRUE(file) << VANTREL_TILES_BMP;
    Bytes bmp((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bmp.size(), 14u + 18394u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Get(2, 105), Bytes(bmp.begin() + 14, bmp.end()));
}

TEST(ProgramResources, TileStripIsItsStoredForm) {
    const Bytes b = Get(2, 105);
    ASSERT_EQ(b.size(), 18394u);
    EXPECT_EQ(Dword(b, 0), 40u);
    EXPECT_EQ(Dword(b, 4), 300u);
    EXPECT_EQ(Dword(b, 8), 60u);
    EXPECT_EQ(Word(b, 12), 1);
    EXPECT_EQ(Word(b, 14), 8);
    EXPECT_EQ(Dword(b, 16), 0u);
    EXPECT_EQ(Dword(b, 20), 0u);
    EXPECT_EQ(Dword(b, 24), 2834u);
    EXPECT_EQ(Dword(b, 28), 2834u);
    EXPECT_EQ(Dword(b, 32), 88u);
    EXPECT_EQ(Dword(b, 36), 88u);

    auto colour = [&](int i) { return Dword(b, 40 + 4 * static_cast<std::size_t>(i)); };
    EXPECT_EQ(colour(0), 0x000000u);
    EXPECT_EQ(colour(1), 0xFFFFFFu);
    EXPECT_EQ(colour(84), 0xCCCCCCu);
    EXPECT_EQ(colour(85), 0x999999u);
    EXPECT_EQ(colour(86), 0x666666u);
    EXPECT_EQ(colour(87), 0x333333u);
    for (int i = 2; i < 84; ++i) {
        const DWORD c = colour(i);
        EXPECT_EQ(c >> 24, 0u) << i; // the fourth byte of an entry is 0
        for (int shift : {0, 8, 16}) {
            EXPECT_EQ(((c >> shift) & 0xFF) % 0x33, 0u) << "index " << i << " is not web-safe";
        }
    }
    EXPECT_EQ(b[18392], 0);
    EXPECT_EQ(b[18393], 0);

    vantrel::res::DibPixels picture;
    std::string error;
    ASSERT_TRUE(vantrel::res::DecodeDib(b, picture, error)) << error;
    ASSERT_EQ(picture.width, 300);
    ASSERT_EQ(picture.height, 60);
    // The empty cell's square is plain white and the two unused squares are dark grey.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            ASSERT_EQ(picture.pixels[static_cast<std::size_t>(y * 300 + x)], 0xFFFFFFu);
            ASSERT_EQ(picture.pixels[static_cast<std::size_t>(y * 300 + 240 + x)], 0x333333u);
            ASSERT_EQ(picture.pixels[static_cast<std::size_t>(y * 300 + 270 + x)], 0x333333u);
        }
    }
}

TEST(ProgramResources, IconIsAGroupOfTwoSixteenColourImages) {
    const Bytes group = Get(14, 101);
    ASSERT_EQ(group.size(), 6u + 2 * 14);
    EXPECT_EQ(Word(group, 0), 0);
    EXPECT_EQ(Word(group, 2), 1);
    EXPECT_EQ(Word(group, 4), 2);
    std::set<int> sizes;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t at = 6 + 14 * i;
        const int side = group[at];
        sizes.insert(side);
        EXPECT_EQ(group[at + 1], side);
        EXPECT_EQ(group[at + 2], 16);
        EXPECT_EQ(Word(group, at + 6), 4);
        const Bytes image = Get(3, Word(group, at + 12));
        EXPECT_EQ(image.size(), Dword(group, at + 8));
        EXPECT_EQ(Dword(image, 4), static_cast<DWORD>(side));
        EXPECT_EQ(Dword(image, 8), static_cast<DWORD>(2 * side)); // colours and mask
        EXPECT_EQ(Word(image, 14), 4);
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 32}));

    HICON icon = LoadIconW(vantrel::ProgramModule(), MAKEINTRESOURCEW(101));
    ASSERT_NE(icon, nullptr);
    for (int side : {16, 32}) {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> argb;
        ASSERT_TRUE(vantrel::res::IconImage(icon, side, width, height, argb));
        EXPECT_EQ(width, side);
        EXPECT_EQ(height, side);
    }
}

} // namespace
