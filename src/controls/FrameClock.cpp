/*
 * Reads the steady clock in whole milliseconds; its starting point is arbitrary, so only the
 * difference between two readings means anything.
 */
#include "controls/FrameClock.h"

#include <chrono>

namespace controls {

namespace {

class TSteadyFrameClock final : public IFrameClock {
public:
    qint64 Now() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace

const IFrameClock& SteadyFrameClock()
{
    static const TSteadyFrameClock clock;
    return clock;
}

}  // namespace controls
