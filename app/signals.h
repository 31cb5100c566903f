// signals.h: SIGHUP, SIGINT and SIGTERM (the terminal closing, Ctrl+C, a plain kill) close the
// game's window the normal way, as the close button does, so the trace ends on a whole line,
// the outputs are put in place and the rendezvous socket goes. Called by the program's entry.
#pragma once

#include <vantrel/host.h>

namespace vantrel {

// Blocks the three signals in every thread and waits for them on a thread of its own; call
// once, before any other thread starts. Later calls do nothing.
void CatchCloseSignals();

// The host a signal closes through (Close posted from the signal's thread); null while there is
// none. A signal that came before a host was set closes it as soon as it is. A second signal
// while the first is still closing ends the process at once.
void SetSignalTarget(Host* host);

// The signal that asked for the close (SIGHUP, SIGINT or SIGTERM), or 0 while none has come: a
// headless script cut short by one ends with 128 + its number.
int CloseSignal();

} // namespace vantrel
