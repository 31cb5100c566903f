// session.h: what a run writes as it plays, the same for the headless runner and the desktop:
// the JSON Lines trace, the frame pictures and the recorded input. It wraps the installed frame
// hooks and watches the main window's WM_PAINT and the input the window system takes.
#pragma once

#include <cstdint>
#include <string>

#include "app/events.h"
#include "app/run_scope.h"

namespace vantrel {

struct SessionOutputs {
    std::string trace;  // JSON Lines file, or empty
    std::string frames; // directory for 000001.png..., or empty
    std::string record; // events file of the input taken, or empty
};

// Checks and opens the outputs before anything is played: the trace and record are begun as
// new files beside their targets (see OutputFile), the frames folder is made (private to the
// user) when missing. False with a one-line reason.
bool OpenSession(const SessionOutputs& outputs, std::string& error);

// Wraps the hooks of `setup` and gives it the session's observers, for the run scope to install.
// With `traceInput` (the desktop, which has no script) every input the window system takes is
// traced as the event line its record replays as. Call after OpenSession, before AppMain.
void StartSession(bool traceInput, RunSetup& setup);

// Turns the input trace on or off from here: the desktop's replay of a script traces the
// script's events as the headless runner does, and the player's input once the script is over.
void TraceInput(bool on);

// Writes the seed line of the record; the recorder's first line.
void RecordSeed(std::uint32_t seed);

// The trace line before an event of the script is handled.
void TraceEvent(const ScriptEvent& event);

// Pushes the trace written so far to its (still temporary) file, so that a long wait shows
// where the run stands.
void FlushTrace();

// Counts bring-to-front requests the window system has taken since the start.
int FrontRequests();

// Puts the finished files in place, once the run scope has ended. False, with a reason, when a
// write, a flush, a close or a rename failed along the way.
bool EndSession(std::string& error);

// Ends the session without writing anything: the targets are left as they were.
void AbandonSession();

} // namespace vantrel
