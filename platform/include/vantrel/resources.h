// resources.h: how the program's entry and tests hand the compiled resources (.res) to the
// platform, which then serves FindResourceW, LoadStringW, LoadBitmapW and friends from them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantrel {

// Reads a compiled resource file image and makes it a module. The bytes must outlive the module.
// Null, with a one-line reason in `error`, when the image is malformed.
HINSTANCE RegisterModule(const void* data, std::size_t size, std::string& error);

// Forgets a module made by RegisterModule, with the found resources, icons and accelerator
// tables made from it; its bytes may go after this. For tools and fuzz targets that read many
// images in one process. Does nothing for a handle that is no such module.
void UnregisterModule(HINSTANCE module);

// The program's own resources, compiled from resources/vantrel.rc into the binary.
HINSTANCE ProgramModule();

} // namespace vantrel
