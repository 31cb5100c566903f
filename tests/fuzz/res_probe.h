// res_probe.h: every resource call of the platform made on one module, as the program and the
// window system make them, each result read to its last byte so the sanitizers see any overrun.
// Shared by the resource fuzz targets.
#pragma once

#include <windows.h>

namespace vantrel::fuzz {

// Finds, loads and reads the program's resource ids and a few others: raw resources, strings,
// bitmaps, icons and accelerator tables. Leaves no drawing object behind.
void ProbeModule(HINSTANCE module);

} // namespace vantrel::fuzz
