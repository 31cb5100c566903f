// drawcheck_ours.cpp: the drawing check over our platform (the Linux targets): the memory host
// with no input, the native builds' glyphs, the embedded resources, and the back buffer read
// through ReadDcPixels.
#include "drawcheck_surface.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/shell_state.h"
#include "hosts/native/native_parts.h"
#include "vantrel/gdi.h"
#include "vantrel/host.h"
#include "vantrel/resources.h"

namespace drawcheck {

bool StartModule(HINSTANCE& instance) {
    // The headless host with no input: nothing is shown, the back buffer is all that matters.
    // It lives as long as the process, past every window and surface.
    vantrel::Host* host =
        vantrel::MakeHeadlessHost([](vantrel::HostEvent&) { return false; }).release();
    std::string hostError;
    if (!host->Open(hostError)) {
        std::fprintf(stderr, "drawcheck: cannot start the headless host: %s\n", hostError.c_str());
        return false;
    }
    vantrel::SetHost(host);
    vantrel::SetGlyphSource(&vantrel::NativeGlyphs());
    instance = vantrel::ProgramModule();
    return instance != nullptr;
}

bool ReadBackBuffer(std::vector<unsigned char>& rgb) {
    rgb.assign(static_cast<size_t>(kWidth) * kHeight * 3, 0);
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    if (!vantrel::ReadDcPixels(ShellState.backBufferSurface, width, height, pixels) ||
        width < kWidth || height < kHeight) {
        return false;
    }
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            unsigned char* o = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
            o[0] = static_cast<unsigned char>(p >> 16);
            o[1] = static_cast<unsigned char>(p >> 8);
            o[2] = static_cast<unsigned char>(p);
        }
    }
    return true;
}

} // namespace drawcheck
