// The line that game input waits in: places kept from arrival, actions run one
// at a time, failures that do not lose what waits behind them.
#include "engine/InputQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Append on an idle queue runs the action before it returns, so the text can be checked right
// after the call. The nested Submit finds the queue running and is merely counted as waiting; "b"
// therefore lands after "a", not inside it.
TEST(InputQueue, AnActionSubmittedWhileAnotherRunsWaitsForIt)
{
    InputQueue queue;
    std::string done;
    queue.Append([&](std::uint64_t) {
        queue.Submit(1, 0, [&](std::uint64_t) { done += "b"; });
        EXPECT_TRUE(queue.Running());
        EXPECT_EQ(queue.Waiting(), 1u);
        done += "a";
    });
    EXPECT_EQ(done, "ab");
    EXPECT_FALSE(queue.Running());
}

TEST(InputQueue, EachActionRunsWithTheAimOfItsArrival)
{
    InputQueue queue;
    std::vector<std::uint64_t> aims;
    {
        // The open arrival holds a place for 5 ahead of later submissions. The action for 5 runs
        // first with aim 10, not the 30 given at Submit; the one for 6, though submitted earlier,
        // follows with its own 20.
        InputQueue::Arrival first = queue.Arrive(5, 10);
        queue.Submit(6, 20, [&](std::uint64_t aim) { aims.push_back(aim); });  // no arrival of its own
        queue.Submit(5, 30, [&](std::uint64_t aim) { aims.push_back(aim); });
        first.Leave();
    }
    EXPECT_EQ(aims, (std::vector<std::uint64_t>{10, 20}));
}

TEST(InputQueue, AFailureDoesNotLoseWhatWaitsAndIsRaisedAfterIt)
{
    InputQueue queue;
    std::string order;
    // This open place keeps "b" and "c" waiting until Submit fills it with "a".
    InputQueue::Arrival place = queue.Arrive(1, 0);
    queue.Append([&](std::uint64_t) {
        order += "b";
        throw std::runtime_error("b");
    });
    queue.Append([&](std::uint64_t) { order += "c"; });
    EXPECT_THROW(queue.Submit(1, 0, [&](std::uint64_t) { order += "a"; }), std::runtime_error);
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(queue.Waiting(), 0u);
    EXPECT_FALSE(queue.Running());
    place.Leave();
}

TEST(InputQueue, ClearDropsWhatWaitsButKeepsArrivalsWhole)
{
    InputQueue queue;
    bool ran = false;
    InputQueue::Arrival open = queue.Arrive(1, 0);
    queue.Append([&](std::uint64_t) { ran = true; });
    queue.Clear();
    EXPECT_EQ(queue.Waiting(), 0u);
    // The arrival outlives Clear, so leaving it must work on the emptied queue.
    open.Leave();
    EXPECT_FALSE(ran);
}

}  // namespace
