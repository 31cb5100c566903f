// frame_memcpy.cpp: the floor of the whole program's figure: a cache-hot memcpy of one 240 x 270
// frame of 32-bit pixels (the same two buffers every time), timed in batches; prints the median
// nanoseconds a copy over the batches. bench/ratios.sh runs it between runs of the program, on
// the same processor, so each round's ratio is taken against a floor measured beside it.
//   frame_memcpy [COPIES]   default 20000 copies, in batches of 200
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rounds.h"

int main(int argc, char** argv) {
    const int copies = argc > 1 ? std::max(200, std::atoi(argv[1])) : 20000;
    constexpr int kBatch = 200;
    std::vector<std::uint32_t> from(240 * 270, 0x123456);
    std::vector<std::uint32_t> to(240 * 270);
    std::vector<double> ns;
    using Clock = std::chrono::steady_clock;
    for (int done = -kBatch; done < copies; done += kBatch) { // one batch untimed, to warm up
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            std::memcpy(to.data(), from.data(), to.size() * sizeof(std::uint32_t));
            asm volatile("" : : "r"(to.data()) : "memory");
        }
        const std::chrono::duration<double, std::nano> took = Clock::now() - start;
        if (done >= 0) {
            ns.push_back(took.count() / kBatch);
        }
    }
    std::printf("%.1f\n", vantrel::bench::Median(ns));
    return 0;
}
