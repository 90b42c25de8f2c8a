/*
 * Builds the main window's menu bar and answers the items that start a game or set the category,
 * the level and the cheat sheet. createMenu puts the menus together with addMenu and addItem, and
 * a click runs the small function given to addItem, which calls a TForm1 handler. Those handlers
 * keep the choice in FPrefs, set the ticks themselves and, where a game is wanted, ask FEngine for
 * it. U4 and MMZwuk also pass their tick on to FEngine through a signal.
 */
#include "game/Game.h"

#include "engine/WordList.h"
#include "platform/Cp1251.h"
#include "platform/GccBug105651.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

const char* const kMenuStyle =
    "QMenuBar { background: #c0c0c0; color: black; }"
    "QMenuBar::item { background: #c0c0c0; color: black; padding: 1px 7px; margin: 1px 1px;"
    "  border: 2px outset #e8e8e8; }"
    "QMenuBar::item:selected, QMenuBar::item:pressed { border-style: inset; background: #b0b0b0; }"
    "QMenu { background: #c0c0c0; color: black; border: 2px outset #e8e8e8; }"
    "QMenu::item { padding: 3px 24px 3px 24px; }"
    "QMenu::item:selected { background: #000080; color: white; }"
    "QMenu::item:disabled { color: #808080; }"
    "QMenu::separator { height: 2px; background: #808080; margin: 3px 2px; }";

// Items of the first menu carry group index 1; it changes nothing.
constexpr int kGameGroup = 1;

// For captions written in this source as UTF-8. Strings from the settings are in code page 1251
// and go through platform::FromCp1251 instead.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The menu hangs either on the bar or inside another menu. When bar is null, into must be a real
// menu, as it is used without a check.
QMenu* addMenu(QWidget* parent, QMenuBar* bar, QMenu* into, const char* name, const char* caption)
{
    auto* menu = new QMenu(text(caption), parent);
    menu->setStyleSheet(QString::fromLatin1(kMenuStyle));
    menu->setFont(parent->font());
    menu->setObjectName(QString::fromLatin1(name));
    // The menu and the action that opens it are separate objects, so both get the name, and a
    // search by name finds either.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    if (bar)
        bar->addMenu(menu);
    else
        into->addMenu(menu);
    return menu;
}

void addSeparator(QMenu* menu, const char* name)
{
    QAction* line = menu->addSeparator();
    line->setObjectName(QString::fromLatin1(name));
}

}  // namespace

// A null item gives 0, and so does an item that was never given data, because an empty QVariant
// converts to 0.
int TForm1::Tag(const QAction* item)
{
    return item ? item->data().toInt() : 0;
}

// Makes an item that calls its handler. A tickable item keeps the tick the
// handler gives it: Qt's own toggle on click is undone before the handler runs.
template <typename Handler>
static QAction* addItem(TForm1* form, QMenu* menu, const char* name, const char* caption, Handler handler,
                        bool tickable = false)
{
    auto* item = new QAction(text(caption), form);
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(tickable);
    menu->addAction(item);
    // The form is the context object, so the connection ends with it. A shortcut raises the same
    // signal as a click and takes the same path.
    QObject::connect(item, &QAction::triggered, form, [form, item, handler](bool checked) {
        // The signal carries the state after Qt's toggle. Clicking an unticked item arrives with
        // checked true, so the tick is set back to false and the handler starts from the state
        // before the click.
        if (item->isCheckable())
            item->setChecked(!checked);
        handler(form, item);
    });
    return item;
}

void TForm1::createMenu()
{
    QMenuBar* bar = menuBar();
    bar->setStyleSheet(QString::fromLatin1(kMenuStyle));
    bar->setCursor(Qt::ArrowCursor);
    bar->setFont(font());

    N1 = addMenu(this, bar, nullptr, "N1", "Игра");
    N2 = addItem(this, N1, "N2", "Классическая игра", [](TForm1* f, QAction*) { f->N2Click(); });
    N2->setToolTip(text("Начать новую Классическую игру"));
    N2->setShortcut(QKeySequence(Qt::Key_F2));
    N12 = addItem(this, N1, "N12", "Тренажер \"О, Кварцель!\" ", [](TForm1* f, QAction*) { f->N12Click(); });
    N12->setToolTip(text("Начать новую игру по мотивам \"О, Кварцель!\""));
    N12->setShortcut(QKeySequence(Qt::Key_F3));
    FriendItem = addItem(this, N1, "FriendItem", "Загадать слово…", [](TForm1* f, QAction*) { f->FriendWordClick(); });
    FriendItem->setToolTip(text("Загадать слово другому игроку"));
    FriendItem->setShortcut(QKeySequence(Qt::Key_F4));
    addSeparator(N1, "N16");
    N13 = addMenu(this, nullptr, N1, "N13", "Лучшие игроки");
    N110 = addItem(this, N13, "N110", "Классическая игра", [](TForm1* f, QAction*) { f->N110Click(); });
    N21 = addItem(this, N13, "N21", "Тренажер \"О, Кварцель!\" ", [](TForm1* f, QAction*) { f->N21Click(); });
    addSeparator(N1, "N7");
    N8 = addItem(this, N1, "N8", "Выход", [](TForm1* f, QAction*) { f->N8Click(); });
    N8->setToolTip(text("Выход из программы"));
    N8->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    // Covers the direct entries of N1, with its separators and the entry that opens N13, but not
    // the items inside N13.
    for (QAction* item : N1->actions())
        item->setProperty("GroupIndex", kGameGroup);

    N11 = addMenu(this, bar, nullptr, "N11", "Настройка");
    N6 = addMenu(this, nullptr, N11, "N6", "Классическая игра");
    // From 3 to 15 the tag is the word length, with 15 also standing for longer words; 98 and 99
    // are categories that are not lengths.
    static const struct {
        int tag;
        const char* caption;
    } categories[] = {
        {3, "3 буквы"},   {4, "4 буквы"},   {5, "5 букв"},   {6, "6 букв"},   {7, "7 букв"},
        {8, "8 букв"},    {9, "9 букв"},    {10, "10 букв"}, {11, "11 букв"}, {12, "12 букв"},
        {13, "13 букв"},  {14, "14 букв"},  {15, "15 букв и более"},
        {98, "Разносортица"}, {99, "Английские слова"},
    };
    // These items share K3Click, which learns the category from the data of the item that sent the
    // click. A new row here therefore needs no handler of its own, but its tag must be unique, or
    // tickCategory would tick two items.
    for (const auto& category : categories) {
        BRINMOR_GCC_BUG_105651_BEGIN
        const std::string name = "K" + std::to_string(category.tag);
        BRINMOR_GCC_BUG_105651_END
        QAction* item = addItem(this, N6, name.c_str(), category.caption,
                                [](TForm1* f, QAction* sender) { f->K3Click(sender); }, true);
        item->setData(category.tag);
        Categories.push_back(item);
    }
    addSeparator(N6, "N15");
    // The player's own list has its own handler, as a file may have to be chosen before there is
    // anything to play.
    QAction* own = addItem(this, N6, "K100", "Свой словарь…", [](TForm1* f, QAction*) { f->K100Click(); }, true);
    own->setData(words::kOwnCategory);
    own->setToolTip(text("Слова из своего файла: одно слово в строке"));
    // It joins Categories like the others, so that tickCategory clears its tick when another
    // category is chosen.
    Categories.push_back(own);
    N3 = addMenu(this, nullptr, N11, "N3", "Тренажер \"О, Кварцель!\" ");
    N3->menuAction()->setToolTip(text("Выбрать уровень"));
    U1 = addItem(this, N3, "U1", "Школьник", [](TForm1* f, QAction*) { f->U1Click(); }, true);
    // The level numbers 1 to 3 match those that U1Click, U2Click and U3Click pass to chooseLevel.
    U1->setData(1);
    U2 = addItem(this, N3, "U2", "Студент", [](TForm1* f, QAction*) { f->U2Click(); }, true);
    U2->setData(2);
    U3 = addItem(this, N3, "U3", "Профессор", [](TForm1* f, QAction*) { f->U3Click(); }, true);
    U3->setData(3);
    addSeparator(N3, "N4");
    // One click changes this tick three times: Qt toggles it, addItem undoes that and U4Click sets
    // it. The toggled signal below fires each time, so the engine is told true, false, true when
    // it is switched on, and the last value stands.
    U4 = addItem(this, N3, "U4", "Шпаргалка", [](TForm1* f, QAction*) { f->U4Click(); }, true);
    // The quiz's tables follow the tick, whoever sets it.
    connect(U4, &QAction::toggled, this, [this](bool ticked) { FEngine.SetCheatSheet(ticked); });
    addSeparator(N11, "N5");
    MMZwuk = addItem(this, N11, "MMZwuk", "Звук", [](TForm1* f, QAction*) { f->MMZwukClick(); }, true);
    // The game's sounds follow the tick, whoever sets it.
    connect(MMZwuk, &QAction::toggled, this, [this](bool ticked) { FEngine.SetSoundOn(ticked); });
    MMZwuk->setToolTip(text("Включение/выключение звука"));
    // Must follow the connection above: the item starts unticked, so this call is a change, raises
    // toggled and switches the engine's sound on as well.
    MMZwuk->setChecked(true);

    N9 = addMenu(this, bar, nullptr, "N9", "Помощь");
    N10 = addItem(this, N9, "N10", "О программе", [](TForm1* f, QAction*) { f->N10Click(); });
    N10->setToolTip(text("О программе"));
    addSeparator(N9, "N14");
    N18 = addItem(this, N9, "N18", "Домашняя страница", [](TForm1* f, QAction*) { f->N18Click(); });
    N18->setToolTip(platform::FromCp1251(FPrefs.HomePage()));
    N19 = addItem(this, N9, "N19", "Напишите письмо", [](TForm1* f, QAction*) { f->N19Click(); });
    N19->setToolTip(platform::FromCp1251(FPrefs.MailTo()));
}

// ---- The game commands. A new game waits for the input that came before it.

void TForm1::N2Click()
{
    FEngine.NewClassicGame();
}

void TForm1::N12Click()
{
    FEngine.NewQuizGame();
}

void TForm1::K3Click(QAction* Sender)
{
    // NewClassicGame takes no category, so the choice is stored and ticked before the game is
    // asked for.
    FPrefs.SetCategory(Tag(Sender));
    tickCategory(Tag(Sender));
    FEngine.NewClassicGame();
}

// Keeps at most one category ticked: with 7 only K7 stays, and a number that no item carries
// clears them all. setChecked does not raise triggered, so no game is started from here.
void TForm1::tickCategory(int category)
{
    for (QAction* item : Categories)
        item->setChecked(Tag(item) == category);
}

// Sets all three ticks from one number, which makes the levels exclusive without a Qt action
// group. Picking the level already in force puts back the tick that addItem took away, and starts
// a new quiz game all the same.
void TForm1::chooseLevel(int level)
{
    U1->setChecked(level == 1);
    U2->setChecked(level == 2);
    U3->setChecked(level == 3);
    FPrefs.SetLevel(level);
    N12Click();
}

void TForm1::U1Click()
{
    chooseLevel(1);
}

void TForm1::U2Click()
{
    chooseLevel(2);
}

void TForm1::U3Click()
{
    chooseLevel(3);
}

void TForm1::U4Click()
{
    // addItem has already undone Qt's toggle, so the tick is turned over here, and the new state
    // is what gets stored. Unlike a change of level, this asks for no new game.
    U4->setChecked(!U4->isChecked());
    FPrefs.SetCheatSheet(U4->isChecked());
}
