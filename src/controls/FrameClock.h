#pragma once

#include <QtGlobal>

namespace controls {

// Milliseconds on a clock that never goes back: what an animation counts the
// due times of its frames on. Tests pass one they move by hand.
class IFrameClock {
public:
    virtual ~IFrameClock() = default;
    virtual qint64 Now() const = 0;
};

// The machine's monotonic clock.
const IFrameClock& SteadyFrameClock();

}  // namespace controls
