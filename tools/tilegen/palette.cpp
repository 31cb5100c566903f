// palette.cpp: chooses and orders the 82 hue colours of the strip palette.
// The choice: every chromatic colour the drawing uses, then the remaining web-safe colours ranked
// by chroma (max - min component, largest first), then brightness, then hue order, until 82.
#include "palette.h"

#include <algorithm>
#include <set>

namespace vantrel::tilegen {
namespace {

int Red(std::uint32_t c) {
    return static_cast<int>((c >> 16) & 0xff);
}
int Green(std::uint32_t c) {
    return static_cast<int>((c >> 8) & 0xff);
}
int Blue(std::uint32_t c) {
    return static_cast<int>(c & 0xff);
}

bool IsGrey(std::uint32_t c) {
    return Red(c) == Green(c) && Green(c) == Blue(c);
}

int Chroma(std::uint32_t c) {
    return std::max({Red(c), Green(c), Blue(c)}) - std::min({Red(c), Green(c), Blue(c)});
}

int Brightness(std::uint32_t c) {
    return std::max({Red(c), Green(c), Blue(c)});
}

int Lightness(std::uint32_t c) {
    return std::max({Red(c), Green(c), Blue(c)}) + std::min({Red(c), Green(c), Blue(c)});
}

// Hue order first, lighter before darker within one hue, so each hue's ramp reads light to dark.
bool ComesBefore(std::uint32_t a, std::uint32_t b) {
    double ka = HueOrderKey(a), kb = HueOrderKey(b);
    if (ka != kb)
        return ka > kb;
    if (Lightness(a) != Lightness(b))
        return Lightness(a) > Lightness(b);
    return a > b;
}

} // namespace

bool IsWebSafe(std::uint32_t rgb) {
    if (rgb > 0xffffff)
        return false;
    for (int c : {Red(rgb), Green(rgb), Blue(rgb)})
        if (c % 0x33 != 0)
            return false;
    return true;
}

double HueOrderKey(std::uint32_t rgb) {
    double r = Red(rgb), g = Green(rgb), b = Blue(rgb);
    double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
    if (d == 0)
        return 0;
    double h;
    if (hi == r)
        h = 60 * ((g - b) / d);
    else if (hi == g)
        h = 60 * ((b - r) / d + 2);
    else
        h = 60 * ((r - g) / d + 4);
    if (h < 0)
        h += 360;
    // Crimsons (345 and up) belong with the reds at the end, not with the magentas at the start.
    return h >= 345 ? h - 360 : h;
}

std::optional<Palette> BuildPalette(const std::vector<std::uint32_t>& artColours) {
    std::set<std::uint32_t> chosen;
    for (std::uint32_t c : artColours) {
        if (!IsWebSafe(c) || IsGrey(c))
            return std::nullopt;
        chosen.insert(c);
    }
    if (chosen.size() > kHueColours)
        return std::nullopt;

    std::vector<std::uint32_t> rest;
    for (int r = 0; r <= 0xff; r += 0x33)
        for (int g = 0; g <= 0xff; g += 0x33)
            for (int b = 0; b <= 0xff; b += 0x33) {
                auto c = static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
                if (!IsGrey(c) && !chosen.count(c))
                    rest.push_back(c);
            }
    std::sort(rest.begin(), rest.end(), [](std::uint32_t a, std::uint32_t b) {
        if (Chroma(a) != Chroma(b))
            return Chroma(a) > Chroma(b);
        if (Brightness(a) != Brightness(b))
            return Brightness(a) > Brightness(b);
        return ComesBefore(a, b);
    });
    for (std::size_t i = 0; chosen.size() < kHueColours; ++i)
        chosen.insert(rest[i]);

    std::vector<std::uint32_t> hues(chosen.begin(), chosen.end());
    std::sort(hues.begin(), hues.end(), ComesBefore);

    Palette p{};
    p[0] = kBlack;
    p[1] = kWhite;
    std::copy(hues.begin(), hues.end(), p.begin() + 2);
    std::copy(kGreys.begin(), kGreys.end(), p.begin() + kFirstGrey);
    return p;
}

} // namespace vantrel::tilegen
