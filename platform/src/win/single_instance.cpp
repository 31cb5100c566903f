// single_instance.cpp: the desktop rendezvous (being written: for now nothing is published and
// nothing is found outside this process).
#include "win/single_instance.h"

#include "win/win_state.h"

namespace vantrel::win {

void PublishWindow(HWND, const std::u16string&, const std::u16string&) {}
void WithdrawWindow(HWND) {}
HWND FindPublishedWindow(const std::u16string&, const std::u16string&) {
    return nullptr;
}
bool BringPublishedToFront(HWND) {
    return false;
}

} // namespace vantrel::win

namespace vantrel {
void SetDesktopName(const std::string&) {}
} // namespace vantrel
