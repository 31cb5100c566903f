// single_instance_page.cpp: the single-instance rendezvous of the web build. A page is a desktop
// of its own, one game per tab: nothing is published and no other game is ever found. Takes
// the place of hosts/native/single_instance.cpp (Unix sockets and a listener thread) in the web
// target.
#include "hosts/native/single_instance.h"

#include <vantrel/window.h>

namespace vantrel::win {

void PublishWindow(HWND, const std::u16string&, const std::u16string&) {}

void WithdrawWindow(HWND) {}

HWND FindPublishedWindow(const std::u16string&, const std::u16string&) {
    return nullptr;
}

bool BringPublishedToFront(HWND) {
    return false;
}

void TakeFrontRequest() {}

void ForgetFoundNames() {}

} // namespace vantrel::win

namespace vantrel {

void SetDesktopName(const std::string&) {}

SecondStart SecondStartOutcome() {
    return SecondStart();
}

} // namespace vantrel
