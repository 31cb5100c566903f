// res_image.h: the parser of compiled resource file images (.res): a list of entries, each with
// its type, name, language and bytes. Pure byte work; calls nothing else of the platform.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <vantrel/basics.h>

namespace vantrel::res {

// A resource type or name: a 16-bit ordinal, or a string (as stored, upper case from the compiler).
struct ResId {
    bool isOrdinal = true;
    WORD ordinal = 0;
    std::u16string text;
};

struct ResEntry {
    ResId type;
    ResId name;
    WORD language = 0;
    WORD memoryFlags = 0;
    std::span<const std::uint8_t> data;
};

// Reads every entry of the image, the empty first entry left out. False, with a one-line reason,
// for an image that is not a well-formed 32-bit resource file; nothing is read outside `image`.
bool ParseResImage(std::span<const std::uint8_t> image, std::vector<ResEntry>& entries,
                   std::string& error);

// Little-endian reads; the caller has checked the bounds.
inline WORD ReadWord(std::span<const std::uint8_t> b, std::size_t at) {
    return ReadLe16(b.data() + at);
}
inline DWORD ReadDword(std::span<const std::uint8_t> b, std::size_t at) {
    return ReadLe32(b.data() + at);
}

} // namespace vantrel::res
