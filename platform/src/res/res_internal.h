// res_internal.h: what the resource reader offers the rest of the platform (windows, dialogs,
// the shell's menu bar, hosts). Game code reads resources through windows.h alone.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vantrel::res {

// The raw bytes of a resource, by numeric type and id, in the module; empty when absent.
std::span<const std::uint8_t> FindBytes(HINSTANCE module, WORD type, WORD id);

// The bytes from `at` to the end of the resource of any module that holds it; empty when no
// resource does. Called by DialogBoxIndirectParamW to bound a template it is handed.
std::span<const std::uint8_t> ResourceBytesFrom(const void* at);

// One accelerator entry as stored (flags, key, command).
struct Accel {
    WORD flags;
    WORD key;
    WORD command;
};
// The entries of a table made by LoadAcceleratorsW; false for a handle that is no table.
bool AccelEntries(HACCEL table, std::vector<Accel>& entries);

// The best image of an icon made by LoadIconW for a wanted size: pixels as 0xAARRGGBB with
// alpha 0 where the mask leaves the background showing, 255 elsewhere.
bool IconImage(HICON icon, int wantedSize, int& width, int& height,
               std::vector<std::uint32_t>& argb);

} // namespace vantrel::res
