#pragma once

#include "platform/Cp1251.h"

#include <string>
#include <string_view>

// The two ways between a test's UTF-8 source text and the game's Windows-1251
// bytes where "..."_cp does not reach: text held in a variable or a table's
// cell, and bytes shown in a failure's message.

inline std::string cp(std::string_view utf8)
{
    return operator""_cp(utf8.data(), utf8.size());
}

inline std::string utf8(std::string_view cp1251)
{
    return platform::FromCp1251(cp1251).toStdString();
}
