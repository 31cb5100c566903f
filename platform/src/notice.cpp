// notice.cpp: the platform's notices to the user, through the sink the entry may set.
#include "vantrel/notice.h"

#include <cstdio>

namespace vantrel {
namespace {

void ToStandardError(std::string_view line) {
    std::fprintf(stderr, "vantrel: %.*s\n", static_cast<int>(line.size()), line.data());
}

NoticeSink sink = ToStandardError;

} // namespace

void SetNoticeSink(NoticeSink s) {
    sink = s != nullptr ? s : ToStandardError;
}

void Notice(std::string_view line) {
    sink(line);
}

} // namespace vantrel
