// What a screen reader learns through Qt's accessibility interface: the custom
// controls on their own, then a game followed from the window's tree, and what
// the reader is told without asking (the events it would speak).
#include "bestplayers/master.h"
#include "controls/GradBtn.h"
#include "controls/RxGIFAnimator.h"
#include "controls/SpokenText.h"
#include "controls/Zt_Title.h"
#include "platform/BlockingWait.h"
#include "platform/Cp1251.h"
#include "support/Zt_Regis.h"
#include "GameWindowTest.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
// Qt tells the update handler nothing while no reader is there, and only the
// platform's accessibility can say one is (as Qt's own tests do it).
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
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

QString Description(QObject* o)
{
    return Iface(o)->text(QAccessible::Description);
}

// The whole text a reader can read from an object.
QString Content(QObject* o)
{
    QAccessibleTextInterface* text = Iface(o)->textInterface();
    return text ? text->text(0, text->characterCount()) : QStringLiteral("<no text>");
}

// What a reader is told without asking while an instance lives: every update
// the controls send, as "<kind> <object>: <text>", with the text removed and
// put in for text changes and the message of an alert. Kinds: name,
// description, text, alert, shown (an object that appears, or a notification
// that appears anew). Other updates are left out.
class Heard {
public:
    Heard()
    {
        FPrevious = QAccessible::installUpdateHandler(&Heard::note);
        current() = this;
        setActive(true);
    }
    ~Heard()
    {
        setActive(false);
        current() = nullptr;
        QAccessible::installUpdateHandler(FPrevious);
    }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;

    QStringList all;
    // Where an alert appears, the role of what sends it.
    std::vector<QAccessible::Role> alertRoles;

    // The entries that begin with this.
    QStringList about(const QString& start) const
    {
        QStringList found;
        for (const QString& entry : all)
            if (entry.startsWith(start))
                found << entry;
        return found;
    }
    void clear() { all.clear(); }

private:
    static void setActive(bool active)
    {
        QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        ASSERT_NE(platform, nullptr);
        platform->setActive(active);
    }

    static Heard*& current()
    {
        static Heard* heard = nullptr;
        return heard;
    }

    static QString who(QAccessibleEvent* event)
    {
        const QString name = event->object() ? event->object()->objectName() : QString();
        return name.isEmpty() ? QString::fromLatin1(event->object()->metaObject()->className()) : name;
    }

    static void note(QAccessibleEvent* event)
    {
        Heard* heard = current();
        if (!heard || !event->object())
            return;
        const QString object = who(event);
        switch (event->type()) {
        case QAccessible::NameChanged:
            heard->all << QStringLiteral("name %1: %2").arg(object, event->accessibleInterface()->text(QAccessible::Name));
            break;
        case QAccessible::DescriptionChanged:
            heard->all << QStringLiteral("description %1: %2")
                              .arg(object, event->accessibleInterface()->text(QAccessible::Description));
            break;
        case QAccessible::TextInserted:
            heard->all << QStringLiteral("text %1: +%2")
                              .arg(object, static_cast<QAccessibleTextInsertEvent*>(event)->textInserted());
            break;
        case QAccessible::TextRemoved:
            heard->all << QStringLiteral("text %1: -%2")
                              .arg(object, static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved());
            break;
        case QAccessible::TextUpdated: {
            auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
            heard->all << QStringLiteral("text %1: -%2 +%3").arg(object, update->textRemoved(), update->textInserted());
            break;
        }
        case QAccessible::Alert:
            heard->all << QStringLiteral("alert %1: %2").arg(object, event->accessibleInterface()->text(QAccessible::Name));
            heard->alertRoles.push_back(event->accessibleInterface()->role());
            break;
        case QAccessible::ObjectShow:
            heard->all << QStringLiteral("shown %1: %2").arg(object, event->accessibleInterface()->text(QAccessible::Name));
            break;
        default:
            break;
        }
    }

    QAccessible::UpdateHandler FPrevious = nullptr;
};

std::string Join(const QStringList& entries)
{
    return entries.join(QStringLiteral(" | ")).toStdString();
}

void Mouse(QWidget& w, QEvent::Type type, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

}  // namespace

// Failures show the text, not its bytes.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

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
    // Long: read on demand, never put in the description.
    EXPECT_EQ(text->text(QAccessible::Description), QString());
    EXPECT_EQ(Content(&titles), QStringLiteral("Тарквиль\nигра в слова"));
}

// A reader's press during one of the game's blocking waits is done after the
// wait, as a click made during it would be: a button, a menu item and a banner
// picture, each pressed from inside a wait that answers the reader.
TEST(Accessibility, WhatAReaderAsksDuringAWaitIsDoneAfterIt)
{
    TGradBtn button;
    button.SetCaption("Ок"_cp);
    QMenu menu;
    QAction* item = menu.addAction(QStringLiteral("Классическая игра"));
    TRxGIFAnimator picture;
    std::vector<std::string> done;
    QObject::connect(&button, &TGradBtn::OnClick, [&](TGradBtn*) { done.push_back("button"); });
    QObject::connect(item, &QAction::triggered, [&] { done.push_back("item"); });
    QObject::connect(&picture, &TRxGIFAnimator::Click, [&] { done.push_back("picture"); });

    QObject bridge;  // stands for Qt's accessibility bridge
    std::vector<std::string> doneInside;
    QMetaObject::invokeMethod(
        &bridge,
        [&] {
            for (QObject* o : {static_cast<QObject*>(&button), static_cast<QObject*>(item),
                               static_cast<QObject*>(&picture)})
                Iface(o)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            doneInside = done;
        },
        Qt::QueuedConnection);
    platform::BlockingWait(50, &bridge);
    EXPECT_TRUE(doneInside.empty());
    EXPECT_TRUE(done.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(done, (std::vector<std::string>{"button", "item", "picture"}));

    // Gone before the wait is over: nothing is done, nothing breaks.
    done.clear();
    auto doomed = std::make_unique<TGradBtn>();
    QObject::connect(doomed.get(), &TGradBtn::OnClick, [&](TGradBtn*) { done.push_back("doomed"); });
    QMetaObject::invokeMethod(
        &bridge,
        [&] {
            Iface(doomed.get())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            doomed.reset();
        },
        Qt::QueuedConnection);
    platform::BlockingWait(50, &bridge);
    QCoreApplication::processEvents();
    EXPECT_TRUE(done.empty());
}

// The masked word and the status line: each change is told once, whole; the
// same text again, or the same with other blanks at its ends, tells nothing.
// On the screen a new text is also a notification shown anew, which is what
// Orca speaks; hidden, the label is shown when it appears, with its text then.
TEST(Accessibility, ASpokenLabelTellsEachChangeOnceAndWhole)
{
    controls::SpokenLabel label;
    label.setObjectName(QStringLiteral("word"));
    Heard heard;
    label.SetText(QStringLiteral("***"));
    EXPECT_EQ(Join(heard.about(QStringLiteral("text"))), "text word: +***");
    EXPECT_TRUE(heard.about(QStringLiteral("shown")).isEmpty()) << "hidden: not shown";
    heard.clear();
    label.show();
    EXPECT_EQ(Join(heard.about(QStringLiteral("shown word"))), "shown word: ***");

    const struct {
        const char* text;
        const char* told;  // "" for nothing
        bool shown;
    } steps[] = {
        {"*О*", "text word: -*** +*О*", true},
        {"*О*", "", false},
        {"  *О* ", "", false},
        {"  Есть такая буква ! О", "text word: -*О* +Есть такая буква ! О", true},
        {"", "text word: -Есть такая буква ! О", false},
        {"", "", false},
        {"КОТ", "text word: +КОТ", true},
    };
    for (const auto& step : steps) {
        heard.clear();
        label.SetText(QString::fromUtf8(step.text));
        EXPECT_EQ(label.text(), QString::fromUtf8(step.text)) << "shown as given";
        EXPECT_EQ(Join(heard.about(QStringLiteral("text"))), step.told) << step.text;
        EXPECT_EQ(Join(heard.about(QStringLiteral("shown"))),
                  step.shown ? "shown word: " + QString::fromUtf8(step.text).trimmed().toStdString() : "")
            << step.text;
        EXPECT_LE(heard.about(QStringLiteral("name")).size(), 1) << step.text;
        EXPECT_EQ(Name(&label), QString::fromUtf8(step.text).trimmed());
        EXPECT_EQ(Content(&label), QString::fromUtf8(step.text).trimmed());
    }
    EXPECT_EQ(Iface(&label)->role(), QAccessible::Notification);
}

TEST(Accessibility, TheBestPlayersWindowIsNamedByItsTitle)
{
    TBestUser window;
    window.SetTitle("Классическая игра - 7 букв "_cp);
    EXPECT_EQ(Name(&window), QStringLiteral("Классическая игра - 7 букв"));
    EXPECT_EQ(Iface(&window)->role(), QAccessible::Dialog);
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
    EXPECT_EQ(word->role(), QAccessible::Notification);
    EXPECT_EQ(word->text(QAccessible::Name), QStringLiteral("***"));
    EXPECT_EQ(word->text(QAccessible::Description), QStringLiteral("Загаданное слово"));
    QLabel* status = form->statusBar()->findChild<QLabel*>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(Iface(status)->role(), QAccessible::Notification);
    EXPECT_EQ(Iface(status)->parent()->role(), QAccessible::StatusBar);
    EXPECT_EQ(Description(status), QString()) << "spoken with every new text";
    EXPECT_EQ(Name(status), status->text().trimmed());
    EXPECT_FALSE(Name(status).isEmpty());

    QAccessibleInterface* letterK = withRole(QAccessible::Button).at(11);
    ASSERT_EQ(letterK->text(QAccessible::Name), QStringLiteral("К"));
    letterK->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(word->text(QAccessible::Name), QStringLiteral("К**"));
    EXPECT_EQ(Name(status), status->text().trimmed());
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
    EXPECT_EQ(Description(control<TZtTitle>("ZtTitle1")), QStringLiteral("Об игре и о том, как играть"));
    EXPECT_EQ(Content(control<TZtTitle>("ZtTitle1")), QStringLiteral("Тарквиль"));
    EXPECT_EQ(Name(control<QWidget>("Panel2")), QStringLiteral("Клавиатура"));
    EXPECT_EQ(Name(control<QTextEdit>("Memo1")), QStringLiteral("Вопрос"));
}

// ---- what a reader is told as a game goes -------------------------------------

namespace {

class HeardGame : public GameTree {
protected:
    void SetUp() override
    {
        GameTree::SetUp();
        form->statusBar()->findChild<QLabel*>()->setObjectName(QStringLiteral("StatusText"));
    }

    TGradBtn* keyOf(const char* utf8Letter) const
    {
        const std::string caption = platform::ToCp1251(QString::fromUtf8(utf8Letter));
        for (TGradBtn* key : form->findChildren<TGradBtn*>())
            if (key->Caption() == caption)
                return key;
        ADD_FAILURE() << utf8Letter;
        return nullptr;
    }

    void press(const char* utf8Letters)
    {
        for (const QChar letter : QString::fromUtf8(utf8Letters))
            keyOf(QString(letter).toUtf8().constData())->Click();
    }

    // The masked word and the status line as a notification shown: what Orca speaks.
    static std::string spoken(const Heard& heard)
    {
        QStringList shown;
        for (const QString& entry : heard.about(QStringLiteral("shown ")))
            if (entry.startsWith(QStringLiteral("shown Label1")) || entry.startsWith(QStringLiteral("shown StatusText")))
                shown << entry;
        return Join(shown);
    }
};

}  // namespace

TEST_F(HeardGame, AReaderIsToldEachChangeOnceAndTheWinAsAnAlert)
{
    Heard heard;
    form->N2Click();  // КОТ
    EXPECT_EQ(Join(heard.about(QStringLiteral("text Label1"))), "text Label1: +***");
    EXPECT_EQ(Join(heard.about(QStringLiteral("text StatusText"))), "text StatusText: +Не дай себя повесить!");
    EXPECT_EQ(spoken(heard), "shown StatusText: Не дай себя повесить! | shown Label1: ***");

    heard.clear();
    press("О");
    EXPECT_EQ(Join(heard.about(QStringLiteral("text"))),
              "text StatusText: -Не дай себя повесить! | text Label1: -*** +*О* | "
              "text StatusText: +Есть такая буква ! О");
    EXPECT_EQ(spoken(heard), "shown Label1: *О* | shown StatusText: Есть такая буква ! О");
    EXPECT_EQ(Join(heard.about(QStringLiteral("description"))), "description AlphaButton16: есть в слове");

    heard.clear();
    press("Б");
    EXPECT_EQ(Join(heard.about(QStringLiteral("description"))),
              "description AlphaButton2: нет в слове | description Image1: Ошибок: 1 из 12");
    EXPECT_EQ(Join(heard.about(QStringLiteral("text"))),
              "text StatusText: -Есть такая буква ! О | text StatusText: +Нет буквы Б в этом слове!");
    EXPECT_EQ(spoken(heard), "shown StatusText: Нет буквы Б в этом слове!") << "the mask stays as it was";
    EXPECT_EQ(Description(keyOf("Б")), QStringLiteral("нет в слове"));
    EXPECT_EQ(Description(keyOf("О")), QStringLiteral("есть в слове"));
    EXPECT_EQ(Description(keyOf("К")), QString()) << "an untried key says nothing of the word";

    heard.clear();
    press("Б");
    EXPECT_TRUE(heard.about(QStringLiteral("description AlphaButton2")).isEmpty()) << "still missed: nothing new";
    EXPECT_EQ(Join(heard.about(QStringLiteral("text"))), "text StatusText: -Нет буквы Б в этом слове! | "
                                                         "text StatusText: +Нет буквы Б в этом слове!")
        << "the status is cleared and shown again, as on the screen";
    EXPECT_EQ(spoken(heard), "shown StatusText: Нет буквы Б в этом слове!");

    heard.clear();
    press("КТ");
    EXPECT_EQ(Join(heard.about(QStringLiteral("alert"))), "alert EFD_Msg: Игра окончена, Вы выиграли!");
    EXPECT_EQ(heard.alertRoles, std::vector<QAccessible::Role>{QAccessible::AlertMessage});
    EXPECT_EQ(Join(heard.about(QStringLiteral("text EFD_Msg"))), "text EFD_Msg: +Игра окончена, Вы выиграли!")
        << "the event itself carries the message";
    EXPECT_EQ(heard.about(QStringLiteral("text Label1: -*О* +КО*")).size(), 1);
    EXPECT_EQ(heard.about(QStringLiteral("text Label1: -КО* +КОТ")).size(), 1);
    EXPECT_EQ(spoken(heard), "shown Label1: КО* | shown StatusText: Есть такая буква ! К | "
                             "shown Label1: КОТ | shown StatusText: Есть такая буква ! Т");
    EXPECT_EQ(std::adjacent_find(heard.all.begin(), heard.all.end()), heard.all.end()) << Join(heard.all);

    // A new game forgets what was tried.
    heard.clear();
    form->N2Click();
    EXPECT_EQ(Join(heard.about(QStringLiteral("description Alpha"))),
              "description AlphaButton2:  | description AlphaButton12:  | description AlphaButton16:  | "
              "description AlphaButton20: ");
    for (TGradBtn* key : form->findChildren<TGradBtn*>())
        EXPECT_EQ(Description(key), QString()) << key->objectName().toStdString();
}

// However the game is lost, the message and the word are an alert, once.
TEST_F(HeardGame, TheLossIsAnAlertThatNamesTheWord)
{
    const std::function<void()> losses[] = {
        [this] { press("БВГДЕЁЖЗИЙЛМ"); },
        [this] {
            fakes.dialogs.answers.push_back({true, "пёс"_cp, true});
            control<TGradBtn>("GradButton1")->Click();
        },
    };
    for (const auto& lose : losses) {
        form->N2Click();
        Heard heard;
        lose();
        EXPECT_EQ(Join(heard.about(QStringLiteral("alert"))), "alert EFD_Msg: Игра окончена, Вы проиграли! Слово: КОТ");
        EXPECT_EQ(heard.about(QStringLiteral("text EFD_Msg")).size(), 1);
    }
}

TEST_F(HeardGame, ThePictureSaysHowFarTheHangmanIs)
{
    form->N2Click();
    press("БВ");
    EXPECT_EQ(Description(control<QLabel>("Image1")), QStringLiteral("Ошибок: 2 из 12"));
    EXPECT_EQ(Name(control<QLabel>("Image1")), QStringLiteral("Рисунок тарквиля"));
    press("КОТ");  // three found in a row take an element away, then the word is won
    EXPECT_EQ(Description(control<QLabel>("Image1")), QStringLiteral("Ошибок: 1 из 12"));
}

// A reader that comes in the middle of a game hears from then on and can ask
// what went before; one that leaves stops hearing; none hears anything twice.
TEST_F(HeardGame, AReaderComingAndGoingMidGame)
{
    form->N2Click();
    press("Б");
    {
        Heard heard;
        EXPECT_EQ(Description(keyOf("Б")), QStringLiteral("нет в слове"));
        EXPECT_EQ(Content(control<QLabel>("Label1")), QStringLiteral("***"));
        press("О");
        EXPECT_EQ(heard.about(QStringLiteral("text Label1")), QStringList{QStringLiteral("text Label1: -*** +*О*")});
    }
    press("В");
    Heard again;
    press("К");
    EXPECT_EQ(Join(again.about(QStringLiteral("text"))),
              "text StatusText: -Нет буквы В в этом слове! | text Label1: -*О* +КО* | "
              "text StatusText: +Есть такая буква ! К");
    EXPECT_EQ(Description(keyOf("В")), QStringLiteral("нет в слове"));
    EXPECT_TRUE(form->Engine().GameOn());
}

// In the win's first pause (no sound is played here, so the game pauses) a
// reader presses a letter and the About box; meanwhile a letter is typed, the
// menu's new game is chosen and the game's timer is due many times. Nothing of it
// runs inside the pause or anywhere before the game is over; then, in the order
// asked, the letter is dropped (its game has ended), the box opens, the typed
// letter is dropped too, and the new game starts.
TEST_F(HeardGame, NothingAskedInTheWinsPauseRunsBeforeTheGameIsOver)
{
    std::vector<std::string> journal;
    const auto note = [&journal](const std::string& entry) { journal.push_back(entry); };
    fakes.sound.accept = false;
    fakes.sound.note = note;
    fakes.dialogs.note = note;
    QObject bridge;  // stands for Qt's accessibility bridge
    QTimer* timer = control<QTimer>("Timer1");
    int secondsInPause = -1;
    fakes.clock.note = [&](const std::string& entry) {
        note(entry);
        if (secondsInPause >= 0)
            return;
        QMetaObject::invokeMethod(
            &bridge,
            [&] {
                for (QObject* o : {static_cast<QObject*>(keyOf("Б")), static_cast<QObject*>(control<QAction>("N10"))})
                    Iface(o)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                QCoreApplication::postEvent(form.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown,
                                                                      Qt::NoModifier, QStringLiteral("в")));
                QMetaObject::invokeMethod(control<QAction>("N2"), &QAction::trigger, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        timer->setInterval(1);
        const std::int32_t before = form->Engine().Game().ElapsedSeconds;
        platform::BlockingWait(30, &bridge);
        secondsInPause = form->Engine().Game().ElapsedSeconds - before;
        timer->setInterval(1000);
    };

    form->N2Click();  // КОТ
    press("КО");
    journal.clear();
    press("Т");
    EXPECT_EQ(secondsInPause, 0) << "no tick of the game's timer";
    ASSERT_EQ(journal.size(), 9u);
    EXPECT_EQ(journal[7].rfind("input:", 0), 0u) << "the name prompt";
    journal[7] = "input:";
    EXPECT_EQ(journal, (std::vector<std::string>{"sound:click_1", "sound:Prelestn", "sound:Slovo", "sound:Povezlo",
                                                 "pause:2000", "sound:kto-tam", "pause:2000", "input:",
                                                 "window:BestUser"}))
        << "nothing the reader or the player asked came between";
    EXPECT_FALSE(form->Engine().GameOn());

    journal.clear();
    QCoreApplication::processEvents();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].rfind("box:Тарквиль, версия"_cp, 0), 0u) << journal[0];
    EXPECT_EQ(journal[1], "sound:Bog") << "the letters were for the game that is over; the new game starts";
    EXPECT_TRUE(form->Engine().GameOn());
    EXPECT_EQ(Description(keyOf("Б")), QString()) << "not tried in the new game";
    EXPECT_EQ(Description(keyOf("В")), QString());
}

// Menu captions keep their blanks on the screen; their names have none.
TEST_F(HeardGame, MenuItemsAreNamedWithoutBlanksAtTheirEnds)
{
    std::vector<QAccessibleInterface*> todo{Iface(form->menuBar())};
    int items = 0;
    while (!todo.empty()) {
        QAccessibleInterface* i = todo.back();
        todo.pop_back();
        if (i->role() == QAccessible::MenuItem) {
            ++items;
            EXPECT_EQ(i->text(QAccessible::Name), i->text(QAccessible::Name).trimmed());
            EXPECT_FALSE(i->text(QAccessible::Name).isEmpty());
        }
        for (int k = 0; k < i->childCount(); ++k)
            todo.push_back(i->child(k));
    }
    EXPECT_GE(items, 30);

    QAction* quiz = control<QAction>("N12");
    EXPECT_EQ(quiz->text(), QStringLiteral("Тренажер \"О, Кварцель!\" "));
    QAccessibleInterface* item = Iface(quiz);
    EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("Тренажер \"О, Кварцель!\""));
    EXPECT_EQ(item->text(QAccessible::Accelerator), QStringLiteral("F3"));
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_EQ(item->parent()->object(), control<QMenu>("N1"));

    QAccessibleInterface* levels = Iface(control<QMenu>("N3")->menuAction());
    EXPECT_EQ(levels->text(QAccessible::Name), QStringLiteral("Тренажер \"О, Кварцель!\""));
    ASSERT_EQ(levels->childCount(), 1);
    EXPECT_EQ(levels->child(0)->object(), control<QMenu>("N3"));
    EXPECT_EQ(levels->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::showMenuAction()});

    // The press action is the item's command: here the quiz's best players.
    QAccessibleInterface* best = Iface(control<QAction>("N21"));
    EXPECT_EQ(best->text(QAccessible::Name), QStringLiteral("Тренажер \"О, Кварцель!\""));
    best->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(fakes.dialogs.windows, std::vector<std::string>{"BestUser"});
}
