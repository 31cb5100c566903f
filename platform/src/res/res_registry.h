// res_registry.h: the live modules and the resource objects made from them (found resources,
// icons, accelerator tables), shared by the files of the resource reader. Calls handles.h only.
#pragma once

#include "handles.h"
#include "res/res_image.h"
#include "res/res_internal.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <unordered_set>
#include <vector>

namespace vantrel::res {

struct Module {
    std::span<const std::uint8_t> image;
    std::vector<ResEntry> entries;
    // The HRSRC of each entry, made the first time the entry is found.
    std::vector<std::uintptr_t> infoHandles;
    // Icons and accelerator tables are shared per entry, as the system shares them: loading one
    // again gives the same handle while it lives.
    std::map<std::size_t, std::uintptr_t> sharedIcons;
    std::map<std::size_t, std::uintptr_t> sharedAccels;
};

struct ResourceInfo {
    std::uintptr_t module;
    std::size_t entry;
};

struct IconBitmap {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::vector<std::uint32_t> argb;
};
struct Icon {
    std::vector<IconBitmap> images;
};

struct AccelTable {
    std::vector<Accel> entries;
};

struct Registry {
    HandleTable<Module> modules{HandleKind::Instance};
    HandleTable<ResourceInfo> infos{HandleKind::Resource};
    HandleTable<Icon> icons{HandleKind::Icon};
    HandleTable<AccelTable> accels{HandleKind::Accel};
    // The data pointers LoadResource has handed out, so LockResource can refuse any other.
    std::unordered_set<const void*> loaded;
};

Registry& TheRegistry();

// A type or name given as MAKEINTRESOURCEW(n), "#n" or a string; false for one that names
// nothing (ordinal 0, or a string without a terminator in the first 256 characters).
bool ResIdFromArgument(LPCWSTR argument, ResId& id);

// The index of the first entry of that type and name, or -1.
long FindEntry(const Module& module, const ResId& type, const ResId& name);
long FindEntry(const Module& module, WORD type, WORD name);

// The module a handle names, or null.
Module* FindModule(HINSTANCE instance);

// What every loader looks up first: the module, and the index of its first entry of the given
// type under the name a caller passed (MAKEINTRESOURCEW(n), "#n" or a string). Null, with index
// -1, when the module, the name or the entry is not there.
Module* FindNamedEntry(HINSTANCE instance, LPCWSTR name, WORD type, long& index);

} // namespace vantrel::res
