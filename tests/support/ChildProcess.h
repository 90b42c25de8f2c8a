#pragma once

#include <optional>

#include <sys/types.h>

// Waits up to timeoutMs for a forked child to end and gives its wait status. A
// child still running by then is killed and reaped, and nothing is given: a
// stuck child fails its test instead of holding it until its timeout.
std::optional<int> WaitForChild(pid_t pid, int timeoutMs);
