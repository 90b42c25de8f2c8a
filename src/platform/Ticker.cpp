/*
 * Keeps a worker thread asleep on a condition variable until the next due time or a stop request.
 * The step runs with the mutex free, so the destructor can set the flag meanwhile; its join then
 * waits for that step.
 */
#include "platform/Ticker.h"

namespace platform {

Ticker::Ticker(Clock::duration first, Step step) : FStep(std::move(step))
{
    FThread = std::thread([this, first] { run(first); });
}

Ticker::~Ticker()
{
    {
        const std::lock_guard lock(FMutex);
        FStop = true;
    }
    FWake.notify_one();
    FThread.join();
}

void Ticker::run(Clock::duration first)
{
    Clock::time_point due = Clock::now() + first;
    std::unique_lock lock(FMutex);
    while (!FWake.wait_until(lock, due, [this] { return FStop; })) {
        lock.unlock();
        Clock::duration next;
        try {
            next = FStep();
        } catch (...) {
            return;  // nowhere to report it from this thread: the animation stops
        }
        lock.lock();
        // Counting from the old due time keeps small delays from adding up: due at 100, finished
        // at 103, next 20 gives 120.
        due += next;
        const Clock::time_point now = Clock::now();
        if (due < now)
            due = now + next;
    }
}

}  // namespace platform
