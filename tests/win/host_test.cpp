// host_test.cpp: the memory host: its feed, events posted from other threads and the end of
// input.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "vantrel/host.h"

namespace {

using vantrel::HostEvent;

TEST(HeadlessHost, PostedEventsComeBeforeTheFeedAndWakeAnIdleWait) {
    int fed = 0;
    auto host = vantrel::MakeHeadlessHost(
        [&](HostEvent& e) {
            if (fed++ < 1) {
                e.kind = HostEvent::Kind::PenDown;
                return true;
            }
            return false;
        },
        5000);
    HostEvent posted;
    posted.kind = HostEvent::Kind::BringToFront;
    host->PostFromAnyThread(posted);
    HostEvent e;
    ASSERT_TRUE(host->WaitEvent(e, -1));
    EXPECT_EQ(e.kind, HostEvent::Kind::BringToFront);
    ASSERT_TRUE(host->WaitEvent(e, -1));
    EXPECT_EQ(e.kind, HostEvent::Kind::PenDown);
    // The feed is done: an event from another thread ends the wait long before its limit.
    auto start = std::chrono::steady_clock::now();
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        HostEvent wake;
        wake.kind = HostEvent::Kind::Wake;
        host->PostFromAnyThread(wake);
    });
    ASSERT_TRUE(host->WaitEvent(e, -1));
    poster.join();
    EXPECT_EQ(e.kind, HostEvent::Kind::Wake);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    // A timeout shorter than the idle wait is kept.
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(host->WaitEvent(e, 20));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(HeadlessHost, NeverWaitsWithoutAnIdleWait) {
    auto host = vantrel::MakeHeadlessHost(nullptr);
    std::string error;
    EXPECT_TRUE(host->Open(error));
    HostEvent e;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(host->WaitEvent(e, -1));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    std::uint32_t a = host->NowMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    EXPECT_GE(host->NowMs() - a, 10u);
}

} // namespace
