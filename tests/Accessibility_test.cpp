// What a screen reader learns through Qt's accessibility interface: the custom
// controls on their own, then a game followed from the window's tree.
#include "controls/GradBtn.h"
#include "controls/RxGIFAnimator.h"
#include "controls/Zt_Title.h"
#include "platform/Cp1251.h"
#include "support/Zt_Regis.h"
#include "GameWindowTest.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

QAccessibleInterface* Iface(QObject* o)
{
    return QAccessible::queryAccessibleInterface(o);
}

QString Name(QObject* o)
{
    return Iface(o)->text(QAccessible::Name);
}

void Mouse(QWidget& w, QEvent::Type type, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

}  // namespace

TEST(Accessibility, GradientButtonIsAButtonNamedByItsCaption)
{
    TGradBtn b;
    b.SetCaption("&Файл"_cp);
    QAccessibleInterface* iface = Iface(&b);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Файл"));
    EXPECT_EQ(iface->text(QAccessible::Accelerator), QStringLiteral("Alt+Ф"));
    EXPECT_TRUE(iface->state().focusable);

    const std::pair<const char*, const char*> captions[] = {
        {"Знаю слово!", "Знаю слово!"}, {"A&&B", "A&B"}, {"Ж", "Ж"}, {" ", ""}};
    for (const auto& [caption, name] : captions) {
        b.SetCaption(platform::ToCp1251(QString::fromUtf8(caption)));
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(name)) << caption;
    }
    // A name given on purpose wins over the caption.
    b.setAccessibleName(QStringLiteral("Закрыть окно"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Закрыть окно"));
}

TEST(Accessibility, PressActionClicksAndHeldButtonIsPressed)
{
    TGradBtn b;
    b.SetCaption("Ок"_cp);
    int clicks = 0;
    QObject::connect(&b, &TGradBtn::OnClick, [&](TGradBtn*) { ++clicks; });
    QAccessibleInterface* iface = Iface(&b);
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);

    EXPECT_FALSE(iface->state().pressed);
    Mouse(b, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_TRUE(iface->state().pressed);
    Mouse(b, QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_FALSE(iface->state().pressed);
    EXPECT_EQ(clicks, 2);

    b.setEnabled(false);
    EXPECT_TRUE(iface->state().disabled);
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 2);
}

TEST(Accessibility, PicturesAndTitles)
{
    TRxGIFAnimator banner;
    banner.SetHint("Заходите к нам"_cp);
    QAccessibleInterface* picture = Iface(&banner);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name), QStringLiteral("Заходите к нам"));
    // A press action only where a click does something.
    EXPECT_FALSE(picture->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    int clicks = 0;
    QObject::connect(&banner, &TRxGIFAnimator::Click, [&] { ++clicks; });
    picture->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);

    TZtTitle titles;
    titles.setAccessibleName(QStringLiteral("Титры"));
    titles.SetTitles({"Тарквиль"_cp, "игра в слова"_cp});
    QAccessibleInterface* text = Iface(&titles);
    EXPECT_EQ(text->role(), QAccessible::StaticText);
    EXPECT_EQ(text->text(QAccessible::Name), QStringLiteral("Титры"));
    EXPECT_EQ(text->text(QAccessible::Description), QStringLiteral("Тарквиль\nигра в слова"));
}

// ---- a game from the window's tree -------------------------------------------

namespace {

class GameTree : public GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        writeFile("brinmor.txt", "Тарквиль\r\n"_cp);
        writeFile("DIC/7.dic", "кот\r\n"_cp);
        writeFile("DIC/99.dic", "cat\r\n");
        open().show();
    }

    // Every accessible object under the window with that role, in tree order.
    std::vector<QAccessibleInterface*> withRole(QAccessible::Role role)
    {
        std::vector<QAccessibleInterface*> found;
        std::vector<QAccessibleInterface*> todo{Iface(form.get())};
        while (!todo.empty()) {
            QAccessibleInterface* i = todo.back();
            todo.pop_back();
            if (i->role() == role && !i->state().invisible)
                found.push_back(i);
            for (int k = i->childCount() - 1; k >= 0; --k)
                todo.push_back(i->child(k));
        }
        return found;
    }

    QStringList buttonNames()
    {
        QStringList names;
        for (QAccessibleInterface* i : withRole(QAccessible::Button))
            names << i->text(QAccessible::Name);
        return names;
    }
};

}  // namespace

TEST_F(GameTree, AScreenReaderCanFollowAGame)
{
    form->N2Click();
    const QStringList buttons = buttonNames();
    ASSERT_EQ(buttons.size(), 34) << buttons.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(buttons.first(), QStringLiteral("А"));
    EXPECT_TRUE(buttons.contains(QStringLiteral("Ё")));
    EXPECT_EQ(buttons.at(32), QStringLiteral("Я"));
    EXPECT_EQ(buttons.last(), QStringLiteral("Знаю слово!"));

    // The masked word and the status line are text that follows the game.
    QAccessibleInterface* word = Iface(control<QLabel>("Label1"));
    EXPECT_EQ(word->role(), QAccessible::StaticText);
    EXPECT_EQ(word->text(QAccessible::Name), QStringLiteral("***"));
    EXPECT_EQ(word->text(QAccessible::Description), QStringLiteral("Загаданное слово"));
    QLabel* status = form->statusBar()->findChild<QLabel*>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(Iface(status)->role(), QAccessible::StaticText);
    EXPECT_EQ(Name(status), status->text());
    EXPECT_FALSE(Name(status).isEmpty());

    QAccessibleInterface* letterK = withRole(QAccessible::Button).at(11);
    ASSERT_EQ(letterK->text(QAccessible::Name), QStringLiteral("К"));
    letterK->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(word->text(QAccessible::Name), QStringLiteral("К**"));
    EXPECT_EQ(Name(status), status->text());
}

TEST_F(GameTree, LetterNamesFollowTheKeyboardIntoEnglish)
{
    RegWriteInt(kGameSection, "Классика"_cp, 99, kGameKeyPath);
    form->N2Click();
    const QStringList english = buttonNames();
    ASSERT_EQ(english.size(), 34);
    EXPECT_EQ(english.first(), QStringLiteral("A"));
    EXPECT_EQ(english.at(25), QStringLiteral("Z"));
    EXPECT_EQ(english.last(), QStringLiteral("Знаю слово!"));

    RegWriteInt(kGameSection, "Классика"_cp, 7, kGameKeyPath);
    form->N2Click();
    EXPECT_EQ(buttonNames().first(), QStringLiteral("А"));
}

TEST_F(GameTree, IdleScreenNamesItsPicturesAndTitles)
{
    EXPECT_EQ(Name(control<TRxGIFAnimator>("RxGIF")), QStringLiteral("Тарквиль"));
    EXPECT_EQ(Iface(control<TRxGIFAnimator>("RxGIF"))->role(), QAccessible::Graphic);
    EXPECT_EQ(Name(control<TZtTitle>("ZtTitle1")), QStringLiteral("Титры"));
    EXPECT_EQ(Iface(control<TZtTitle>("ZtTitle1"))->text(QAccessible::Description), QStringLiteral("Тарквиль"));
    EXPECT_EQ(Name(control<QWidget>("Panel2")), QStringLiteral("Клавиатура"));
    EXPECT_EQ(Name(control<QTextEdit>("Memo1")), QStringLiteral("Вопрос"));
}
