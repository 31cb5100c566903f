// res_image_fuzz.cpp: fuzz target: arbitrary bytes as a compiled resource file. A refused image
// says why; an accepted one answers every resource call without reading outside its bytes.
#include "fuzz_bytes.h"
#include "res_probe.h"

#include <vantrel/resources.h>

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The module reads the caller's bytes in place; an exact copy keeps any overrun visible.
    std::vector<std::uint8_t> image(data, data + size);
    std::string error;
    HINSTANCE module = vantrel::RegisterModule(image.data(), image.size(), error);
    if (module == nullptr) {
        vantrel::fuzz::Require(!error.empty(), "an image refused without a reason");
        return 0;
    }
    vantrel::fuzz::ProbeModule(module);
    vantrel::UnregisterModule(module);
    return 0;
}
