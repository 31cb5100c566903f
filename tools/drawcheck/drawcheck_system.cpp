// drawcheck_system.cpp: the drawing check over the system's own Win32 (the Windows target): the
// program's own module, and the back buffer read with GetDIBits.
#include "drawcheck_surface.h"

#include "game/shell_state.h"

namespace drawcheck {

bool StartModule(HINSTANCE& instance) {
    instance = GetModuleHandleW(nullptr);
    return true;
}

bool ReadBackBuffer(std::vector<unsigned char>& rgb) {
    rgb.assign(static_cast<size_t>(kWidth) * kHeight * 3, 0);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<unsigned int> pixels(static_cast<size_t>(kWidth) * kHeight);
    SelectObject(ShellState.backBufferSurface, ShellState.backBufferReplaced);
    int rows = GetDIBits(ShellState.backBufferSurface, ShellState.backBufferBitmap, 0, kHeight,
                         pixels.data(), &info, DIB_RGB_COLORS);
    SelectObject(ShellState.backBufferSurface, ShellState.backBufferBitmap);
    if (rows != kHeight) {
        return false;
    }
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgb[i * 3 + 0] = static_cast<unsigned char>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i]);
    }
    return true;
}

} // namespace drawcheck
