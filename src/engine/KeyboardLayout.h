#pragma once

// The two layouts of the letter keyboard: the caption of each key, one
// Windows-1251 character for each tag 1 … 33. The Russian table is the
// alphabet with Ё after Е; the English one is A … Z and seven blanks. The
// window writes them on the keys; the engine tries the letter of a tag.
namespace keyboard {

inline constexpr int kKeys = 33;

// The caption of the key with that tag; '\0' for a tag outside 1 … 33.
char Letter(bool english, int tag);
// The first key that carries the letter (an English blank: 27), 0 when none does.
int TagOf(bool english, char letter);

}  // namespace keyboard
