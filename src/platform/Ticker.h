#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// Runs a function on a thread of its own, again and again at the times it
// asks for. A steady animation driven from here wakes only this thread: the
// toolkit's event loop, which costs far more per wake-up, sleeps meanwhile.
// The function must not touch widgets.
class Ticker {
public:
    using Clock = std::chrono::steady_clock;
    // `step` first runs `first` from now; it returns the time from its last
    // due time to the next. A step that comes late is not made up for: the next
    // is then due that time from now.
    using Step = std::function<Clock::duration()>;
    Ticker(Clock::duration first, Step step);
    // Stops; once it returns, `step` is not running and never runs again.
    ~Ticker();
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

private:
    void run(Clock::duration first);

    Step FStep;
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FStop = false;
    std::thread FThread;
};

}  // namespace platform
