// native_parts.h: what the native builds (desktop, headless) put below the window system, for
// their entry, tools and tests to install through the run scope: the glyph source and the
// single-instance rendezvous over local sockets (single_instance.cpp, with instance_listener.cpp
// and instance_place.cpp).
#pragma once

#include <string>

#include <vantrel/glyph_source.h>
#include <vantrel/rendezvous.h>

namespace vantrel {

// The text face, one per process: its glyphs as rendered when the program was built
// (glyphs_built.cpp over glyph_table.h), or, for a build that found no face, the system's
// sans-serif opened with FreeType and fontconfig at run time (glyphs_freetype.cpp).
GlyphSource& NativeGlyphs();

// A lock file and a Unix domain socket per user, desktop, class and title, in the folder
// instance_place.cpp checks, served by a listener thread; one per process.
Rendezvous& SocketRendezvous();

// For tests. The socket a window of this class and title is published at on the current
// desktop; empty while the desktop is private or no safe folder can be had.
std::string SocketRendezvousPath(const std::u16string& className, const std::u16string& title);

} // namespace vantrel
