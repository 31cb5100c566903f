// gdi_bench.cpp: the copies a frame is made of (a 30 x 30 gem, its inversion, the whole
// 240 x 270 present), each beside memcpy of the same bytes, and one level label.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "hosts/native/native_parts.h"

namespace {

// The back buffer and the tile strip as the game makes them.
struct Surfaces {
    HDC back = CreateCompatibleDC(nullptr);
    HDC strip = CreateCompatibleDC(nullptr);
    HDC other = CreateCompatibleDC(nullptr);
    HBITMAP backBitmap = CreateCompatibleBitmap(back, 240, 270);
    HBITMAP stripBitmap = CreateCompatibleBitmap(strip, 300, 60);
    HBITMAP otherBitmap = CreateCompatibleBitmap(other, 240, 270);
    Surfaces() {
        vantrel::SetGlyphSource(&vantrel::NativeGlyphs());
        SelectObject(back, backBitmap);
        SelectObject(strip, stripBitmap);
        SelectObject(other, otherBitmap);
        BitBlt(strip, 0, 0, 300, 60, nullptr, 0, 0, WHITENESS);
    }
};

Surfaces& S() {
    static Surfaces s;
    return s;
}

// One gem square to one cell; the same rows BM_MemcpyRows30 moves.
void BM_Blit30Copy(benchmark::State& state) {
    Surfaces& s = S();
    for (auto _ : state) {
        BitBlt(s.back, 60, 0, 30, 30, s.strip, 90, 0, SRCCOPY);
    }
    benchmark::ClobberMemory();
}
BENCHMARK(BM_Blit30Copy);

void BM_Blit30Invert(benchmark::State& state) {
    Surfaces& s = S();
    for (auto _ : state) {
        BitBlt(s.back, 60, 0, 30, 30, s.strip, 0, 0, SRCINVERT);
    }
    benchmark::ClobberMemory();
}
BENCHMARK(BM_Blit30Invert);

void BM_BlitWholeCopy(benchmark::State& state) {
    Surfaces& s = S();
    for (auto _ : state) {
        BitBlt(s.other, 0, 0, 240, 270, s.back, 0, 0, SRCCOPY);
    }
    benchmark::ClobberMemory();
}
BENCHMARK(BM_BlitWholeCopy);

// memcpy of the bytes each blit moves, in one piece.
void BM_Memcpy(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint32_t> a(bytes / 4 + 16, 1), b(bytes / 4 + 16, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy)->Arg(30 * 30 * 4)->Arg(240 * 270 * 4);

// memcpy of the same 30 rows of 30 pixels, between surfaces of the game's widths.
void BM_MemcpyRows30(benchmark::State& state) {
    std::vector<std::uint32_t> strip(300 * 60, 1), back(240 * 270, 2);
    for (auto _ : state) {
        for (int r = 0; r < 30; ++r) {
            std::memcpy(back.data() + r * 240 + 60, strip.data() + r * 300 + 90, 30 * 4);
        }
        benchmark::DoNotOptimize(back.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyRows30);

void BM_DrawTextLevel(benchmark::State& state) {
    Surfaces& s = S();
    RECT box;
    SetRect(&box, 0, 255, 30, 270);
    DrawTextW(s.back, u"LV20", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE); // warm cache
    for (auto _ : state) {
        DrawTextW(s.back, u"LV20", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    benchmark::ClobberMemory();
}
BENCHMARK(BM_DrawTextLevel);

} // namespace

namespace {
// A plain exclusive-or of the same 30 rows, for a floor under BM_Blit30Invert.
void BM_XorRows30(benchmark::State& state) {
    std::vector<std::uint32_t> strip(300 * 60, 1), back(240 * 270, 2);
    for (auto _ : state) {
        for (int r = 0; r < 30; ++r) {
            std::uint32_t* d = back.data() + r * 240 + 60;
            const std::uint32_t* s = strip.data() + r * 300;
            for (int i = 0; i < 30; ++i) {
                d[i] ^= s[i];
            }
        }
        benchmark::DoNotOptimize(back.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_XorRows30);
} // namespace
