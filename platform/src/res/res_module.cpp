// res_module.cpp: modules made from resource images, and the Win32 lookup of raw resources:
// FindResourceW, LoadResource, LockResource, SizeofResource. Calls the image parser.
#include "res/res_internal.h"
#include "res/res_registry.h"

#include <vantrel/resources.h>

#include <memory>

#include <vantrel/basics.h>

namespace vantrel::res {

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

Module* FindModule(HINSTANCE instance) {
    return TheRegistry().modules.Find(HandleValue(instance));
}

bool ResIdFromArgument(LPCWSTR argument, ResId& id) {
    if (IS_INTRESOURCE(argument)) {
        id.isOrdinal = true;
        id.ordinal = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(argument));
        return id.ordinal != 0;
    }
    constexpr std::size_t kMaxName = 256;
    std::u16string text;
    for (std::size_t i = 0;; ++i) {
        if (i == kMaxName) {
            return false;
        }
        if (argument[i] == 0) {
            break;
        }
        // Names are matched regardless of case; the compiler stores them in upper case.
        text.push_back(AsciiUpper(argument[i]));
    }
    if (text.size() > 1 && text[0] == u'#') {
        unsigned long value = 0;
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i] < u'0' || text[i] > u'9') {
                return false;
            }
            value = value * 10 + (text[i] - u'0');
            if (value > 0xFFFF) {
                return false;
            }
        }
        id.isOrdinal = true;
        id.ordinal = static_cast<WORD>(value);
        return value != 0;
    }
    id.isOrdinal = false;
    id.text = std::move(text);
    return !id.text.empty();
}

namespace {

bool SameId(const ResId& stored, const ResId& wanted) {
    if (stored.isOrdinal != wanted.isOrdinal) {
        return false;
    }
    if (stored.isOrdinal) {
        return stored.ordinal == wanted.ordinal;
    }
    if (stored.text.size() != wanted.text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < stored.text.size(); ++i) {
        if (AsciiUpper(stored.text[i]) != wanted.text[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

long FindEntry(const Module& module, const ResId& type, const ResId& name) {
    for (std::size_t i = 0; i < module.entries.size(); ++i) {
        if (SameId(module.entries[i].type, type) && SameId(module.entries[i].name, name)) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

Module* FindNamedEntry(HINSTANCE instance, LPCWSTR name, WORD type, long& index) {
    index = -1;
    Module* module = FindModule(instance);
    ResId id;
    if (module == nullptr || name == nullptr || !ResIdFromArgument(name, id)) {
        return nullptr;
    }
    ResId kind;
    kind.ordinal = type;
    index = FindEntry(*module, kind, id);
    return index < 0 ? nullptr : module;
}

long FindEntry(const Module& module, WORD type, WORD name) {
    ResId t;
    t.ordinal = type;
    ResId n;
    n.ordinal = name;
    return FindEntry(module, t, n);
}

std::span<const std::uint8_t> FindBytes(HINSTANCE instance, WORD type, WORD id) {
    const Module* module = FindModule(instance);
    if (module == nullptr) {
        return {};
    }
    long index = FindEntry(*module, type, id);
    if (index < 0) {
        return {};
    }
    return module->entries[static_cast<std::size_t>(index)].data;
}

std::span<const std::uint8_t> ResourceBytesFrom(const void* at) {
    const auto p = reinterpret_cast<std::uintptr_t>(at);
    std::span<const std::uint8_t> found;
    TheRegistry().modules.ForEach([&](std::uintptr_t, const Module& module) {
        for (const ResEntry& e : module.entries) {
            const auto begin = reinterpret_cast<std::uintptr_t>(e.data.data());
            if (found.empty() && p >= begin && p - begin < e.data.size()) {
                found = e.data.subspan(p - begin);
            }
        }
    });
    return found;
}

} // namespace vantrel::res

namespace vantrel {

HINSTANCE RegisterModule(const void* data, std::size_t size, std::string& error) {
    std::string reason;
    auto module = std::make_unique<res::Module>();
    if (data == nullptr && size != 0) {
        reason = "no resource image";
    } else {
        module->image = {static_cast<const std::uint8_t*>(data), size};
        if (res::ParseResImage(module->image, module->entries, reason)) {
            module->infoHandles.assign(module->entries.size(), 0);
            std::uintptr_t handle = res::TheRegistry().modules.Add(std::move(module));
            if (handle != 0) {
                return MakeHandle<HINSTANCE>(handle);
            }
            reason = "too many modules";
        }
    }
    error = reason;
    return nullptr;
}

void UnregisterModule(HINSTANCE instance) {
    res::Registry& registry = res::TheRegistry();
    res::Module* module = res::FindModule(instance);
    if (module == nullptr) {
        return;
    }
    for (const auto& [entry, handle] : module->sharedIcons) {
        registry.icons.Remove(handle);
    }
    for (const auto& [entry, handle] : module->sharedAccels) {
        registry.accels.Remove(handle);
    }
    for (std::uintptr_t info : module->infoHandles) {
        if (info != 0) {
            registry.infos.Remove(info);
        }
    }
    for (const res::ResEntry& entry : module->entries) {
        registry.loaded.erase(entry.data.data());
    }
    registry.modules.Remove(HandleValue(instance));
}

} // namespace vantrel

using namespace vantrel;
using namespace vantrel::res;

extern "C" {

HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
    Module* module = FindModule(hModule);
    ResId name;
    ResId type;
    if (module == nullptr || lpName == nullptr || lpType == nullptr ||
        !ResIdFromArgument(lpName, name) || !ResIdFromArgument(lpType, type)) {
        return nullptr;
    }
    long index = FindEntry(*module, type, name);
    if (index < 0) {
        return nullptr;
    }
    std::uintptr_t& info = module->infoHandles[static_cast<std::size_t>(index)];
    if (info == 0) {
        info = TheRegistry().infos.Add(std::make_unique<ResourceInfo>(
            ResourceInfo{HandleValue(hModule), static_cast<std::size_t>(index)}));
    }
    return MakeHandle<HRSRC>(info);
}

namespace {

// The entry a found resource names, checked against the module it is said to come from.
const ResEntry* InfoEntry(HMODULE hModule, HRSRC hResInfo) {
    const ResourceInfo* info = TheRegistry().infos.Find(HandleValue(hResInfo));
    if (info == nullptr || info->module != HandleValue(hModule)) {
        return nullptr;
    }
    const Module* module = FindModule(hModule);
    if (module == nullptr || info->entry >= module->entries.size()) {
        return nullptr;
    }
    return &module->entries[info->entry];
}

} // namespace

HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
    const ResEntry* entry = InfoEntry(hModule, hResInfo);
    if (entry == nullptr) {
        return nullptr;
    }
    // The loaded resource is the module's own bytes; nothing is copied.
    const void* data = entry->data.data();
    TheRegistry().loaded.insert(data);
    return const_cast<void*>(data);
}

LPVOID WINAPI LockResource(HGLOBAL hResData) {
    if (hResData == nullptr || TheRegistry().loaded.count(hResData) == 0) {
        return nullptr;
    }
    return hResData;
}

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) {
    const ResEntry* entry = InfoEntry(hModule, hResInfo);
    return entry == nullptr ? 0 : static_cast<DWORD>(entry->data.size());
}

} // extern "C"
