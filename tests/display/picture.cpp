// picture.cpp: composing and comparing test pictures.
#include "picture.h"

#include <algorithm>
#include <cstdio>

namespace vantrel::testing {

void Picture::Copy(const Picture& source, int sx, int sy, int w, int h, int dx, int dy,
                   bool exclusiveOr) {
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            int fromX = sx + x, fromY = sy + y, toX = dx + x, toY = dy + y;
            if (fromX < 0 || fromY < 0 || fromX >= source.width || fromY >= source.height ||
                toX < 0 || toY < 0 || toX >= width || toY >= height) {
                continue;
            }
            std::uint32_t p = source.At(fromX, fromY);
            At(toX, toY) = exclusiveOr ? (At(toX, toY) ^ p) & 0x00FFFFFF : p;
        }
    }
}

void Picture::Fill(int left, int top, int right, int bottom, std::uint32_t colour) {
    for (int y = std::max(top, 0); y < std::min(bottom, height); y++) {
        for (int x = std::max(left, 0); x < std::min(right, width); x++) {
            At(x, y) = colour;
        }
    }
}

Picture Picture::Part(int left, int top, int right, int bottom) const {
    Picture part(right - left, bottom - top, 0);
    part.Copy(*this, left, top, right - left, bottom - top, 0, 0);
    return part;
}

std::string DifferenceIn(const Picture& expected, const Picture& actual, int left, int top,
                         int right, int bottom) {
    if (expected.width != actual.width || expected.height != actual.height) {
        char text[96];
        std::snprintf(text, sizeof text, "size %dx%d expected, %dx%d found", expected.width,
                      expected.height, actual.width, actual.height);
        return text;
    }
    long count = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, firstX = 0, firstY = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, expected.height); y++) {
        for (int x = std::max(left, 0); x < std::min(right, expected.width); x++) {
            if (expected.At(x, y) == actual.At(x, y)) {
                continue;
            }
            if (count == 0) {
                firstX = x;
                firstY = y;
            }
            count++;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    if (count == 0) {
        return "";
    }
    char text[200];
    std::snprintf(text, sizeof text,
                  "%ld pixels differ within (%d, %d)-(%d, %d); first at (%d, %d): expected "
                  "%06X, found %06X",
                  count, minX, minY, maxX + 1, maxY + 1, firstX, firstY,
                  expected.At(firstX, firstY), actual.At(firstX, firstY));
    return text;
}

std::string Difference(const Picture& expected, const Picture& actual) {
    return DifferenceIn(expected, actual, 0, 0, expected.width, expected.height);
}

Picture Noise(int width, int height, std::uint32_t seed) {
    Picture noise(width, height, 0);
    std::uint32_t state = seed * 2654435761u + 12345u;
    for (auto& p : noise.pixels) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        p = state & 0x00FFFFFF;
    }
    return noise;
}

} // namespace vantrel::testing
