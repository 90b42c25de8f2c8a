#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A fault raised by a platform service. The message is Windows-1251 text; nothing
// in the game catches it, the application's top-level handler shows it.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// Whole-number conversion as the game's stored texts expect it: optional blanks in
// front, an optional sign, decimal digits or "$" followed by hexadecimal digits,
// nothing after, within signed 32 bits. nullopt for anything else.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt, but throws Error("'<text>' is not a valid integer value").
std::int32_t StrToInt(std::string_view text);

}  // namespace platform
