/*
 * Follows a result from the ini file to the best-players window. A helper picks the file for the
 * current data location, updates the table and hands the rows to ShowBestTable, whose dialog
 * service is a fake. The fake's callback copies the window's contents into a record that the tests
 * compare afterwards. Other tests change the location or block the file to see where the table is
 * kept and that a failed write opens no window. The last part builds the real window and checks
 * its focus, closing and layout.
 */
#include "bestplayers/master.h"

#include "controls/GradBtn.h"
#include "engine/BestStore.h"
#include "engine/BestTable.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "support/Zt_Ini.h"
#include "support/Zt_tools.h"
#include "Fakes.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Plain copies of the texts, so the checks do not depend on the window still existing after the
// call.
struct Seen {
    QString title;
    std::vector<QStringList> rows;
};

class BestUserTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeServices services;
    Seen seen;
    // The game's data folder: the test's own, as a build folder.
    platform::DataLocation location{dir.path().toStdString() + "/", true};

    void SetUp() override
    {
        // What the table window holds when it is shown.
        services.dialogs.onWindow = [this](QDialog& window) {
            // The cast gives null for any other kind of window; that is reported as a failure, and
            // the callback returns before touching the table's widgets.
            auto* table = qobject_cast<TBestUser*>(&window);
            if (!table) {
                ADD_FAILURE() << "not the best-players window";
                return 0;
            }
            seen.title = table->Label2->text();
            for (int i = 0; i < table->ListView1->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = table->ListView1->topLevelItem(i);
                // Trimming the name makes the comparison independent of the blanks that pad it in
                // the file.
                seen.rows.push_back({item->text(0), item->text(1).trimmed(), item->text(2)});
            }
            return 1;
        };
    }
    const std::vector<std::string>& shown() const { return services.dialogs.windows; }

    // A table brought up to date and shown, over the file the program keeps.
    void ShowBestPlayers(const std::string& key, const std::string& playerName, const std::string& scoreText,
                         const std::string& title)
    {
        // The path is worked out when the store asks for it, from the location as it is then, so a
        // test may change location before calling this helper.
        IniBestStore store([this] { return platform::KeptFile(location, "brinmor.ini"); });
        // The update is an argument of this call and so finishes first. If it throws,
        // ShowBestTable is never entered.
        ShowBestTable(services.dialogs, title,
                      UpdateBestTable(store, key, playerName, scoreText, services.clock.today()));
    }
};

TEST_F(BestUserTest, ShowsTheRankedTableModally)
{
    const std::string ini = dir.path().toStdString() + "/brinmor.ini";
    // Short entries with neither padding nor date must still be read; their date column stays
    // empty.
    const char* entries[] = {"000120 A", "000900 B", "000050 C"};
    for (int i = 0; i < 3; ++i)
        IniWriteStr(ini, "- 7", std::to_string(i), ScrambleText(entries[i], kScrambleKey));

    ShowBestPlayers("- 7", "Игрок"_cp, "000500", "Классическая игра - 7 букв"_cp);

    // The window count and the row count are asserted, not just expected, because the indexing
    // below would run past the end of an empty list.
    ASSERT_EQ(shown(), std::vector<std::string>{"BestUser"});
    EXPECT_EQ(seen.title, QStringLiteral("Классическая игра - 7 букв"));
    ASSERT_EQ(seen.rows.size(), 10u);
    EXPECT_EQ(seen.rows[0], (QStringList{QStringLiteral("000900"), QStringLiteral("B"), QString()}));
    // 500 falls between 900 and 120, so the new row is second. Its date comes from the fake clock.
    EXPECT_EQ(seen.rows[1], (QStringList{QStringLiteral("000500"), QStringLiteral("Игрок"), QStringLiteral("15.12.2026")}));
    EXPECT_EQ(seen.rows[2][0], QStringLiteral("000120"));
    EXPECT_EQ(seen.rows[3][0], QStringLiteral("000050"));
    EXPECT_EQ(seen.rows[9], (QStringList{QStringLiteral("000000"), QString(), QString()}));
}

// On the screen: centred, the close button focused, so Enter closes it at once.
TEST_F(BestUserTest, EnterClosesTheShownWindow)
{
    TBestUser window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // focusWidget() names the child that has the focus within its window, so this holds even if
    // the platform has not activated the window.
    EXPECT_EQ(window.focusWidget(), window.GradBtn23);
    // There may be no primary screen, and then there is nothing to centre on.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        EXPECT_EQ(window.geometry().center(), screen->availableGeometry().center());
    }
    QTest::keyClick(window.GradBtn23, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(BestUserTest, RefusedWriteShowsNoWindow)
{
    // A directory in place of the file: the write cannot happen.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("brinmor.ini")));
    // The exception has to leave the whole call, so the caller learns of the failure and no empty
    // table appears.
    EXPECT_ANY_THROW(ShowBestPlayers("10", "", "", "Школьник"_cp));
    EXPECT_TRUE(shown().empty());
}

// An installed game's data folder is not the player's: the table goes to the
// player's folder, with the tables of the old copy beside the data kept.
TEST_F(BestUserTest, AnInstalledGameKeepsTheTableInThePlayersFolder)
{
    // The trailing slash is needed, since file names are appended to this text directly.
    const std::string data = dir.path().toStdString() + "/data/";
    QDir().mkpath(QString::fromStdString(data));
    // The old table has a different key from the one updated below, so finding it in the new file
    // proves that it was carried over and not just written anew.
    IniWriteStr(data + "brinmor.ini", "- 3", "0", ScrambleText("000300 Old", kScrambleKey));
    location = {data, false};
    // Must be set before the table is shown, because the player's folder is looked up under this
    // variable during that call.
    const ScopedEnv home("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));

    ShowBestPlayers("- 7", "Игрок"_cp, "000500", "Классическая игра - 7 букв"_cp);

    EXPECT_EQ(shown().size(), 1u);
    const std::string kept = dir.path().toStdString() + "/home/Zemtak/Brinmor/brinmor.ini";
    // Names are stored one byte a letter, so 11 bytes are the score, the blank and four letters.
    EXPECT_EQ(ScrambleText(IniReadStr(kept, "- 7", "0", ""), kScrambleKey).substr(0, 11), "000500 Игро"_cp);
    EXPECT_EQ(ScrambleText(IniReadStr(kept, "- 3", "0", ""), kScrambleKey), "000300 Old");
    // The copy beside the data must not gain the new table.
    EXPECT_EQ(IniReadStr(data + "brinmor.ini", "- 7", "0", "none"), "none");
}

// A home that cannot be written: the write's own error, naming the file, and no window.
TEST_F(BestUserTest, AnUnwritablePlayersFolderRaisesTheWriteError)
{
    location = {dir.path().toStdString() + "/data/", false};
    // An ordinary file stands where the home folder should be. No folder can be made beneath it,
    // even by a user whom permission bits would not stop.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ScopedEnv home("XDG_DATA_HOME", QFile::encodeName(blocker.fileName()));

    std::string message;
    try {
        ShowBestPlayers("10", "Игрок"_cp, "000100", "Школьник"_cp);
    } catch (const std::exception& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "Unable to write to " + blocker.fileName().toStdString() + "/Zemtak/Brinmor/brinmor.ini");
    EXPECT_TRUE(shown().empty());
}

TEST_F(BestUserTest, WindowLayout)
{
    TBestUser window;
    EXPECT_EQ(window.size(), QSize(433, 291));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.ListView1->geometry(), QRect(14, 23, 404, 217));
    EXPECT_EQ(window.GradBtn23->geometry(), QRect(15, 250, 405, 26));
    // The three columns take 400 of the list's 404 pixels, so they fit its width.
    EXPECT_EQ(window.ListView1->columnWidth(0), 65);
    EXPECT_EQ(window.ListView1->columnWidth(1), 235);
    EXPECT_EQ(window.ListView1->columnWidth(2), 100);
    EXPECT_EQ(window.ListView1->editTriggers(), QAbstractItemView::NoEditTriggers);
}

}  // namespace
