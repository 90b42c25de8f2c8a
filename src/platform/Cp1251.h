#pragma once

#include <QString>

#include <string>
#include <string_view>

// The game keeps all text as Windows-1251 bytes; these convert at the Qt boundary.
namespace platform {

QString FromCp1251(std::string_view bytes);
// Characters that Windows-1251 cannot hold become '?'.
std::string ToCp1251(QStringView text);

// Upper case by the Windows-1251 mapping: a..z, а..я, ё and the code page's other letters.
char UpperChar(char c);
std::string UpperCase(std::string_view text);

}  // namespace platform

// Source files are UTF-8; "Ошибка"_cp gives the Windows-1251 bytes the game works with.
std::string operator""_cp(const char* utf8, std::size_t length);
