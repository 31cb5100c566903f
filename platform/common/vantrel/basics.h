// vantrel/basics.h: the sizes and small helpers that every layer shares: the handheld's screen
// and the game's picture, the desktop's scale limits, rectangle arithmetic, little-endian reads,
// ASCII case folding and the mark for code built compact. Standard C++ only, no Win32 types, so
// the platform, the app, the tools, the tests and the Windows build's shell layer all include it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// For platform code that does little work a call (placing a window on the screen, splitting a
// drawing round the parts kept aside): built for size where the compiler can, since the page's
// program is fetched on every visit, and never inlined into its callers.
#if defined(__clang__)
#define VANTREL_COMPACT __attribute__((noinline, minsize))
#else
#define VANTREL_COMPACT __attribute__((noinline))
#endif

namespace vantrel {

// The handheld's screen, which every host shows: a 26-pixel top bar, the game's 270-pixel
// picture and the shell's 26-pixel menu bar.
inline constexpr int kScreenWidth = 240;
inline constexpr int kScreenHeight = 322;
inline constexpr int kBarHeight = 26;
inline constexpr int kPictureWidth = 240;
inline constexpr int kPictureHeight = 270;
static_assert(kScreenHeight == kBarHeight + kPictureHeight + kBarHeight);

// The desktop window's whole scale factor: the most a user may ask for, and the most chosen
// unasked (the largest that fits the display).
inline constexpr int kMaxScale = 8;
inline constexpr int kMaxDefaultScale = 4;
// The longest a presented frame may be held, in milliseconds.
inline constexpr double kMaxFrameMs = 1000;

// Rectangles with left, top, right and bottom (right and bottom exclusive): RECT and its like.
template <class Rect> constexpr bool IsEmpty(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
// The common part; an empty one comes out as all zeros.
template <class Rect> constexpr Rect Intersect(const Rect& a, const Rect& b) {
    Rect r = a;
    r.left = a.left > b.left ? a.left : b.left;
    r.top = a.top > b.top ? a.top : b.top;
    r.right = a.right < b.right ? a.right : b.right;
    r.bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    if (IsEmpty(r)) {
        r.left = r.top = r.right = r.bottom = 0;
    }
    return r;
}
// The smallest rectangle holding both; an empty one adds nothing.
template <class Rect> constexpr Rect Union(const Rect& a, const Rect& b) {
    if (IsEmpty(a)) {
        return b;
    }
    if (IsEmpty(b)) {
        return a;
    }
    Rect r = a;
    r.left = a.left < b.left ? a.left : b.left;
    r.top = a.top < b.top ? a.top : b.top;
    r.right = a.right > b.right ? a.right : b.right;
    r.bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
    return r;
}

// Little-endian reads of 16 and 32 bits; the caller has checked that the bytes are there.
constexpr std::uint16_t ReadLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
constexpr std::uint32_t ReadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// ASCII case folding, for names the system compares without case (class names, resource
// names, key names): only a to z change, whatever the character type.
template <class Char> constexpr Char AsciiUpper(Char c) {
    return (c >= Char('a') && c <= Char('z')) ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}
template <class Char>
constexpr bool EqualsIgnoringAsciiCase(std::basic_string_view<Char> a,
                                       std::basic_string_view<Char> b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace vantrel
