// png_file.h: writes the strip enlarged by whole pixels, and the launcher icons (libpng).
#pragma once

#include "launcher_icon.h"
#include "strip.h"

#include <string>

namespace vantrel::tilegen {

// False, with libpng's reason in `error`, when the file cannot be written.
bool WriteStripPng(const std::string& path, const IndexedStrip& strip, int scale,
                   std::string& error);
// An RGBA PNG of the picture, as it stands.
bool WriteArgbPng(const std::string& path, const ArgbPicture& picture, std::string& error);

} // namespace vantrel::tilegen
