// instance_calls.h: the window system's side of the single-instance rendezvous: its calls into
// the rendezvous installed (vantrel/rendezvous.h), none while there is none, and the stand-in
// handles it gives other processes' windows. Used by windows_core.cpp and the input router.
#pragma once

#include <windows.h>

#include <string>

namespace vantrel::win {

// Makes the window findable from other processes; called by CreateWindowExW for the program's
// main window.
void PublishWindow(HWND hwnd, const std::u16string& className, const std::u16string& title);
// Takes it back; called by DestroyWindow. Does nothing for a window never published.
void WithdrawWindow(HWND hwnd);
// A stand-in handle for a window another process has (or is about to have) with this class and
// title, or null. Called by FindWindowW after this process's own windows.
HWND FindPublishedWindow(const std::u16string& className, const std::u16string& title);
// Asks the process behind a stand-in handle to bring its window to the front; false for any
// handle that is no stand-in. Called by SetForegroundWindow.
bool BringPublishedToFront(HWND proxy);
// The window system has taken the pending bring-to-front. Called by the input router.
void TakeFrontRequest();
// Lets go of names found free but never published. Called by ResetWindowSystem.
void ForgetFoundNames();

} // namespace vantrel::win
