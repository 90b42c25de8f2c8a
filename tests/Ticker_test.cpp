// The thread that times the idle screen's animations: it must stop at once
// whenever asked, and a failing step must not take the program down with it.
#include "platform/Ticker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

void WaitFor(const std::atomic<int>& calls, int count)
{
    while (calls.load() < count)
        std::this_thread::sleep_for(1ms);
}

}  // namespace

TEST(Ticker, RunsAgainAtTheTimesTheStepAsksFor)
{
    std::atomic<int> calls = 0;
    platform::Ticker ticker(0ms, [&] {
        ++calls;
        return 1ms;
    });
    WaitFor(calls, 5);
}

// The next step is an hour away: stopping must not wait for it.
TEST(Ticker, StopsWithoutWaitingForTheNextStep)
{
    std::atomic<int> calls = 0;
    {
        platform::Ticker ticker(0ms, [&] {
            ++calls;
            return std::chrono::duration_cast<platform::Ticker::Clock::duration>(1h);
        });
        WaitFor(calls, 1);
    }
    EXPECT_EQ(calls.load(), 1);
}

TEST(Ticker, AStepThatThrowsEndsTheTickingAlone)
{
    std::atomic<int> calls = 0;
    {
        platform::Ticker ticker(0ms, [&]() -> platform::Ticker::Clock::duration {
            ++calls;
            throw std::runtime_error("no X server");
        });
        WaitFor(calls, 1);
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(calls.load(), 1);
}
