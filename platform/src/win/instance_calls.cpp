// instance_calls.cpp: the window system's calls into the single-instance rendezvous installed
// (the desktop name it is handed among them), and the stand-in handles of other processes' windows
// (a kind of their own, refused by every window call). Between windows_core.cpp and the input
// router above and the installed rendezvous (vantrel/rendezvous.h) below.
#include "win/instance_calls.h"

#include <vantrel/rendezvous.h>
#include <vantrel/window.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "win/win_state.h"

namespace vantrel::win {
namespace {

constexpr auto kProxyKind = static_cast<HandleKind>(15);
// A start looks for one window, its own program's: a few stand-ins are room enough.
constexpr std::size_t kMaxProxies = 16;

// Plain globals, constant-initialised: no set-up on any path of the window system.
Rendezvous* installed = nullptr;
// The numbers the rendezvous gave, one stand-in each, never taken back: the stand-in for the
// number at index i is the handle of slot i + 1, generation 1, as a handle table's are.
std::array<std::uint64_t, kMaxProxies> proxies{};
std::size_t proxyCount = 0;

} // namespace

void PublishWindow(HWND hwnd, const std::u16string& className, const std::u16string& title) {
    if (Rendezvous* r = installed) {
        r->Publish(hwnd, className, title);
    }
}

void WithdrawWindow(HWND hwnd) {
    if (Rendezvous* r = installed) {
        r->Withdraw(hwnd);
    }
}

HWND FindPublishedWindow(const std::u16string& className, const std::u16string& title) {
    const std::uint64_t number = installed != nullptr ? installed->Find(className, title) : 0;
    if (number == 0) {
        return nullptr;
    }
    std::size_t i = 0;
    while (i < proxyCount && proxies[i] != number) {
        ++i;
    }
    if (i == proxyCount) {
        if (i == kMaxProxies) {
            return nullptr;
        }
        proxies[proxyCount++] = number;
    }
    return AsHwnd(EncodeHandle(kProxyKind, static_cast<std::uint32_t>(i + 1), 1));
}

bool BringPublishedToFront(HWND proxy) {
    const std::uintptr_t h = HandleValue(proxy);
    const std::size_t slot = (h & kHandleSlotMask) >> kHandleSlotShift;
    if (HandleKindOf(h) != kProxyKind || h != EncodeHandle(kProxyKind, slot, 1) || slot == 0 ||
        slot > proxyCount || installed == nullptr) {
        return false;
    }
    return installed->BringToFront(proxies[slot - 1]);
}

void TakeFrontRequest() {
    if (Rendezvous* r = installed) {
        r->TakeFrontRequest();
    }
}

void ForgetFoundNames() {
    if (Rendezvous* r = installed) {
        r->ForgetFoundNames();
    }
}

} // namespace vantrel::win

namespace vantrel {

void SetRendezvous(Rendezvous* rendezvous) {
    win::installed = rendezvous;
}

Rendezvous* CurrentRendezvous() {
    return win::installed;
}

void SetDesktopName(const std::string& name) {
    if (Rendezvous* r = win::installed) {
        r->SetDesktop(name);
    }
}

} // namespace vantrel
