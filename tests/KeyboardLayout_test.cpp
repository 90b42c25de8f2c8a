// The two layouts of the letter keyboard, which the window writes on its keys
// and the engine tries.
#include "engine/KeyboardLayout.h"

#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KeyboardLayout, EveryTagCarriesOneLetterOfItsTable)
{
    // In CP1251 a letter is one byte, so tag t sits at index t - 1 of a 33-byte string: tag 1 is
    // the first letter, tag 33 the last.
    const std::string russian = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_cp;
    const std::string english = "ABCDEFGHIJKLMNOPQRSTUVWXYZ       ";
    for (int tag = 1; tag <= keyboard::kKeys; ++tag) {
        EXPECT_EQ(keyboard::Letter(false, tag), russian[std::size_t(tag - 1)]) << tag;
        EXPECT_EQ(keyboard::Letter(true, tag), english[std::size_t(tag - 1)]) << tag;
        // The way back is checked for the Russian table alone, because the English one ends in
        // repeated blanks that all lead to tag 27.
        EXPECT_EQ(keyboard::TagOf(false, russian[std::size_t(tag - 1)]), tag);
    }
    for (int tag : {0, -1, 34})
        EXPECT_EQ(keyboard::Letter(false, tag), '\0') << tag;
}

TEST(KeyboardLayout, ALetterOfNoKeyHasNoTag)
{
    EXPECT_EQ(keyboard::TagOf(true, ' '), 27) << "the first of the seven blanks";
    EXPECT_EQ(keyboard::TagOf(true, 'Z'), 26);
    EXPECT_EQ(keyboard::TagOf(false, 'A'), 0) << "a Latin A on the Russian keys";
    EXPECT_EQ(keyboard::TagOf(true, "Ё"_cp[0]), 0);
    // The zero byte is what Letter returns for a bad tag, so it must not map back to a key.
    EXPECT_EQ(keyboard::TagOf(false, '\0'), 0);
    EXPECT_EQ(keyboard::TagOf(false, '1'), 0);
}

}  // namespace
