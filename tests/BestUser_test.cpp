#include "master.h"

#include "Cp1251.h"
#include "Fakes.h"
#include "GradBtn.h"
#include "Paths.h"
#include "Zt_Ini.h"
#include "Zt_tools.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Seen {
    bool shown = false;
    QString title;
    std::vector<QStringList> rows;
    bool buttonFocused = false;
};

// Runs inside the modal loop: records what the window shows, then presses Enter.
void InspectAndPressEnter(Seen& seen)
{
    QTimer::singleShot(0, [&seen] {
        auto* window = qobject_cast<TBestUser*>(QApplication::activeModalWidget());
        if (!window)
            return;
        seen.shown = true;
        seen.title = window->Label2->text();
        for (int i = 0; i < window->ListView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = window->ListView1->topLevelItem(i);
            seen.rows.push_back({item->text(0), item->text(1).trimmed(), item->text(2)});
        }
        seen.buttonFocused = window->focusWidget() == window->GradBtn23;
        QTest::keyClick(window->GradBtn23, Qt::Key_Return);
    });
}

class BestUserTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeServices services;
    void SetUp() override { platform::SetProgramDirForTesting(dir.path().toStdString() + "/"); }
    void TearDown() override { platform::SetProgramDirForTesting(""); }
};

TEST_F(BestUserTest, ShowsRankedTableAndEnterClosesIt)
{
    const std::string ini = dir.path().toStdString() + "/brinmor.ini";
    const char* entries[] = {"000120 A", "000900 B", "000050 C"};
    for (int i = 0; i < 3; ++i)
        IniWriteStr(ini, "- 7", std::to_string(i), ScrambleText(entries[i], kScrambleKey));

    Seen seen;
    InspectAndPressEnter(seen);
    ShowBestPlayers("brinmor.ini", "- 7", "Игрок"_cp, "000500", "Классическая игра - 7 букв"_cp);

    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.buttonFocused);
    EXPECT_EQ(seen.title, QStringLiteral("Классическая игра - 7 букв"));
    ASSERT_EQ(seen.rows.size(), 10u);
    EXPECT_EQ(seen.rows[0], (QStringList{QStringLiteral("000900"), QStringLiteral("B"), QString()}));
    EXPECT_EQ(seen.rows[1], (QStringList{QStringLiteral("000500"), QStringLiteral("Игрок"), QStringLiteral("15.12.2026")}));
    EXPECT_EQ(seen.rows[2][0], QStringLiteral("000120"));
    EXPECT_EQ(seen.rows[3][0], QStringLiteral("000050"));
    EXPECT_EQ(seen.rows[9], (QStringList{QStringLiteral("000000"), QString(), QString()}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(BestUserTest, RefusedWriteShowsNoWindow)
{
    // A directory in place of the file: the write cannot happen.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("brinmor.ini")));
    Seen seen;
    InspectAndPressEnter(seen);
    EXPECT_ANY_THROW(ShowBestPlayers("brinmor.ini", "10", "", "", "Школьник"_cp));
    QApplication::processEvents();
    EXPECT_FALSE(seen.shown);
}

TEST_F(BestUserTest, WindowLayout)
{
    TBestUser window;
    EXPECT_EQ(window.size(), QSize(433, 291));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.ListView1->geometry(), QRect(14, 23, 404, 217));
    EXPECT_EQ(window.GradBtn23->geometry(), QRect(15, 250, 405, 26));
    EXPECT_EQ(window.ListView1->columnWidth(0), 65);
    EXPECT_EQ(window.ListView1->columnWidth(1), 235);
    EXPECT_EQ(window.ListView1->columnWidth(2), 100);
    EXPECT_EQ(window.ListView1->editTriggers(), QAbstractItemView::NoEditTriggers);
}

}  // namespace
