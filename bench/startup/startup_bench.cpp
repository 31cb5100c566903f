// startup_bench.cpp: start-up to the first picture, headless, in the process: from the call of
// AppMain over the program's resources to the moment the window system, the first picture
// presented, first asks the host for input. The teardown after it is not timed.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/run_scope.h"
#include "hosts/native/native_parts.h"
#include "shell/main_window.h"

#include <vantrel/host.h>
#include <vantrel/resources.h>
#include <vantrel/window.h>

namespace {

using Clock = std::chrono::steady_clock;

void BM_StartToFirstPicture(benchmark::State& state) {
    HINSTANCE module = vantrel::ProgramModule(); // read once per process, as the program does
    for (auto _ : state) {
        Clock::time_point start;
        Clock::time_point first;
        bool seen = false;
        auto host = vantrel::MakeHeadlessHost([&](vantrel::HostEvent&) {
            if (!seen) {
                first = Clock::now();
                seen = true;
            }
            return false;
        });
        vantrel::RunSetup setup;
        setup.host = host.get();
        setup.glyphs = &vantrel::NativeGlyphs();
        setup.rendezvous = &vantrel::SocketRendezvous();
        setup.freshWindowSystem = true;
        vantrel::RunScope scope(setup);
        start = Clock::now();
        benchmark::DoNotOptimize(AppMain(module, nullptr, nullptr, SW_SHOW));
        state.SetIterationTime(std::chrono::duration<double>(first - start).count());
    }
}
BENCHMARK(BM_StartToFirstPicture)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
