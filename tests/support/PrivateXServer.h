#pragma once

// A private Xvfb for the tests that need a real X server. Made as a static
// object, it starts before the shared main makes the application (which then
// opens this display) and stops after the application is gone.

#include "ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include <poll.h>
#include <unistd.h>

// Starts before the shared main makes the application and stops after it is gone.
class PrivateXServer {
public:
    PrivateXServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        FPid = fork();
        if (FPid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it listens; one that has not
        // by the deadline counts as not started.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
        std::string number;
        char c = 0;
        while (FPid > 0 && c != '\n') {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd in{fds[0], POLLIN, 0};
            if (left.count() <= 0 || poll(&in, 1, int(left.count())) != 1 || read(fds[0], &c, 1) != 1)
                break;
            if (c != '\n')
                number += c;
        }
        close(fds[0]);
        if (number.empty() || c != '\n')
            return;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        FRunning = true;
    }
    ~PrivateXServer()
    {
        if (FPid > 0) {
            kill(FPid, SIGTERM);
            WaitForChild(FPid, kStopMs);
        }
    }
    bool Running() const { return FRunning; }

private:
    static constexpr int kStartMs = 10000;
    static constexpr int kStopMs = 5000;

    pid_t FPid = -1;
    bool FRunning = false;
};
