/*
 * Logs each request before passing its entry to note, so a callback already finds it in the list.
 */
#include "ServiceFakes.h"

bool FakeSound::play(const std::string& path, bool wait)
{
    played.push_back({path, wait});
    if (note)
        note("sound:" + names().back());
    return accept;
}

std::vector<std::string> FakeSound::names() const
{
    std::vector<std::string> result;
    for (const Played& p : played) {
        // Without a slash, npos + 1 wraps to 0 and the whole path stays.
        std::string name = p.path.substr(p.path.find_last_of('/') + 1);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0)
            name.resize(name.size() - 4);
        result.push_back(name);
    }
    return result;
}

void FakeClock::pause(int milliseconds)
{
    pauses.push_back(milliseconds);
    if (note)
        note("pause:" + std::to_string(milliseconds));
}
