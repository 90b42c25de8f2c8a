#pragma once

#include <cstddef>
#include <string>

// A number with its noun in the Russian form that agrees with it: one for
// 1, 21, 101 ("1 слово"), few for 2-4, 22-24 ("3 слова"), many for the rest and
// for 11-14 ("5 слов", "12 слов"). The nouns are Windows-1251.
std::string Counted(std::size_t n, const std::string& one, const std::string& few, const std::string& many);
