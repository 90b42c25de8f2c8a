// Where the game finds its data, and where it writes the files it keeps beside
// them: beside the data in a build folder, in the player's folder when installed.
#include "platform/Paths.h"

#include "platform/Cp1251.h"
#include "ChildProcess.h"
#include "Fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {

std::string cp(const QString& path)
{
    return platform::ToCp1251(path);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Root may write into any folder, so a read-only folder is played by a child
// process that drops to the unprivileged "nobody" first. The child's result is
// its exit code: 0 when check returned true.
bool inUnprivilegedChild(const std::function<bool()>& check)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        _exit(check() ? 0 : 1);
    }
    // A file check takes milliseconds; a child stuck for seconds fails it.
    const std::optional<int> status = WaitForChild(pid, 10000);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

class DataFolders : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString exeDir;        // where an executable would sit
    QString installedDir;  // where the install rules put the data, seen from exeDir

    void SetUp() override
    {
        exeDir = root.filePath(QStringLiteral("prefix/games"));
        QDir().mkpath(exeDir);
        installedDir = QDir::cleanPath(exeDir + QLatin1Char('/') + QLatin1String(BRINMOR_INSTALLED_DATA_FROM_BINDIR));
    }
};

TEST_F(DataFolders, TheExecutablesFolderWinsWhenTheGameFilesLieThere)
{
    struct Case {
        const char* what;
        std::function<void(const QString&)> prepare;
        bool beside;
    };
    const Case cases[] = {
        {"picture library beside", [](const QString& d) { writeFile(d + QStringLiteral("/brinmor.dll"), "MZ"); }, true},
        {"dictionaries beside", [](const QString& d) { QDir(d).mkdir(QStringLiteral("DIC")); }, true},
        {"installed data only", [this](const QString&) { QDir().mkpath(installedDir); }, false},
        // Missing everywhere: the installed folder, so that the error names it.
        {"no data anywhere", [](const QString&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(root.filePath(QStringLiteral("prefix"))).removeRecursively();
        QDir().mkpath(exeDir);
        c.prepare(exeDir);
        const platform::DataLocation found = platform::LocateData(cp(exeDir) + "/");
        EXPECT_EQ(found.besideExecutable, c.beside);
        EXPECT_EQ(found.dir, cp(c.beside ? exeDir : installedDir) + "/");
    }
}

TEST_F(DataFolders, ABuildFolderKeepsWritingBesideItself)
{
    const QString data = root.filePath(QStringLiteral("build/bin"));
    QDir().mkpath(data);
    const ScopedEnv home("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("home"))));
    const platform::DataLocation location{cp(data) + "/", true};

    EXPECT_EQ(platform::WritableDir(location), cp(data) + "/");
    EXPECT_EQ(platform::KeptFile(location, "brinmor.ini"), cp(data) + "/brinmor.ini");
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("home/Zemtak/Brinmor"))));
}

TEST_F(DataFolders, AnInstalledGameWritesInThePlayersFolderAndCarriesTheOldCopyOver)
{
    writeFile(installedDir + QStringLiteral("/brinmor.ini"), "[- 3]\r\n0=old\r\n");
    const ScopedEnv home("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("home"))));
    const platform::DataLocation location{cp(installedDir) + "/", false};
    const QString player = root.filePath(QStringLiteral("home/Zemtak/Brinmor"));

    EXPECT_EQ(platform::WritableDir(location), cp(player) + "/");
    const std::string kept = platform::KeptFile(location, "brinmor.ini");
    EXPECT_EQ(kept, cp(player) + "/brinmor.ini");
    EXPECT_EQ(readFile(player + QStringLiteral("/brinmor.ini")), "[- 3]\r\n0=old\r\n");

    // From now on the player's copy is the one read: a newer data copy does not replace it.
    writeFile(player + QStringLiteral("/brinmor.ini"), "[- 3]\r\n0=mine\r\n");
    writeFile(installedDir + QStringLiteral("/brinmor.ini"), "[- 3]\r\n0=newer\r\n");
    EXPECT_EQ(platform::KeptFile(location, "brinmor.ini"), kept);
    EXPECT_EQ(readFile(player + QStringLiteral("/brinmor.ini")), "[- 3]\r\n0=mine\r\n");

    // A file that exists nowhere yet is simply named in the player's folder.
    EXPECT_EQ(platform::KeptFile(location, "other.ini"), cp(player) + "/other.ini");
    EXPECT_FALSE(QFileInfo::exists(player + QStringLiteral("/other.ini")));
}

TEST_F(DataFolders, AReadOnlyBuildFolderFallsBackToThePlayersFolder)
{
    const QString data = root.filePath(QStringLiteral("copy"));
    writeFile(data + QStringLiteral("/brinmor.ini"), "[10]\r\n0=kept\r\n");
    const QString home = root.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    // Reachable for the child, but only the home folder may be written by it.
    ASSERT_EQ(chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(data).constData(), 0555), 0);
    ASSERT_EQ(chmod(QFile::encodeName(home).constData(), 0777), 0);
    const ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(home));
    const platform::DataLocation location{cp(data) + "/", true};
    const std::string player = cp(home) + "/Zemtak/Brinmor/";

    EXPECT_TRUE(inUnprivilegedChild([&] {
        return platform::WritableDir(location) == player &&
               platform::KeptFile(location, "brinmor.ini") == player + "brinmor.ini";
    }));
    EXPECT_EQ(readFile(home + QStringLiteral("/Zemtak/Brinmor/brinmor.ini")), "[10]\r\n0=kept\r\n");
    chmod(QFile::encodeName(data).constData(), 0755);
}

}  // namespace
