#include "ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <sys/wait.h>

std::optional<int> WaitForChild(pid_t pid, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return status;
        if (ended < 0 && errno != EINTR)
            return std::nullopt;  // not a child of ours
        if (Clock::now() >= deadline)
            break;
        // A child's end sends nothing that could be waited on with a deadline
        // here (SIGCHLD belongs to whoever else forks): look again shortly.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);  // a killed child is gone at once
    return std::nullopt;
}
