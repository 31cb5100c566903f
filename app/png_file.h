// png_file.h: writing 0x00RRGGBB pixels as an RGB PNG file (libpng, loaded when first
// needed), for --png and --frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

// Writes the top-left `width` x `height` of a picture `stride` pixels wide (rows beyond the
// source are white), as a new file renamed over `path` when whole (see OutputFile). False, with
// a one-line reason, when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int stride,
              int sourceHeight, int width, int height, std::string& error);
// The same for `name` in the open folder `folderFd`, named `shownAs` in messages (--frames).
bool WritePngIn(int folderFd, const std::string& name, const std::string& shownAs,
                const std::vector<std::uint32_t>& pixels, int stride, int sourceHeight, int width,
                int height, std::string& error);

} // namespace vantrel
