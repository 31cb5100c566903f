// run_scope.cpp: installing and putting back a run's set-up. Calls the platform's setters and
// names the display's painters.
#include "app/run_scope.h"

#include <vantrel/crt.h>

#include "display/frame_painter.h"
#include "display/full_repaint.h"

namespace vantrel {

FrameHooks RunSetup::DisplayHooks() {
    return FrameHooks{ShowFrame, ShowFullFrame};
}

RunScope::RunScope(const RunSetup& setup)
    : savedHost_(CurrentHost()), savedGlyphs_(CurrentGlyphSource()),
      savedRendezvous_(CurrentRendezvous()), savedHooks_(frameHooks),
      fresh_(setup.freshWindowSystem) {
    if (fresh_) {
        ResetWindowSystem();
    }
    SetGlyphSource(setup.glyphs);
    SetRendezvous(setup.rendezvous);
    SetHost(setup.host);
    frameHooks = setup.hooks;
    SetMessageObserver(setup.beforeMessage);
    SetMessageDoneObserver(setup.afterMessage);
    SetInputObserver(setup.input);
    if (setup.seed) {
        ForceSeed(*setup.seed);
    } else {
        ClearForcedSeed();
    }
}

RunScope::~RunScope() {
    ClearForcedSeed();
    SetMessageObserver(nullptr);
    SetMessageDoneObserver(nullptr);
    SetInputObserver(nullptr);
    frameHooks = savedHooks_;
    if (fresh_) {
        ResetWindowSystem();
    }
    SetHost(savedHost_);
    SetRendezvous(savedRendezvous_);
    SetGlyphSource(savedGlyphs_);
}

} // namespace vantrel
