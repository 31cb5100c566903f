// single_instance.h: the desktop's rendezvous through which a second start of the program finds
// the first one's window and brings it to the front. Used by windows_core.cpp; implemented over
// a per-user, per-desktop Unix domain socket in single_instance.cpp.
#pragma once

#include <windows.h>

#include <string>
#include <sys/types.h>

namespace vantrel::win {

// Makes the window findable from other processes of this user on this desktop. Called by
// CreateWindowExW for the program's main window. Does nothing while the desktop is private.
void PublishWindow(HWND hwnd, const std::u16string& className, const std::u16string& title);
// Takes it back; called by DestroyWindow. Does nothing for a window never published.
void WithdrawWindow(HWND hwnd);
// A stand-in handle for a window another process published with this class and title, or null.
// Called by FindWindowW after this process's own windows.
HWND FindPublishedWindow(const std::u16string& className, const std::u16string& title);
// Asks the process behind a stand-in handle to bring its window to the front; false for any
// handle that is no stand-in. Called by SetForegroundWindow.
bool BringPublishedToFront(HWND proxy);

// For tests. The socket a window of this class and title is published at on the current
// desktop; empty while the desktop is private or no private directory can be had.
std::string RendezvousPath(const std::u16string& className, const std::u16string& title);
// The one request the listener acts on.
inline constexpr char kBringToFrontRequest[] = "VANTREL BRING-TO-FRONT 1\n";
inline constexpr std::size_t kBringToFrontRequestSize = sizeof(kBringToFrontRequest) - 1;
// How long the listener waits for a connection's request before dropping it.
inline constexpr int kRequestTimeoutMs = 300;
enum class Served { BringToFront, WrongUser, Malformed, Oversized, TooSlow };
// Reads and judges one connection's request; `owner` is the only user it accepts.
Served ServeConnection(int fd, uid_t owner);

} // namespace vantrel::win
