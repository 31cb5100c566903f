// run_scope.h: the process-wide set-up of one run of the game (the host, the glyph source, the
// single-instance rendezvous, the frame hooks, the window system's observers, the forced seed),
// installed together and put back together when the
// scope ends. Used by every caller of AppMain outside the game: the program, its runner, the
// tools, the tests and the benchmarks. Sits between those callers and the platform's setters.
#pragma once

#include <cstdint>
#include <optional>

#include <vantrel/glyph_source.h>
#include <vantrel/host.h>
#include <vantrel/rendezvous.h>
#include <vantrel/window.h>

#include "game/frame_hooks.h"

namespace vantrel {

struct RunSetup {
    Host* host = nullptr;             // null: the window system's own memory host, with no input
    GlyphSource* glyphs = nullptr;    // null: no face, and text is not drawn
    Rendezvous* rendezvous = nullptr; // null: a desktop private to the process
    FrameHooks hooks = DisplayHooks();
    MessageObserver beforeMessage = nullptr;
    MessageObserver afterMessage = nullptr;
    InputObserver input = nullptr;
    std::optional<std::uint32_t> seed; // unset: srand takes what the game gives it
    bool freshWindowSystem = false;    // ResetWindowSystem as the scope starts and ends

    // The display's two painters, the hooks of every real run.
    static FrameHooks DisplayHooks();
};

// Installs `setup` for its lifetime; when it ends, the host, the glyph source, the rendezvous and
// the hooks go back to what they were, the observers are removed and the seed is no longer
// forced.
class RunScope {
  public:
    explicit RunScope(const RunSetup& setup);
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

  private:
    Host* savedHost_;
    GlyphSource* savedGlyphs_;
    Rendezvous* savedRendezvous_;
    FrameHooks savedHooks_;
    bool fresh_;
};

} // namespace vantrel
