// drawcheck_surface.h: the two things the drawing check does differently over our platform
// (drawcheck_ours.cpp) and over the system's (drawcheck_system.cpp).
#pragma once

#include <windows.h>

#include <vector>

#include <vantrel/basics.h>

namespace drawcheck {

inline constexpr int kWidth = vantrel::kPictureWidth;
inline constexpr int kHeight = vantrel::kPictureHeight;

// The module holding the program's resources, with whatever the platform needs to draw; false,
// told on stderr, when it cannot be had.
bool StartModule(HINSTANCE& instance);

// The back buffer's pixels as RGB, top-left kWidth x kHeight.
bool ReadBackBuffer(std::vector<unsigned char>& rgb);

} // namespace drawcheck
