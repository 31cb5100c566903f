// host_test.cpp: the memory host: its feed, a wake from another thread, the end of input, and
// no waiting for a clock.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "vantrel/host.h"

namespace {

using vantrel::HostEvent;

TEST(HeadlessHost, AWakeComesBeforeTheFeedAndEndsAnIdleWait) {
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
    host->Wake();
    HostEvent e;
    ASSERT_TRUE(host->WaitInput(e, vantrel::kNoDeadline));
    EXPECT_EQ(e.kind, HostEvent::Kind::Wake);
    ASSERT_TRUE(host->WaitInput(e, vantrel::kNoDeadline));
    EXPECT_EQ(e.kind, HostEvent::Kind::PenDown);
    // The feed is done: a wake from another thread ends the wait long before its limit.
    auto start = std::chrono::steady_clock::now();
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        host->Wake();
    });
    ASSERT_TRUE(host->WaitInput(e, vantrel::kNoDeadline));
    waker.join();
    EXPECT_EQ(e.kind, HostEvent::Kind::Wake);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    // A held frame's wait never asks the feed, and a memory host never waits for a clock.
    fed = 0;
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(host->WaitInput(e, host->NowMs() + 1000));
    EXPECT_EQ(fed, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(HeadlessHost, NeverWaitsWithoutAnIdleWait) {
    auto host = vantrel::MakeHeadlessHost(nullptr);
    std::string error;
    EXPECT_TRUE(host->Open(error));
    HostEvent e;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(host->WaitInput(e, vantrel::kNoDeadline));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    std::uint32_t a = host->NowMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    EXPECT_GE(host->NowMs() - a, 10u);
}

} // namespace
