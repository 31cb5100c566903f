// runner.h: the headless runner: the real AppMain on the memory host, fed the script's events
// one at a time whenever the window system asks for input.
#pragma once

#include <string>

#include <vantrel/host.h>

#include "app/events.h"
#include "app/run_scope.h"

namespace vantrel {

struct HeadlessRun {
    EventScript script;
    std::string scriptName; // for messages: "FILE:LINE: ..."
    std::string png;        // the whole screen once the last event is handled, or empty
};

// Plays the script through AppMain under `setup` (its hooks, observers and seed; the runner adds
// its host). Returns AppMain's result; 1 with `error` set when a wait-front ran out or the
// picture could not be written; 128 + the signal's number, with `error` set, when a signal
// closed the game before the script's end (the outputs then hold what was played).
int RunHeadless(const HeadlessRun& run, RunSetup setup, std::string& error);

// The script's events one at a time, each traced as it is handed on, as a host's feed: for the
// desktop window's replay (replay_host.h). `failure` is set when a wait-front runs out. The run
// must outlive the feed.
HostFeed ScriptFeed(const HeadlessRun& run, std::string& failure);

} // namespace vantrel
