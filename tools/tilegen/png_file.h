// png_file.h: writes the strip as an indexed PNG, enlarged by whole pixels (libpng).
#pragma once

#include "strip.h"

#include <string>

namespace vantrel::tilegen {

// False, with libpng's reason in `error`, when the file cannot be written.
bool WriteStripPng(const std::string& path, const IndexedStrip& strip, int scale,
                   std::string& error);

} // namespace vantrel::tilegen
