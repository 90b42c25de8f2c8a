// The standard boxes and window captions on a real X server: each run of this
// executable starts a private Xvfb and runs Qt on it, because only the X
// server shows what a window manager would put in the title bar.
#include "platform/Cp1251.h"
#include "platform/Services.h"
#include "platform/WindowTitle.h"
#include "support/Zt_toolsDesktop.h"
#include "PrivateXServer.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>


namespace {

const PrivateXServer kServer;

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// A text property of the window as the X server holds it.
std::string Property(const QWidget& w, const char* name)
{
    xcb_connection_t* c = Connection();
    const auto atomReply = std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)>(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    const auto id = xcb_window_t(w.windowHandle()->winId());
    const auto reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>(
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, atomReply->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                               nullptr),
        &std::free);
    if (!reply)
        return "?";
    const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(value, std::size_t(xcb_get_property_value_length(reply.get())));
}

std::string Title(const QWidget& w)
{
    return Property(w, "_NET_WM_NAME") + "|" + Property(w, "WM_NAME");
}

QWidget* MessageWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("EFD_Msg"))
            return w;
    return nullptr;
}

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kServer.Running()) << "Xvfb could not be started";
        ASSERT_NE(Connection(), nullptr);
    }
};

}  // namespace

TEST_F(Dialogs, EmptyCaptionLeavesTheTitleEmptyAcrossShowsAndChanges)
{
    QWidget w;
    w.resize(100, 50);
    platform::SetWindowCaption(w, QString());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(Title(w), "|");

    platform::SetWindowCaption(w, QStringLiteral("Тарквиль"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Property(w, "_NET_WM_NAME"), "Тарквиль");

    platform::SetWindowCaption(w, QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(Title(w), "|");
    w.hide();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(Title(w), "|");
}

TEST_F(Dialogs, WinMessageWindowHasAnEmptyTitle)
{
    ShowMsgWindow("", "Игра окончена, Вы выиграли!"_cp, clRed, clWhite);
    ASSERT_NE(MessageWindow(), nullptr);
    EXPECT_EQ(Title(*MessageWindow()), "|");
    CloseMsgWindow();

    ShowMsgWindow("Тарквиль"_cp, "Игра окончена, Вы проиграли!"_cp, clBlack, clWhite);
    ASSERT_NE(MessageWindow(), nullptr);
    EXPECT_EQ(Property(*MessageWindow(), "_NET_WM_NAME"), "Тарквиль");
    CloseMsgWindow();
}

// The word box: no title, Russian buttons, the desktop's look rather than the
// game window's colours and font.
TEST_F(Dialogs, InputBoxWithoutCaption)
{
    QWidget game;
    QPalette colours = game.palette();
    colours.setColor(QPalette::Window, Qt::black);
    game.setPalette(colours);
    game.setFont(QFont(QStringLiteral("Liberation Mono"), 30));
    game.show();
    QApplication::setActiveWindow(&game);

    std::string title, ok, cancel;
    QColor background;
    QFont font;
    QString text, selected;
    int limit = 0;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        QCoreApplication::processEvents();
        title = Title(*box);
        const auto* edit = box->findChild<QLineEdit*>();
        text = edit->text();
        selected = edit->selectedText();
        limit = edit->maxLength();
        const auto* buttons = box->findChild<QDialogButtonBox*>();
        ok = buttons->button(QDialogButtonBox::Ok)->text().toStdString();
        cancel = buttons->button(QDialogButtonBox::Cancel)->text().toStdString();
        background = box->palette().color(QPalette::Window);
        font = box->font();
        static_cast<QDialog*>(box)->reject();
    });
    std::string value = "*****";
    EXPECT_FALSE(platform::Dialogs().inputBox("", "Говори если знаешь!"_cp, value, 15));
    EXPECT_EQ(title, "|");
    EXPECT_EQ(ok, "OK");  // Qt's Russian keeps the Latin "OK", as Russian desktops do
    EXPECT_EQ(cancel, "Отмена");
    EXPECT_EQ(background, QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(font, QApplication::font());
    EXPECT_EQ(value, "*****");
    EXPECT_EQ(text, QStringLiteral("*****"));
    EXPECT_EQ(selected, text) << "typing replaces the starting text";
    EXPECT_EQ(limit, 15);
}

TEST_F(Dialogs, MessageBoxKeepsItsCaption)
{
    std::string title;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        QCoreApplication::processEvents();
        title = Property(*box, "_NET_WM_NAME");
        static_cast<QDialog*>(box)->accept();
    });
    platform::Dialogs().messageBox("Текст"_cp, "Информация"_cp, platform::MsgIcon::Information);
    EXPECT_EQ(title, "Информация");
}

// Replacing the player's own list asks first: "Да" replaces, "Нет" (also the
// default, and what Escape gives) keeps it.
TEST_F(Dialogs, AQuestionHasDaAndNetWithNetTheDefault)
{
    for (const bool yes : {true, false}) {
        std::string title, da, net, fallback;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            QCoreApplication::processEvents();
            title = Property(*box, "_NET_WM_NAME");
            da = box->button(QMessageBox::Yes)->text().toStdString();
            net = box->button(QMessageBox::No)->text().toStdString();
            fallback = box->defaultButton() ? box->defaultButton()->text().toStdString() : "";
            if (yes)
                box->button(QMessageBox::Yes)->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        EXPECT_EQ(platform::Dialogs().question("Заменить?"_cp, "Свой словарь"_cp), yes);
        EXPECT_EQ(title, "Свой словарь");
        EXPECT_EQ(da, "Да");
        EXPECT_EQ(net, "Нет");
        EXPECT_EQ(fallback, "Нет");
    }
}

// The file dialog gives the chosen file as the file system names it, or
// nothing on Cancel.
TEST_F(Dialogs, TheFileDialogGivesTheFileChosen)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("слова 😀.txt"));  // no code page holds the face
    QFile(file).open(QIODevice::WriteOnly);
    for (const bool choose : {true, false}) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (!choose) {
                dialog->reject();
                return;
            }
            dialog->setDirectory(dir.path());
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, which takes the selection
        });
        const auto chosen = platform::Dialogs().openFile("Свой словарь"_cp, "Тексты (*.txt)"_cp);
        if (choose) {
            ASSERT_TRUE(chosen.has_value());
            EXPECT_EQ(*chosen, QFile::encodeName(file).toStdString());
        } else {
            EXPECT_FALSE(chosen.has_value());
        }
    }
}

// The program's own windows (the best players) are run modally and give back
// how they were closed.
TEST_F(Dialogs, ShowModalRunsTheWindowModally)
{
    QDialog window;
    QWidget* modal = nullptr;
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget();
        window.done(7);
    });
    EXPECT_EQ(platform::Dialogs().showModal(window), 7);
    EXPECT_EQ(modal, &window);
    EXPECT_FALSE(window.isVisible());
}

// The test run's own guard: a modal window nobody closes fails its test within
// seconds and is closed, instead of holding the run until its timeout.
namespace {
QDialog* gForgotten = nullptr;  // the failure check runs its statement outside the test's scope
}  // namespace

TEST_F(Dialogs, AForgottenModalWindowFailsTheTest)
{
    QDialog window;
    window.setObjectName(QStringLiteral("Forgotten"));
    gForgotten = &window;
    EXPECT_NONFATAL_FAILURE(gForgotten->exec(), "A modal window was left open");
    gForgotten = nullptr;
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}
