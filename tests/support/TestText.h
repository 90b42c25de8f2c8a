#pragma once

#include "platform/Cp1251.h"

#include <string>
#include <string_view>

// The Windows-1251 bytes of a UTF-8 text that is no literal (a case of a
// table, a string built in the test): what "..."_cp gives a literal.
inline std::string cp(std::string_view utf8)
{
    return operator""_cp(utf8.data(), utf8.size());
}
