// res_lookup_test.cpp: finding, loading and reading resources of small built images through the
// Win32 calls: handle checks, string tables, accelerator tables and icons.
#include "handles.h"
#include "res/res_internal.h"
#include "res_builder.h"

#include <gtest/gtest.h>

#include <vantrel/resources.h>

#include <windows.h>

#include <array>
#include <cstring>

using namespace restest;

namespace {

HINSTANCE Register(const Bytes& image) {
    std::string error;
    HINSTANCE module = vantrel::RegisterModule(image.data(), image.size(), error);
    EXPECT_NE(module, nullptr) << error;
    return module;
}

// A string table block: sixteen counted strings, the missing ones empty.
Bytes Block(const std::vector<std::pair<int, std::u16string>>& strings) {
    std::u16string slots[16];
    for (const auto& [index, text] : strings) {
        slots[index] = text;
    }
    Bytes b;
    for (const std::u16string& s : slots) {
        Put16(b, static_cast<std::uint32_t>(s.size()));
        for (char16_t c : s) {
            Put16(b, c);
        }
    }
    return b;
}

TEST(ResLookup, FindsByOrdinalStringAndHashNumber) {
    Bytes image = EmptyImage();
    AddEntry(image, 10, 102, {1, 2, 3, 4, 5});
    AddEntry(image, u"WAVE", u"CHIME", {7, 7});
    AddEntry(image, 10, u"#77", {9}); // a string that only looks like a number
    static Bytes kept = image;
    HINSTANCE module = Register(kept);

    HRSRC byNumber = FindResourceW(module, MAKEINTRESOURCEW(102), RT_RCDATA);
    ASSERT_NE(byNumber, nullptr);
    EXPECT_EQ(FindResourceW(module, u"#102", RT_RCDATA), byNumber);
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(102), RT_RCDATA), byNumber);
    EXPECT_EQ(SizeofResource(module, byNumber), 5u);
    HGLOBAL loaded = LoadResource(module, byNumber);
    ASSERT_NE(loaded, nullptr);
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(loaded));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(Bytes(bytes, bytes + 5), (Bytes{1, 2, 3, 4, 5}));

    HRSRC named = FindResourceW(module, u"chime", u"Wave"); // names match in any case
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(SizeofResource(module, named), 2u);

    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(103), RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(102), RT_MENU), nullptr);
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(0), RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceW(module, u"#77", RT_RCDATA), nullptr); // "#77" means ordinal 77
    EXPECT_EQ(FindResourceW(module, u"#1x", RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceW(module, nullptr, RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(102), nullptr), nullptr);
}

TEST(ResLookup, HandlesAreCheckedAtEveryCall) {
    Bytes a = EmptyImage();
    AddEntry(a, 10, 1, {1, 2, 3, 4});
    static Bytes keptA = a;
    static Bytes keptB = a;
    HINSTANCE moduleA = Register(keptA);
    HINSTANCE moduleB = Register(keptB);
    HRSRC found = FindResourceW(moduleA, MAKEINTRESOURCEW(1), RT_RCDATA);
    ASSERT_NE(found, nullptr);

    // A resource of one module does not load through another, nor through a forged module.
    EXPECT_EQ(LoadResource(moduleB, found), nullptr);
    EXPECT_EQ(SizeofResource(moduleB, found), 0u);
    EXPECT_EQ(LoadResource(nullptr, found), nullptr);
    // Forged and wrong-kind handles name nothing.
    HRSRC forged = vantrel::MakeHandle<HRSRC>(vantrel::HandleValue(found) + 4);
    EXPECT_EQ(LoadResource(moduleA, forged), nullptr);
    EXPECT_EQ(LoadResource(moduleA, reinterpret_cast<HRSRC>(moduleA)), nullptr);
    EXPECT_EQ(FindResourceW(reinterpret_cast<HINSTANCE>(found), MAKEINTRESOURCEW(1), RT_RCDATA),
              nullptr);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_RCDATA), nullptr);
    // Only what LoadResource gave locks.
    int local = 0;
    EXPECT_EQ(LockResource(&local), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
    EXPECT_EQ(LockResource(const_cast<std::uint8_t*>(keptA.data())), nullptr);
    EXPECT_TRUE(vantrel::res::FindBytes(moduleB, 10, 2).empty());
    EXPECT_EQ(vantrel::res::FindBytes(moduleB, 10, 1).size(), 4u);
    EXPECT_TRUE(vantrel::res::FindBytes(nullptr, 10, 1).empty());
}

struct StringCase {
    UINT id;
    int buffer;           // cchBufferMax
    int result;           // what LoadStringW returns
    std::u16string wants; // the buffer afterwards
};

TEST(ResLookup, LoadStringCopiesAtMostAllButOneAndTerminates) {
    Bytes image = EmptyImage();
    AddEntry(image, 6, 1, Block({{1, u"Vantrel"}, {3, u"VANTREL"}, {15, u"last"}}));
    AddEntry(image, 6, 7, Block({{8, u"Tools"}})); // id 104
    Bytes cut = Block({{0, u"abc"}, {1, u"defg"}});
    cut.resize(2 + 6 + 2 + 4);  // string 1 claims 4 characters but only 2 are stored
    AddEntry(image, 6, 2, cut); // ids 16 to 31
    static Bytes kept = image;
    HINSTANCE module = Register(kept);

    const StringCase cases[] = {
        {1, 100, 7, u"Vantrel"}, {3, 100, 7, u"VANTREL"},
        {104, 100, 5, u"Tools"}, {15, 100, 4, u"last"},
        {1, 8, 7, u"Vantrel"},   {1, 7, 6, u"Vantre"},
        {1, 2, 1, u"V"},         {1, 1, 0, u""},
        {2, 100, 0, u""},        {5, 100, 0, u""},
        {100, 100, 0, u""},      {16, 100, 3, u"abc"},
        {17, 100, 0, u""},       {0x10001, 100, 7, u"Vantrel"}, // only the low 16 bits count
    };
    for (const StringCase& c : cases) {
        WCHAR buffer[128];
        for (WCHAR& w : buffer) {
            w = u'#';
        }
        EXPECT_EQ(LoadStringW(module, c.id, buffer, c.buffer), c.result) << c.id << "/" << c.buffer;
        EXPECT_EQ(std::u16string(buffer), c.wants) << c.id << "/" << c.buffer;
        EXPECT_EQ(buffer[c.buffer], u'#') << "wrote past the buffer: " << c.id;
    }

    // With no room at all the buffer receives a pointer to the stored text and its length.
    const WCHAR* stored = nullptr;
    EXPECT_EQ(LoadStringW(module, 3, reinterpret_cast<LPWSTR>(&stored), 0), 7);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::u16string(stored, 7), u"VANTREL");

    WCHAR buffer[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(LoadStringW(module, 1, buffer, -1), 0);
    EXPECT_EQ(buffer[0], u'#') << "a negative size writes nothing";
    EXPECT_EQ(LoadStringW(module, 1, nullptr, 4), 0);
    EXPECT_EQ(LoadStringW(nullptr, 1, buffer, 4), 0);
    EXPECT_EQ(buffer[0], 0) << "an unknown module gives the empty text";
}

Bytes AccelData(const std::vector<std::array<std::uint16_t, 3>>& entries) {
    Bytes b;
    for (const auto& e : entries) {
        Put16(b, e[0]);
        Put16(b, e[1]);
        Put16(b, e[2]);
        Put16(b, 0);
    }
    return b;
}

TEST(ResLookup, AcceleratorTablesAreReadToTheirLastEntry) {
    Bytes image = EmptyImage();
    AddEntry(image, 9, 3, AccelData({{0x0B, 0x41, 40003}, {0x8B, 0x51, 1}, {0x0B, 0x42, 5}}));
    AddEntry(image, 9, 4, AccelData({{0x0B, 0x41, 40003}})); // no last-entry flag
    Bytes odd = AccelData({{0x8B, 0x41, 1}});
    odd.pop_back();
    AddEntry(image, 9, 5, odd);
    AddEntry(image, 9, 6, {});
    static Bytes kept = image;
    HINSTANCE module = Register(kept);

    HACCEL table = LoadAcceleratorsW(module, MAKEINTRESOURCEW(3));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(LoadAcceleratorsW(module, MAKEINTRESOURCEW(3)), table); // shared, as the system does
    std::vector<vantrel::res::Accel> entries;
    ASSERT_TRUE(vantrel::res::AccelEntries(table, entries));
    ASSERT_EQ(entries.size(), 2u); // nothing after the entry flagged last
    EXPECT_EQ(entries[0].flags, 0x0B);
    EXPECT_EQ(entries[0].key, 0x41);
    EXPECT_EQ(entries[0].command, 40003);
    EXPECT_EQ(entries[1].flags, 0x8B);
    EXPECT_EQ(entries[1].key, 0x51);
    EXPECT_EQ(entries[1].command, 1);

    for (int id : {4, 5, 6, 7}) {
        EXPECT_EQ(LoadAcceleratorsW(module, MAKEINTRESOURCEW(id)), nullptr) << id;
    }
    EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(3)), nullptr);
    EXPECT_FALSE(vantrel::res::AccelEntries(nullptr, entries));
    EXPECT_FALSE(vantrel::res::AccelEntries(reinterpret_cast<HACCEL>(module), entries));
}

// A 16-colour icon image of `size`: colour index 9 (palette red) everywhere, the left half
// masked out.
Bytes IconDib(int size) {
    std::vector<std::uint32_t> palette(16, 0);
    palette[9] = 0xFF0000;
    Bytes rows;
    const int stride4 = ((size * 4 + 31) / 32) * 4;
    const int stride1 = ((size + 31) / 32) * 4;
    for (int y = 0; y < size; ++y) {
        for (int i = 0; i < stride4; ++i) {
            rows.push_back(i < size / 2 ? 0x99 : 0);
        }
    }
    for (int y = 0; y < size; ++y) {
        for (int i = 0; i < stride1; ++i) {
            int bits = 0;
            for (int b = 0; b < 8; ++b) {
                bits |= (i * 8 + b < size / 2 ? 1 : 0) << (7 - b);
            }
            rows.push_back(static_cast<std::uint8_t>(bits));
        }
    }
    Bytes dib = Dib(size, size * 2, 4, palette, rows, 0);
    return dib;
}

Bytes Group(const std::vector<std::pair<int, int>>& images) { // (size, image id)
    Bytes b;
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(images.size()));
    for (const auto& [size, id] : images) {
        b.push_back(static_cast<std::uint8_t>(size));
        b.push_back(static_cast<std::uint8_t>(size));
        b.push_back(16);
        b.push_back(0);
        Put16(b, 1);
        Put16(b, 4);
        Put32(b, 0);
        Put16(b, static_cast<std::uint32_t>(id));
    }
    return b;
}

TEST(ResLookup, IconsDecodeEveryImageAndPickBySize) {
    Bytes image = EmptyImage();
    AddEntry(image, 3, 1, IconDib(32));
    AddEntry(image, 3, 2, IconDib(16));
    Bytes broken = IconDib(16);
    broken.resize(broken.size() - 1); // the mask's last byte is missing
    AddEntry(image, 3, 3, broken);
    AddEntry(image, 14, 101, Group({{32, 1}, {16, 2}}));
    AddEntry(image, 14, 102, Group({{32, 1}, {16, 9}})); // names an image that is not there
    AddEntry(image, 14, 103, Group({{16, 3}}));
    Bytes shortGroup = Group({{32, 1}, {16, 2}});
    shortGroup.resize(shortGroup.size() - 2);
    AddEntry(image, 14, 104, shortGroup);
    static Bytes kept = image;
    HINSTANCE module = Register(kept);

    HICON icon = LoadIconW(module, MAKEINTRESOURCEW(101));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconW(module, MAKEINTRESOURCEW(101)), icon);
    const std::pair<int, int> picks[] = {{32, 32}, {16, 16}, {20, 32}, {8, 16}, {48, 32}};
    for (const auto& [wanted, got] : picks) {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> argb;
        ASSERT_TRUE(vantrel::res::IconImage(icon, wanted, width, height, argb));
        EXPECT_EQ(width, got) << wanted;
        EXPECT_EQ(height, got) << wanted;
        ASSERT_EQ(argb.size(), static_cast<std::size_t>(got * got));
        // Left half masked out, right half opaque; the colour is index 9's.
        EXPECT_EQ(argb[0] >> 24, 0u);
        EXPECT_EQ(argb[static_cast<std::size_t>(got - 1)], 0xFFFF0000u);
        EXPECT_EQ(argb[static_cast<std::size_t>(got * got - 1)], 0xFFFF0000u);
        EXPECT_EQ(argb[static_cast<std::size_t>(got / 2 - 1)], 0x00FF0000u);
    }
    for (int id : {102, 103, 104, 105}) {
        EXPECT_EQ(LoadIconW(module, MAKEINTRESOURCEW(id)), nullptr) << id;
    }

    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    EXPECT_FALSE(vantrel::res::IconImage(icon, 32, width, height, argb));
    HICON again = LoadIconW(module, MAKEINTRESOURCEW(101));
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, icon);
    EXPECT_TRUE(vantrel::res::IconImage(again, 16, width, height, argb));
    EXPECT_FALSE(DestroyIcon(nullptr));
}

// Every loader given modules that are none and names that name nothing gives nothing.
TEST(ResLookup, BadModulesAndNamesLoadNothing) {
    Bytes image = EmptyImage();
    AddEntry(image, 2, 1, Dib(1, 1, 8, {0x112233}, {0, 0, 0, 0}));
    AddEntry(image, 9, 1, {0x8B, 0, 0x41, 0, 1, 0, 0, 0});
    AddEntry(image, 10, u"NAME", {1});
    static Bytes kept = image;
    HINSTANCE module = Register(kept);
    HRSRC info = FindResourceW(module, u"NAME", RT_RCDATA);
    ASSERT_NE(info, nullptr);
    HBITMAP good = LoadBitmapW(module, MAKEINTRESOURCEW(1));
    ASSERT_NE(good, nullptr);
    DeleteObject(good);
    ASSERT_NE(LoadAcceleratorsW(module, MAKEINTRESOURCEW(1)), nullptr);

    static std::u16string longName(300, u'N'); // no terminator within the first 256
    const std::pair<const char*, HINSTANCE> modules[] = {
        {"null", nullptr},
        {"resource_kind", reinterpret_cast<HINSTANCE>(info)},
        {"forged", vantrel::MakeHandle<HINSTANCE>(vantrel::HandleValue(module) ^ 0x40)},
        {"low_bit", vantrel::MakeHandle<HINSTANCE>(vantrel::HandleValue(module) | 1)},
    };
    for (const auto& [label, bad] : modules) {
        SCOPED_TRACE(label);
        EXPECT_EQ(LoadBitmapW(bad, MAKEINTRESOURCEW(1)), nullptr);
        EXPECT_EQ(LoadIconW(bad, MAKEINTRESOURCEW(1)), nullptr);
        EXPECT_EQ(LoadAcceleratorsW(bad, MAKEINTRESOURCEW(1)), nullptr);
        EXPECT_EQ(FindResourceW(bad, u"NAME", RT_RCDATA), nullptr);
        EXPECT_EQ(LoadResource(bad, info), nullptr);
        EXPECT_EQ(SizeofResource(bad, info), 0u);
    }
    const std::pair<const char*, LPCWSTR> names[] = {
        {"null", nullptr},
        {"ordinal_zero", MAKEINTRESOURCEW(0)},
        {"empty", u""},
        {"hash_zero", u"#0"},
        {"hash_too_big", u"#65537"},
        {"hash_not_number", u"#1a"},
        {"unterminated", longName.c_str()},
    };
    for (const auto& [label, name] : names) {
        SCOPED_TRACE(label);
        EXPECT_EQ(LoadBitmapW(module, name), nullptr);
        EXPECT_EQ(LoadIconW(module, name), nullptr);
        EXPECT_EQ(LoadAcceleratorsW(module, name), nullptr);
        EXPECT_EQ(FindResourceW(module, name, RT_RCDATA), nullptr);
        EXPECT_EQ(FindResourceW(module, u"NAME", name), nullptr);
    }
}

} // namespace

namespace {

TEST(ResLookup, AnUnregisteredModuleAndWhatWasMadeFromItAreRefused) {
    Bytes image = EmptyImage();
    AddEntry(image, 6, 1, Block({{1, u"Vantrel"}}));
    AddEntry(image, 3, 1, IconDib(16));
    AddEntry(image, 14, 101, Group({{16, 1}}));
    HINSTANCE module = Register(image);
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(6));
    ASSERT_NE(info, nullptr);
    HGLOBAL loaded = LoadResource(module, info);
    ASSERT_NE(LockResource(loaded), nullptr);
    HICON icon = LoadIconW(module, MAKEINTRESOURCEW(101));
    ASSERT_NE(icon, nullptr);

    vantrel::UnregisterModule(module);
    WCHAR text[16];
    EXPECT_EQ(LoadStringW(module, 1, text, 16), 0);
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(6)), nullptr);
    EXPECT_EQ(SizeofResource(module, info), 0u);
    EXPECT_EQ(LoadResource(module, info), nullptr);
    EXPECT_EQ(LockResource(loaded), nullptr);
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    EXPECT_FALSE(vantrel::res::IconImage(icon, 16, width, height, argb));
    EXPECT_FALSE(DestroyIcon(icon));
    vantrel::UnregisterModule(module); // twice, and with handles that are no module
    vantrel::UnregisterModule(nullptr);
    vantrel::UnregisterModule(reinterpret_cast<HINSTANCE>(icon));
}

TEST(ResLookup, UnregisteringFreesTheModuleSlot) {
    // More images than the module table holds at once, each forgotten after use.
    Bytes image = EmptyImage();
    AddEntry(image, 6, 1, Block({{1, u"A"}}));
    std::string error;
    for (int i = 0; i < 70000; ++i) {
        HINSTANCE module = vantrel::RegisterModule(image.data(), image.size(), error);
        ASSERT_NE(module, nullptr) << i;
        ASSERT_NE(FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(6)), nullptr);
        vantrel::UnregisterModule(module);
    }
}

} // namespace
