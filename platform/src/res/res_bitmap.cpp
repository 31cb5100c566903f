// res_bitmap.cpp: LoadBitmapW: a bitmap resource decoded and made into a bitmap of the drawing
// layer. Calls the module lookup, the DIB decoder and gdi::CreateBitmapFromPixels.
#include "gdi/gdi_internal.h"
#include "res/dib.h"
#include "res/res_registry.h"

using namespace vantrel;
using namespace vantrel::res;

extern "C" {

HBITMAP WINAPI LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
    long index = -1;
    const Module* module = FindNamedEntry(hInstance, lpBitmapName, 2 /* RT_BITMAP */, index);
    if (module == nullptr) {
        return nullptr;
    }
    DibPixels picture;
    std::string error;
    if (!DecodeDib(module->entries[static_cast<std::size_t>(index)].data, picture, error)) {
        return nullptr;
    }
    return gdi::CreateBitmapFromPixels(picture.width, picture.height, picture.pixels.data());
}

} // extern "C"
