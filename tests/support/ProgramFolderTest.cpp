/*
 * Removes the stored settings file before each test and writes test files byte for byte under dir,
 * making missing folders first.
 */
#include "ProgramFolderTest.h"

#include "platform/Cp1251.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void ProgramFolderTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    QFile::remove(platform::FromCp1251(platform::ConfigDir() + "registry.reg"));
}

// A failed ASSERT leaves only this helper; the calling test goes on.
void ProgramFolderTest::writeFile(const std::string& name, const std::string& bytes)
{
    const QString path = dir.filePath(QString::fromStdString(name));
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
    ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size())) << name;
}
