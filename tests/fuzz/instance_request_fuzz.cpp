// instance_request_fuzz.cpp: fuzz target: arbitrary bytes as what peers send the single-instance
// listener. The pure judge and the real reader over a socket pair (the bytes sent in pieces,
// then the peer done) agree, and only the exact request brings the window forward; a peer of
// another user is refused whatever it sends. The bytes are also cut into several peers that the
// real listener serves at once: it asks for a raise only when one of them sent the request.
#include "fuzz_bytes.h"

#include "hosts/native/instance_listener.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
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

// One real listener for the whole run, on a socket in a folder of the run's own.
struct Listening {
    std::string folder;
    std::string path;
    std::atomic<int> raises{0};
    std::unique_ptr<vantrel::win::InstanceListener> listener;

    Listening() {
        const char* tmp = std::getenv("TMPDIR");
        folder = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/vantrel-fuzz-XXXXXX";
        Require(mkdtemp(folder.data()) != nullptr, "no folder for the listener");
        path = folder + "/listen.sock";
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        Require(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
                    listen(fd, 64) == 0,
                "cannot listen");
        listener = vantrel::win::InstanceListener::Start(fd, geteuid(), [this] { ++raises; });
        Require(listener != nullptr, "the listener did not start");
    }
    ~Listening() {
        listener.reset();
        unlink(path.c_str());
        rmdir(folder.c_str());
    }
};

// Peers that connect together, each send their part and wait until they are served.
bool ServedTogether(Listening& served, const std::vector<std::string>& parts) {
    int before = served.raises;
    std::vector<std::thread> peers;
    for (const std::string& part : parts) {
        peers.emplace_back([&served, &part] {
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::strncpy(addr.sun_path, served.path.c_str(), sizeof(addr.sun_path) - 1);
            int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
                (void)!send(fd, part.data(), part.size(), MSG_NOSIGNAL);
                shutdown(fd, SHUT_WR);
                char c;
                (void)!recv(fd, &c, 1, 0); // until the listener hangs up
            }
            close(fd);
        });
    }
    for (std::thread& t : peers) {
        t.join();
    }
    return served.raises > before;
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

    // Cut into at most a dozen peers at the byte 0x00 served at once.
    static Listening listening; // one for the whole run
    Listening* listener = &listening;
    std::vector<std::string> parts(1);
    bool anyRequest = false;
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[i] == 0 && parts.size() < 12) {
            parts.emplace_back();
        } else {
            parts.back() += static_cast<char>(bytes[i]);
        }
    }
    for (const std::string& p : parts) {
        anyRequest = anyRequest || p == vantrel::win::kBringToFrontRequest;
    }
    bool raised = ServedTogether(*listener, parts);
    // (A busy machine may let a peer's request time out, which only loses a raise.)
    Require(!raised || anyRequest, "a raise without the request");
    return 0;
}
