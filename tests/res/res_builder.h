// res_builder.h: writes small resource file images and bitmaps for the tests, byte by byte in
// the compiled layout, so each test can show one fault. Test code only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace restest {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void Pad4(Bytes& b) {
    while (b.size() % 4 != 0) {
        b.push_back(0);
    }
}

// A type or name: an ordinal, or a string when `text` is not empty.
struct Id {
    std::uint16_t ordinal = 0;
    std::u16string text;
    Id(int n) : ordinal(static_cast<std::uint16_t>(n)) {}
    Id(const char16_t* s) : text(s) {}
};

inline void PutId(Bytes& b, const Id& id) {
    if (id.text.empty()) {
        Put16(b, 0xFFFF);
        Put16(b, id.ordinal);
    } else {
        for (char16_t c : id.text) {
            Put16(b, c);
        }
        Put16(b, 0);
    }
}

inline void AddEntry(Bytes& b, const Id& type, const Id& name, const Bytes& data,
                     std::uint16_t language = 0x0412) {
    Bytes header;
    PutId(header, type);
    PutId(header, name);
    Pad4(header);
    Put32(header, 0);      // data version
    Put16(header, 0x1030); // memory flags
    Put16(header, language);
    Put32(header, 0); // version
    Put32(header, 0); // characteristics
    Put32(b, static_cast<std::uint32_t>(data.size()));
    Put32(b, static_cast<std::uint32_t>(header.size() + 8));
    b.insert(b.end(), header.begin(), header.end());
    b.insert(b.end(), data.begin(), data.end());
    Pad4(b);
}

// An image holding only the empty first entry.
inline Bytes EmptyImage() {
    Bytes b;
    AddEntry(b, 0, 0, {}, 0);
    return b;
}

// A packed DIB: BITMAPINFOHEADER, palette (0x00RRGGBB colours), rows exactly as given.
inline Bytes Dib(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
                 const Bytes& rows, std::uint32_t coloursUsed = 0xFFFFFFFF) {
    Bytes b;
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(width));
    Put32(b, static_cast<std::uint32_t>(height));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(bits));
    Put32(b, 0); // BI_RGB
    Put32(b, 0);
    Put32(b, 2834);
    Put32(b, 2834);
    Put32(b, coloursUsed == 0xFFFFFFFF ? static_cast<std::uint32_t>(palette.size()) : coloursUsed);
    Put32(b, 0);
    for (std::uint32_t c : palette) {
        b.push_back(static_cast<std::uint8_t>(c));
        b.push_back(static_cast<std::uint8_t>(c >> 8));
        b.push_back(static_cast<std::uint8_t>(c >> 16));
        b.push_back(0);
    }
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

} // namespace restest
