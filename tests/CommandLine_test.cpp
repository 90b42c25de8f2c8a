// The game started with "--words FILE", as a player starts it: the list is
// taken once the window is up, a bad file leaves everything as it was, and the
// option without a file is a usage error.
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "support/Zt_Regis.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kDeadlineMs = 20000;

// The game keeps the list beside its data when that folder may be written, as
// in the build folder.
QString keptList()
{
    return QFileInfo(QStringLiteral(BRINMOR_GAME)).dir().filePath(QStringLiteral("own-words.txt"));
}

class CommandLine : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QProcess game;

    void SetUp() override { QFile::remove(keptList()); }

    void TearDown() override
    {
        if (game.state() != QProcess::NotRunning) {
            game.kill();
            game.waitForFinished(5000);
        }
        QFile::remove(keptList());
    }

    QString list(const char* name, const QByteArray& bytes) const
    {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Started on the offscreen platform that the tests run with.
    void start(const QStringList& arguments)
    {
        game.start(QStringLiteral(BRINMOR_GAME), arguments);
        ASSERT_TRUE(game.waitForStarted(kDeadlineMs));
    }

    // A termination signal closes the report's box and the game with it.
    void stop()
    {
        game.terminate();
        EXPECT_TRUE(game.waitForFinished(kDeadlineMs));
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.exitCode(), 0);
    }

    static int category() { return RegReadInt(kGameSection, "Классика"_cp, 0, kGameKeyPath); }
};

// One case: the runs share the build folder's kept list, and cases of one
// program run side by side.
TEST_F(CommandLine, TakesTheListOnceTheWindowIsUpOrChangesNothing)
{
    // A bad file: the game starts and stays up, with nothing kept or chosen.
    start({QStringLiteral("--words=") + dir.filePath(QStringLiteral("missing.txt"))});
    EXPECT_FALSE(game.waitForFinished(2000)) << "the game ended: " << game.readAllStandardError().toStdString();
    stop();
    EXPECT_FALSE(QFile::exists(keptList()));
    EXPECT_EQ(category(), 0);

    start({QStringLiteral("--words"), list("list.txt", "кот\n123\nКот\nabc\n")});
    ASSERT_TRUE(QTest::qWaitFor([] { return QFile::exists(keptList()) && category() == 100; }, kDeadlineMs))
        << "the list was not taken";
    stop();
    QFile kept(keptList());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), "КОТ\n"_cp);

    start({QStringLiteral("--words")});
    ASSERT_TRUE(game.waitForFinished(kDeadlineMs));
    EXPECT_EQ(game.exitCode(), 2);
    EXPECT_NE(game.readAllStandardError().indexOf("--words needs a file"), -1);
}

}  // namespace
