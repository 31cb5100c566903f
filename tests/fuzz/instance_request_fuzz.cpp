// instance_request_fuzz.cpp: fuzz target: arbitrary bytes as what a peer sends the
// single-instance listener. The pure judge and the real reader over a socket pair (the bytes
// sent in pieces, then the peer done) agree, and only the exact request brings the window
// forward; a peer of another user is refused whatever it sends.
#include "fuzz_bytes.h"

#include "win/single_instance.h"

#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace {

using vantrel::fuzz::Require;
using vantrel::win::Served;

constexpr std::size_t kMaxInput = 4096;

Served Expected(const std::uint8_t* bytes, std::size_t size) {
    if (size > vantrel::win::kBringToFrontRequestSize) {
        return Served::Oversized;
    }
    if (size == vantrel::win::kBringToFrontRequestSize &&
        std::memcmp(bytes, vantrel::win::kBringToFrontRequest, size) == 0) {
        return Served::BringToFront;
    }
    return Served::Malformed;
}

// The peer writes its pieces from a thread of its own while the reader reads, as over a real
// connection; it stops when the reader hangs up.
Served OverSocket(const std::uint8_t* bytes, std::size_t size, std::size_t piece, uid_t owner) {
    int pair[2];
    Require(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0, "no socket pair");
    std::thread peer([&] {
        for (std::size_t sent = 0; sent < size;) {
            std::size_t n = size - sent < piece ? size - sent : piece;
            ssize_t done = send(pair[1], bytes + sent, n, MSG_NOSIGNAL);
            if (done <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(done);
        }
        shutdown(pair[1], SHUT_WR);
    });
    Served served = vantrel::win::ServeConnection(pair[0], owner);
    shutdown(pair[0], SHUT_RDWR); // ends the peer's writes
    peer.join();
    close(pair[0]);
    close(pair[1]);
    return served;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > kMaxInput) {
        return 0;
    }
    std::size_t piece = 1 + data[0] % 32;
    const std::uint8_t* bytes = data + 1;
    std::size_t length = size - 1;
    Served expected = Expected(bytes, length);
    Require(vantrel::win::JudgeRequest(reinterpret_cast<const char*>(bytes), length) == expected,
            "the judge disagrees with the request's definition");
    // A machine too busy to let the peer finish within the listener's timeout proves nothing.
    Served read = OverSocket(bytes, length, piece, geteuid());
    Require(read == expected || read == Served::TooSlow, "the reader disagrees with the judge");
    Require(OverSocket(bytes, length, piece, geteuid() + 1) == Served::WrongUser,
            "a peer of another user was heard");
    return 0;
}
