// vantrel/rendezvous.h: what the window system asks of a single-instance rendezvous, through
// which a second start of the program finds the first one's window and brings it to the front
// (local sockets in the native builds, hosts/native/). The window system calls it from
// CreateWindowExW, DestroyWindow, FindWindowW, SetForegroundWindow and its input router; the
// entry installs one for a run, through the run scope, as it does its host. With none installed
// the desktop is private to the process: nothing is published and no other window is found.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace vantrel {

class Rendezvous {
  public:
    // The desktop the names are shared on (SetDesktopName, vantrel/window.h); empty: private to
    // the process, so Publish and Find do nothing.
    virtual void SetDesktop(const std::string& name) = 0;
    // Makes the program's main window findable from other processes of this user on this
    // desktop; nothing when another process holds the name. A bring-to-front request that comes
    // for it is posted as a BringToFront host event (PostInput).
    virtual void Publish(HWND window, const std::u16string& className,
                         const std::u16string& title) = 0;
    // Takes it back; nothing for a window never published.
    virtual void Withdraw(HWND window) = 0;
    // Another process's window with this class and title (or one about to be made): a nonzero
    // number naming it, the same for the same window; 0 for none, and then this process holds
    // the name until it publishes or ends, so that the find and the later publish are one step.
    virtual std::uint64_t Find(const std::u16string& className, const std::u16string& title) = 0;
    // Asks the process behind a number Find gave to bring its window to the front, and waits
    // for its answer; false when it cannot be asked or does not answer as a running copy does.
    virtual bool BringToFront(std::uint64_t found) = 0;
    // The window system has taken the pending bring-to-front: later requests make a new one.
    virtual void TakeFrontRequest() = 0;
    // Lets go of names found free but never published, and forgets how the last bring-to-front
    // went (the window system's reset).
    virtual void ForgetFoundNames() = 0;

  protected:
    // A rendezvous lives as long as the process; the window system never destroys one.
    ~Rendezvous() = default;
};

// The rendezvous the window system uses; null (the start) is a private desktop. It stays the
// caller's, and keeps its desktop name while it is not installed.
void SetRendezvous(Rendezvous* rendezvous);
Rendezvous* CurrentRendezvous();

} // namespace vantrel
