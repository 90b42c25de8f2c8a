#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A fault raised by a platform service. The message is Windows-1251 text, shown
// to the player as it is: by the application's top-level handler, or by the
// code that catches it at its own boundary.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
