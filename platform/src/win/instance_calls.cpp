// instance_calls.cpp: the window system's calls into the single-instance rendezvous installed,
// the desktop name it is handed, and the stand-in handles of other processes' windows (a kind
// of their own, refused by every window call). Between windows_core.cpp and the input router
// above and the installed rendezvous (vantrel/rendezvous.h) below.
#include "win/instance_calls.h"

#include <vantrel/rendezvous.h>
#include <vantrel/window.h>

#include <cstdint>
#include <map>
#include <memory>

#include "win/win_state.h"

namespace vantrel::win {
namespace {

constexpr auto kProxyKind = static_cast<HandleKind>(15);

struct Calls {
    Rendezvous* rendezvous = nullptr;
    std::string desktop; // empty: private to this process
    HandleTable<std::uint64_t> proxies{kProxyKind};
    std::map<std::uint64_t, std::uintptr_t> proxyByNumber;
    SecondStart secondStart; // how the last bring-to-front went, kept past the run's scope
};

Calls& C() {
    static Calls calls;
    return calls;
}

} // namespace

void PublishWindow(HWND hwnd, const std::u16string& className, const std::u16string& title) {
    if (Rendezvous* r = C().rendezvous) {
        r->Publish(hwnd, className, title);
    }
}

void WithdrawWindow(HWND hwnd) {
    if (Rendezvous* r = C().rendezvous) {
        r->Withdraw(hwnd);
    }
}

HWND FindPublishedWindow(const std::u16string& className, const std::u16string& title) {
    Calls& c = C();
    const std::uint64_t number = c.rendezvous != nullptr ? c.rendezvous->Find(className, title) : 0;
    if (number == 0) {
        return nullptr;
    }
    auto it = c.proxyByNumber.find(number);
    if (it != c.proxyByNumber.end() && c.proxies.Find(it->second) != nullptr) {
        return AsHwnd(it->second);
    }
    std::uintptr_t h = c.proxies.Add(std::make_unique<std::uint64_t>(number));
    if (h == 0) {
        return nullptr;
    }
    c.proxyByNumber[number] = h;
    return AsHwnd(h);
}

bool BringPublishedToFront(HWND proxy) {
    Calls& c = C();
    const std::uint64_t* number = c.proxies.Find(HandleValue(proxy));
    if (number == nullptr || c.rendezvous == nullptr) {
        return false;
    }
    const bool answered = c.rendezvous->BringToFront(*number);
    c.secondStart = c.rendezvous->LastBringToFront();
    return answered;
}

void TakeFrontRequest() {
    if (Rendezvous* r = C().rendezvous) {
        r->TakeFrontRequest();
    }
}

void ForgetFoundNames() {
    C().secondStart = SecondStart();
    if (Rendezvous* r = C().rendezvous) {
        r->ForgetFoundNames();
    }
}

} // namespace vantrel::win

namespace vantrel {

void SetRendezvous(Rendezvous* rendezvous) {
    win::Calls& c = win::C();
    c.rendezvous = rendezvous;
    if (rendezvous != nullptr) {
        rendezvous->SetDesktop(c.desktop);
    }
}

Rendezvous* CurrentRendezvous() {
    return win::C().rendezvous;
}

SecondStart SecondStartOutcome() {
    return win::C().secondStart;
}

void SetDesktopName(const std::string& name) {
    win::Calls& c = win::C();
    c.desktop = name;
    if (c.rendezvous != nullptr) {
        c.rendezvous->SetDesktop(name);
    }
}

} // namespace vantrel
