// vantrel/notice.h: the one way the platform tells the user something outside the screen (a
// missing font, a window the desktop refused). Every other failure is returned to the caller as
// false with a one-line reason in a std::string&.
#pragma once

#include <string_view>

namespace vantrel {

// Receives each notice: one line, without the program's name or a newline. Null restores the
// default, which writes "vantrel: LINE" to standard error.
using NoticeSink = void (*)(std::string_view line);
void SetNoticeSink(NoticeSink sink);

// Called by the platform's own sources only.
void Notice(std::string_view line);

} // namespace vantrel
