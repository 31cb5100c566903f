// instance_place.h: the private folder the single-instance rendezvous lives in, and the checks
// that keep it out of other users' reach. Used by single_instance.cpp; plain POSIX calls.
#pragma once

#include <string>

namespace vantrel::win {

struct InstancePlace {
    std::string folder;  // absolute, without a trailing slash; empty when none is safe
    std::string problem; // why there is none, for one line on stderr
};

// The longest file name the rendezvous puts in the folder ("vantrel-<16 hex digits>.sock").
inline constexpr std::size_t kLongestRendezvousName = 30;

// $XDG_RUNTIME_DIR/vantrel, or without it ${TMPDIR:-/tmp}/vantrel-UID; made (0700) when
// missing. Refused when the folder is a symbolic link, not a folder, another user's or open to
// others, when a folder above it can be changed by another user, or when a socket in it would
// not fit a socket address.
InstancePlace FindInstancePlace();

} // namespace vantrel::win
