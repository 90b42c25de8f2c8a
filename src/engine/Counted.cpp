/*
 * Chooses a noun's form from the number's last two digits.
 */
#include "engine/Counted.h"

std::string Counted(std::size_t n, const std::string& one, const std::string& few, const std::string& many)
{
    const std::size_t tens = n % 100;
    const std::size_t units = n % 10;
    const std::string* form = &many;
    // 111 leaves 11 here and keeps many; 121 leaves 21 and takes one.
    if (tens < 11 || tens > 14) {
        if (units == 1)
            form = &one;
        else if (units >= 2 && units <= 4)
            form = &few;
    }
    return std::to_string(n) + ' ' + *form;
}
