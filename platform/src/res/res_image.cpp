// res_image.cpp: parses the entries of a compiled resource file (RESOURCEHEADER records, each
// DWORD-aligned), with every length checked against the image. Calls nothing else.
#include "res/res_image.h"

#include <cstdio>

namespace vantrel::res {
namespace {

// The fixed part after the type and name: DataVersion, MemoryFlags, LanguageId, Version,
// Characteristics.
constexpr std::size_t kHeaderTail = 16;
constexpr std::size_t kMinHeader = 8 + 4 + 4 + kHeaderTail;

std::string At(const char* what, std::size_t offset) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s (entry at offset %zu)", what, offset);
    return buffer;
}

// Reads a type or name field at `pos` within `header`, moving `pos` past it.
bool ReadId(std::span<const std::uint8_t> header, std::size_t& pos, ResId& id) {
    if (header.size() - pos < 2) {
        return false;
    }
    WORD first = ReadWord(header, pos);
    if (first == 0xFFFF) {
        if (header.size() - pos < 4) {
            return false;
        }
        id.isOrdinal = true;
        id.ordinal = ReadWord(header, pos + 2);
        pos += 4;
        return true;
    }
    id.isOrdinal = false;
    id.text.clear();
    for (;;) {
        if (header.size() - pos < 2) {
            return false; // no terminating zero inside the header
        }
        WORD c = ReadWord(header, pos);
        pos += 2;
        if (c == 0) {
            return true;
        }
        id.text.push_back(static_cast<char16_t>(c));
    }
}

} // namespace

bool ParseResImage(std::span<const std::uint8_t> image, std::vector<ResEntry>& entries,
                   std::string& error) {
    entries.clear();
    if (image.empty()) {
        error = "empty resource image";
        return false;
    }
    std::size_t pos = 0;
    bool first = true;
    while (pos < image.size()) {
        const std::size_t left = image.size() - pos;
        if (left < 8) {
            error = At("truncated entry header", pos);
            return false;
        }
        const DWORD dataSize = ReadDword(image, pos);
        const DWORD headerSize = ReadDword(image, pos + 4);
        if (headerSize < kMinHeader) {
            error = At("entry header size too small", pos);
            return false;
        }
        if (headerSize > left) {
            error = At("entry header runs past the end", pos);
            return false;
        }
        if (dataSize > left - headerSize) {
            error = At("entry data runs past the end", pos);
            return false;
        }
        std::span<const std::uint8_t> header = image.subspan(pos, headerSize);
        ResEntry entry;
        std::size_t p = 8;
        if (!ReadId(header, p, entry.type) || !ReadId(header, p, entry.name)) {
            error = At("entry type or name runs past its header", pos);
            return false;
        }
        p = (p + 3) & ~static_cast<std::size_t>(3);
        if (p > header.size() || header.size() - p < kHeaderTail) {
            error = At("entry header too short for its fields", pos);
            return false;
        }
        entry.memoryFlags = ReadWord(header, p + 4);
        entry.language = ReadWord(header, p + 6);
        entry.data = image.subspan(pos + headerSize, dataSize);

        const bool empty = dataSize == 0 && entry.type.isOrdinal && entry.type.ordinal == 0 &&
                           entry.name.isOrdinal && entry.name.ordinal == 0;
        if (first && !empty) {
            error = "not a 32-bit resource file: the empty first entry is missing";
            return false;
        }
        if (!empty) {
            entries.push_back(std::move(entry));
        }
        first = false;
        // Entries start on DWORD boundaries; the last one's padding may be left off.
        std::size_t next = pos + headerSize + dataSize;
        next = (next + 3) & ~static_cast<std::size_t>(3);
        pos = next < image.size() ? next : image.size();
    }
    return true;
}

} // namespace vantrel::res
