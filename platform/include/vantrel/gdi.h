// gdi.h: views into the drawing layer for tests, tools and the runner.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel {

// Drawing objects made and not yet deleted (contexts, bitmaps, pens, brushes); stock objects
// are not counted.
std::size_t LiveGdiObjects();

// The pixels (0x00RRGGBB) of the bitmap selected into a memory context; false when none.
bool ReadDcPixels(HDC dc, int& width, int& height, std::vector<std::uint32_t>& pixels);

} // namespace vantrel
