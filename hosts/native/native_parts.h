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

// How this process's start went when another copy already held its window's name on the shared
// desktop (FindWindowW found it there and SetForegroundWindow asked it to come forward): for the
// entry's exit code and its one line on stderr.
struct SecondStart {
    enum class Outcome {
        None, // no other copy was asked: this process made its window, or its desktop is private
        Answered, // the running copy heard the request and brings its window forward
        NoAnswer, // it could not be reached, or did not answer in time (stopped, hung)
        NotACopy, // what holds the name answers as no copy does (junk, a file that is no socket)
    };
    Outcome outcome = Outcome::None;
    int pid = 0; // the running copy's process, 0 when not known
    std::string
        problem; // for NoAnswer and NotACopy, e.g. "the running copy (pid 7) does not answer"
};
SecondStart SecondStartOutcome();

// For tests. The socket a window of this class and title is published at on the current
// desktop; empty while the desktop is private or no safe folder can be had.
std::string SocketRendezvousPath(const std::u16string& className, const std::u16string& title);

} // namespace vantrel
