// res_icon.cpp: LoadIconW (a group icon and every image it names), DestroyIcon, and the choice
// of image for a wanted size. Calls the module lookup and the DIB decoder.
#include "res/dib.h"
#include "res/res_internal.h"
#include "res/res_registry.h"

#include <memory>

namespace vantrel::res {
namespace {

constexpr WORD kIconType = 3;       // RT_ICON
constexpr WORD kGroupIconType = 14; // RT_GROUP_ICON
constexpr std::size_t kGroupHeader = 6;
constexpr std::size_t kGroupEntry = 14; // GRPICONDIRENTRY: ends with the image's 16-bit id

// Reads a group and decodes every image it names; false when the group or any image is
// malformed or missing.
bool ReadIcon(const Module& module, std::span<const std::uint8_t> group, Icon& icon) {
    if (group.size() < kGroupHeader || ReadWord(group, 0) != 0 || ReadWord(group, 2) != 1) {
        return false;
    }
    const std::size_t count = ReadWord(group, 4);
    if (count == 0 || count > (group.size() - kGroupHeader) / kGroupEntry) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kGroupHeader + i * kGroupEntry;
        const WORD id = ReadWord(group, at + 12);
        long index = FindEntry(module, kIconType, id);
        if (index < 0) {
            return false;
        }
        DibPixels image;
        std::string error;
        if (!DecodeIconDib(module.entries[static_cast<std::size_t>(index)].data, image, error)) {
            return false;
        }
        icon.images.push_back({image.width, image.height, image.bitCount, std::move(image.pixels)});
    }
    return true;
}

} // namespace

// Called by the window system and the dialogs when they draw an icon of a given size.
bool IconImage(HICON icon, int wantedSize, int& width, int& height,
               std::vector<std::uint32_t>& argb) {
    const Icon* found = TheRegistry().icons.Find(HandleValue(icon));
    if (found == nullptr || found->images.empty()) {
        return false;
    }
    // The exact size with the most colours; else the smallest larger; else the largest.
    const IconBitmap* best = nullptr;
    auto side = [](const IconBitmap& b) { return b.width > b.height ? b.width : b.height; };
    for (const IconBitmap& b : found->images) {
        if (best == nullptr) {
            best = &b;
            continue;
        }
        const int s = side(b);
        const int bs = side(*best);
        const bool exact = s == wantedSize;
        const bool bestExact = bs == wantedSize;
        bool better = false;
        if (exact != bestExact) {
            better = exact;
        } else if (exact) {
            better = b.bitCount > best->bitCount;
        } else if ((s > wantedSize) != (bs > wantedSize)) {
            better = s > wantedSize;
        } else if (s > wantedSize) {
            better = s < bs;
        } else {
            better = s > bs;
        }
        if (better) {
            best = &b;
        }
    }
    width = best->width;
    height = best->height;
    argb = best->argb;
    return true;
}

} // namespace vantrel::res

using namespace vantrel;
using namespace vantrel::res;

extern "C" {

HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
    long index = -1;
    Module* module = FindNamedEntry(hInstance, lpIconName, kGroupIconType, index);
    if (module == nullptr) {
        return nullptr;
    }
    Registry& registry = TheRegistry();
    auto shared = module->sharedIcons.find(static_cast<std::size_t>(index));
    if (shared != module->sharedIcons.end() && registry.icons.Find(shared->second) != nullptr) {
        return MakeHandle<HICON>(shared->second);
    }
    auto icon = std::make_unique<Icon>();
    if (!ReadIcon(*module, module->entries[static_cast<std::size_t>(index)].data, *icon)) {
        return nullptr;
    }
    std::uintptr_t handle = registry.icons.Add(std::move(icon));
    if (handle == 0) {
        return nullptr;
    }
    module->sharedIcons[static_cast<std::size_t>(index)] = handle;
    return MakeHandle<HICON>(handle);
}

BOOL WINAPI DestroyIcon(HICON hIcon) {
    return TheRegistry().icons.Remove(HandleValue(hIcon)) ? TRUE : FALSE;
}

} // extern "C"
