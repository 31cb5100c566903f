// rounds.h: figures timed as ratios to a floor measured in the same run. Every round times each
// figure and each floor once, in an order that turns by one every round (so no figure always
// follows the same one), and a figure's ratio is taken against the floor of its own round; the
// report gives the median and the range of the ratios over all rounds. Header-only, for the
// benchmark programs under bench/.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace vantrel::bench {

struct Figure {
    std::string name;
    std::function<void()> once; // one frame, one copy: what is timed
    std::string floor;          // the figure its ratio is taken to; empty for a floor itself
};

struct Result {
    std::string name;
    std::string floor;
    double medianNs = 0;
    double medianRatio = 0;
    double lowRatio = 0;
    double highRatio = 0;
};

inline double Median(std::vector<double> v) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Times `batch` calls of every figure per round for `rounds` rounds; ns per call.
inline std::vector<Result> RunRounds(const std::vector<Figure>& figures, int rounds, int batch) {
    using Clock = std::chrono::steady_clock;
    const std::size_t n = figures.size();
    std::vector<std::vector<double>> ns(n, std::vector<double>(static_cast<std::size_t>(rounds)));
    for (const Figure& f : figures) { // warm caches and lazy state before the first round
        for (int i = 0; i < batch; ++i) {
            f.once();
        }
    }
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = (k + static_cast<std::size_t>(round)) % n;
            const auto start = Clock::now();
            for (int b = 0; b < batch; ++b) {
                figures[i].once();
            }
            const std::chrono::duration<double, std::nano> took = Clock::now() - start;
            ns[i][static_cast<std::size_t>(round)] = took.count() / batch;
        }
    }
    auto indexOf = [&](const std::string& name) {
        for (std::size_t i = 0; i < n; ++i) {
            if (figures[i].name == name) {
                return i;
            }
        }
        return n;
    };
    std::vector<Result> out;
    for (std::size_t i = 0; i < n; ++i) {
        Result r{figures[i].name, figures[i].floor, Median(ns[i]), 1, 1, 1};
        const std::size_t f = indexOf(figures[i].floor);
        if (f < n) {
            std::vector<double> ratios;
            for (int round = 0; round < rounds; ++round) {
                const auto j = static_cast<std::size_t>(round);
                ratios.push_back(ns[i][j] / ns[f][j]);
            }
            r.medianRatio = Median(ratios);
            r.lowRatio = *std::min_element(ratios.begin(), ratios.end());
            r.highRatio = *std::max_element(ratios.begin(), ratios.end());
        }
        out.push_back(r);
    }
    return out;
}

inline void Print(const std::vector<Result>& results, int rounds) {
    std::printf("%-28s %10s  %-24s %s\n", "figure", "median ns", "ratio: median [range]", "floor");
    for (const Result& r : results) {
        if (r.floor.empty()) {
            std::printf("%-28s %10.0f  %-24s %s\n", r.name.c_str(), r.medianNs, "(floor)", "");
            continue;
        }
        char ratio[64];
        std::snprintf(ratio, sizeof ratio, "%.2fx [%.2f-%.2f]", r.medianRatio, r.lowRatio,
                      r.highRatio);
        std::printf("%-28s %10.0f  %-24s %s\n", r.name.c_str(), r.medianNs, ratio, r.floor.c_str());
    }
    std::printf("(%d rounds, interleaved; each ratio against its floor in the same round)\n",
                rounds);
}

} // namespace vantrel::bench
