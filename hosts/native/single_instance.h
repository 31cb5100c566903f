// single_instance.h: the desktop's rendezvous through which a second start of the program finds
// the first one's window and brings it to the front. Used by windows_core.cpp and the input
// router; implemented in single_instance.cpp over a lock file and a Unix domain socket per user,
// desktop, class and title, in the folder instance_place.cpp checks, served by
// instance_listener.cpp.
#pragma once

#include <windows.h>

#include <string>

#include "hosts/native/instance_listener.h"

namespace vantrel::win {

// Makes the window findable from other processes of this user on this desktop. Called by
// CreateWindowExW for the program's main window. Does nothing while the desktop is private, and
// when another process holds the name.
void PublishWindow(HWND hwnd, const std::u16string& className, const std::u16string& title);
// Takes it back; called by DestroyWindow. Does nothing for a window never published.
void WithdrawWindow(HWND hwnd);
// A stand-in handle for a window another process has (or is about to have) with this class and
// title, or null; with null this process holds the name until it publishes or ends, so that
// the find and the later publish are one step. Called by FindWindowW after this process's own
// windows.
HWND FindPublishedWindow(const std::u16string& className, const std::u16string& title);
// Asks the process behind a stand-in handle to bring its window to the front; false for any
// handle that is no stand-in. Called by SetForegroundWindow.
bool BringPublishedToFront(HWND proxy);
// The window system has taken the pending bring-to-front: later requests make a new one.
// Requests that come while one is pending join it. Called by the input router.
void TakeFrontRequest();
// Lets go of names found free but never published, and forgets how the last bring-to-front
// went. Called by ResetWindowSystem.
void ForgetFoundNames();

// For tests. The socket a window of this class and title is published at on the current
// desktop; empty while the desktop is private or no safe folder can be had.
std::string RendezvousPath(const std::u16string& className, const std::u16string& title);

} // namespace vantrel::win
