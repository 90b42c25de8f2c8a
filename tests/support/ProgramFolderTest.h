#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

// A test whose program folder is a fresh temporary one, with fresh settings:
// the game's files are only those the test writes.
class ProgramFolderTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    void SetUp() override;

    // A file of the program folder, its folders made as needed; bytes as stored.
    void writeFile(const std::string& name, const std::string& bytes);
};
