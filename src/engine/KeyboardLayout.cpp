/*
 * Maps key tags to letters and back through one table per layout; each must hold kKeys one-byte
 * characters, since tag - 1 is the index.
 */
#include "engine/KeyboardLayout.h"

#include "platform/Cp1251.h"

#include <string>

namespace keyboard {
namespace {

// Captions by tag - 1.
const std::string& captions(bool english)
{
    static const std::string russian = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_cp;
    static const std::string latin = "ABCDEFGHIJKLMNOPQRSTUVWXYZ       ";
    return english ? latin : russian;
}

}  // namespace

char Letter(bool english, int tag)
{
    return tag >= 1 && tag <= kKeys ? captions(english)[std::size_t(tag - 1)] : '\0';
}

int TagOf(bool english, char letter)
{
    const std::size_t at = captions(english).find(letter);
    // An English 'C' is found at 2 and gives tag 3.
    return at == std::string::npos ? 0 : int(at) + 1;
}

}  // namespace keyboard
