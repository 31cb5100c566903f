// res_accel.cpp: LoadAcceleratorsW and the entries of a loaded table, for the window system's
// TranslateAcceleratorW. Calls the module lookup.
#include "res/res_internal.h"
#include "res/res_registry.h"

#include <memory>

namespace vantrel::res {
namespace {

constexpr WORD kAccelType = 9; // RT_ACCELERATOR
constexpr std::size_t kEntrySize = 8;
constexpr WORD kLastEntry = 0x80;

// Flags, key, command and a padding word to an entry; the last entry's flags carry 0x80.
bool ReadTable(std::span<const std::uint8_t> data, AccelTable& table) {
    if (data.empty() || data.size() % kEntrySize != 0) {
        return false;
    }
    for (std::size_t at = 0; at < data.size(); at += kEntrySize) {
        const Accel entry{ReadWord(data, at), ReadWord(data, at + 2), ReadWord(data, at + 4)};
        table.entries.push_back(entry);
        if (entry.flags & kLastEntry) {
            return true;
        }
    }
    return false; // no entry ends the table
}

} // namespace

// Called by TranslateAcceleratorW for the keys of a table.
bool AccelEntries(HACCEL table, std::vector<Accel>& entries) {
    const AccelTable* found = TheRegistry().accels.Find(HandleValue(table));
    if (found == nullptr) {
        return false;
    }
    entries = found->entries;
    return true;
}

} // namespace vantrel::res

using namespace vantrel;
using namespace vantrel::res;

extern "C" {

HACCEL WINAPI LoadAcceleratorsW(HINSTANCE hInstance, LPCWSTR lpTableName) {
    long index = -1;
    Module* module = FindNamedEntry(hInstance, lpTableName, kAccelType, index);
    if (module == nullptr) {
        return nullptr;
    }
    // Loading a table again gives the same handle; it lives as long as the module.
    auto shared = module->sharedAccels.find(static_cast<std::size_t>(index));
    if (shared != module->sharedAccels.end()) {
        return MakeHandle<HACCEL>(shared->second);
    }
    auto table = std::make_unique<AccelTable>();
    if (!ReadTable(module->entries[static_cast<std::size_t>(index)].data, *table)) {
        return nullptr;
    }
    std::uintptr_t handle = TheRegistry().accels.Add(std::move(table));
    if (handle == 0) {
        return nullptr;
    }
    module->sharedAccels[static_cast<std::size_t>(index)] = handle;
    return MakeHandle<HACCEL>(handle);
}

} // extern "C"
