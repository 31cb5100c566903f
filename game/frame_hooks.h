// frame_hooks.h: the rules' only link to the display. The display supplies the two hooks and the
// program's entry installs them before AppMain; tests and the runner may install their own.
#pragma once

struct FrameHooks {
    void (*ShowFrame)(void);     // one incremental frame, drawn and shown at once
    void (*ShowFullFrame)(void); // the whole picture, drawn and shown at once
};

// Starts out with hooks that draw nothing, so the rules run without a display.
extern FrameHooks frameHooks;
