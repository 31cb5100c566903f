// res_image_test.cpp: the parser of compiled resource images: well-formed images read back entry
// by entry, and a table of malformed images refused with a reason instead of a crash.
#include "res/res_image.h"
#include "res_builder.h"

#include <gtest/gtest.h>

#include <vantrel/resources.h>

using namespace restest;
using vantrel::res::ParseResImage;
using vantrel::res::ResEntry;

namespace {

TEST(ResImage, ReadsOrdinalAndStringEntriesAcrossPadding) {
    Bytes image = EmptyImage();
    AddEntry(image, 10, 7, {1, 2, 3}); // three bytes: the next entry starts after one pad byte
    AddEntry(image, u"MYTYPE", u"ABC", {9, 8, 7, 6, 5}, 0x0409);
    image.erase(image.end() - 3, image.end()); // the last entry's padding may be left off
    std::vector<ResEntry> entries;
    std::string error;
    ASSERT_TRUE(ParseResImage(image, entries, error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].type.isOrdinal);
    EXPECT_EQ(entries[0].type.ordinal, 10);
    EXPECT_EQ(entries[0].name.ordinal, 7);
    EXPECT_EQ(entries[0].language, 0x0412);
    EXPECT_EQ(Bytes(entries[0].data.begin(), entries[0].data.end()), (Bytes{1, 2, 3}));
    EXPECT_FALSE(entries[1].type.isOrdinal);
    EXPECT_EQ(entries[1].type.text, u"MYTYPE");
    EXPECT_EQ(entries[1].name.text, u"ABC");
    EXPECT_EQ(entries[1].language, 0x0409);
    EXPECT_EQ(Bytes(entries[1].data.begin(), entries[1].data.end()), (Bytes{9, 8, 7, 6, 5}));
}

TEST(ResImage, ImageWithOnlyTheEmptyEntryHasNoResources) {
    std::vector<ResEntry> entries;
    std::string error;
    EXPECT_TRUE(ParseResImage(EmptyImage(), entries, error)) << error;
    EXPECT_TRUE(entries.empty());
}

struct Malformed {
    const char* name;
    Bytes image;
    const char* reason; // a part of the expected message
};

Bytes WithSecond(std::uint32_t dataSize, std::uint32_t headerSize, const Bytes& rest) {
    Bytes b = EmptyImage();
    Put32(b, dataSize);
    Put32(b, headerSize);
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

Bytes Tail() {
    Bytes b;
    Put16(b, 0xFFFF);
    Put16(b, 10);
    Put16(b, 0xFFFF);
    Put16(b, 1);
    b.resize(b.size() + 16, 0);
    return b;
}

Bytes LongTypeName(int chars) {
    Bytes b;
    for (int i = 0; i < chars; ++i) {
        Put16(b, 'A');
    }
    Put16(b, 0);
    Put16(b, 0xFFFF);
    Put16(b, 1);
    return b;
}

std::vector<Malformed> MalformedImages() {
    Bytes noEmpty;
    AddEntry(noEmpty, 10, 1, {1, 2, 3, 4});
    Bytes dataPastEnd = WithSecond(5, 32, Tail());
    dataPastEnd.resize(dataPastEnd.size() + 4, 0);
    Bytes unterminated = WithSecond(0, 32, Bytes(24, 'A'));
    Bytes tooShort = WithSecond(0, 32, LongTypeName(7));
    tooShort.resize(tooShort.size() + 8, 0);
    Bytes trailing = EmptyImage();
    trailing.resize(trailing.size() + 5, 0);
    return {
        {"empty", {}, "empty"},
        {"shorter than a header", {0, 0, 0, 0, 32, 0, 0}, "truncated"},
        {"no empty first entry", noEmpty, "empty first entry"},
        {"header size below the fixed fields", WithSecond(0, 16, Tail()), "too small"},
        {"header past the end", WithSecond(0, 64, Tail()), "header runs past"},
        {"data past the end", dataPastEnd, "data runs past"},
        {"data size that wraps", WithSecond(0xFFFFFFF8, 32, Tail()), "data runs past"},
        {"both sizes at the maximum", WithSecond(0xFFFFFFFF, 0xFFFFFFFF, Tail()), "past the end"},
        {"type name without terminator", unterminated, "runs past its header"},
        {"fields cut off by a long name", tooShort, "too short"},
        {"trailing bytes after an entry", trailing, "truncated"},
    };
}

TEST(ResImage, MalformedImagesAreRefusedWithAReason) {
    for (const Malformed& m : MalformedImages()) {
        std::vector<ResEntry> entries;
        std::string error;
        EXPECT_FALSE(ParseResImage(m.image, entries, error)) << m.name;
        EXPECT_NE(error.find(m.reason), std::string::npos) << m.name << ": " << error;
        std::string registerError;
        EXPECT_EQ(vantrel::RegisterModule(m.image.data(), m.image.size(), registerError), nullptr)
            << m.name;
        EXPECT_EQ(registerError, error) << m.name;
    }
}

TEST(ResImage, EveryPrefixOfAnImageIsReadOrRefusedSafely) {
    Bytes image = EmptyImage();
    AddEntry(image, 6, 1, Bytes(37, 0x11));
    AddEntry(image, u"T", u"NAME", Bytes(5, 0x22));
    AddEntry(image, 2, 105, Bytes(64, 0x33));
    for (std::size_t n = 0; n <= image.size(); ++n) {
        // A copy of exactly n bytes, so any read past them is a read past the allocation.
        Bytes prefix(image.begin(), image.begin() + static_cast<long>(n));
        std::vector<ResEntry> entries;
        std::string error;
        bool ok = ParseResImage(prefix, entries, error);
        for (const ResEntry& e : entries) {
            EXPECT_GE(e.data.data(), prefix.data());
            EXPECT_LE(e.data.data() + e.data.size(), prefix.data() + prefix.size());
        }
        EXPECT_TRUE(ok || !error.empty()) << n;
    }
}

TEST(ResImage, RegisterModuleRefusesNoData) {
    std::string error;
    EXPECT_EQ(vantrel::RegisterModule(nullptr, 32, error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
