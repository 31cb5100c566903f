// program_module.cpp: the program's own module, made from the compiled resources embedded at
// build time. Calls only the platform's RegisterModule.
#include <vantrel/resources.h>

#include <cstddef>
#include <string>

namespace vantrel::embedded {
extern const unsigned char kProgramResources[];
extern const std::size_t kProgramResourcesSize;
} // namespace vantrel::embedded

namespace vantrel {

// Called by the program's entry (and tests) for the instance handed to AppMain.
HINSTANCE ProgramModule() {
    static const HINSTANCE module = [] {
        std::string error; // the build compiled the image; it cannot be malformed
        return RegisterModule(embedded::kProgramResources, embedded::kProgramResourcesSize, error);
    }();
    return module;
}

} // namespace vantrel
