/*
 * Builds the game's main window and stands between the player and the engine. Clicks and timer
 * ticks go to FEngine, which was given this window and calls back on it to change screens, set
 * texts and ask for input. The engine's texts are Windows-1251 and become QString where they reach
 * a Qt control. Start-up runs in a fixed order: controls, menu, timers, then the checks of the
 * data files and the reading of titles and settings. The idle and game screens share one set of
 * controls that are shown, hidden and moved.
 */
#include "game/Game.h"

#include "banner/BannerGet.h"
#include "controls/Fonts.h"
#include "controls/GradBtn.h"
#include "controls/RxGIFAnimator.h"
#include "controls/SpokenText.h"
#include "controls/Zt_Title.h"
#include "platform/Application.h"
#include "platform/Cp1251.h"
#include "platform/FirstFrame.h"
#include "platform/Services.h"
#include "platform/WindowSystem.h"
#include "support/Zt_tools.h"
#include "support/Zt_toolsDesktop.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>

namespace {

// The client height includes the status bar but not the menu bar: the central widget gets 387 - 19
// = 368, and the window is 387 plus the menu's height.
constexpr int kClientWidth = 486;
constexpr int kClientHeight = 387;
constexpr int kStatusHeight = 19;
// Shared by PrepareGameScreen, which moves the logo here, and KeepBannerInWindow, which places the
// banner beside it, so the two stay in step.
constexpr int kLogoLeftInGame = 296;

// Sets both Window and Base because plain widgets paint their background with the first and text
// fields with the second. Without the auto fill a plain child widget would let its parent show
// through.
void setColors(QWidget* widget, const QColor& background, const QColor& text)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::Base, background);
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

}  // namespace

// The engine receives this window before a single control exists, so nothing may make it call back
// on the screen until createControls has run.
TForm1::TForm1(const WindowServices& services, QWidget* parent)
    : QMainWindow(parent), FServices(services), FPrefs(services.game.settings), FEngine(*this, services.game)
{
    setWindowTitle(QStringLiteral("Игра \"Тарквиль\""));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(controls::PixelFont("MS Sans Serif", 11));
    setColors(this, Qt::black, QColor(0, 255, 0));

    createControls();
    createMenu();
    createTimers();
    layout()->activate();
    // Has to come before FormCreate, which centres the logo and stretches the titles by width().
    setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    qApp->installEventFilter(this);
    FormCreate();
    platform::AfterFirstFrame(this, [this] { afterFirstFrame(); });
}

TForm1::~TForm1()
{
    // The filter hears events of the whole application, so it is taken off before the members of
    // this window are destroyed.
    qApp->removeEventFilter(this);
}

void TForm1::createControls()
{
    auto* client = new QWidget(this);
    client->setFixedSize(kClientWidth, kClientHeight - kStatusHeight);
    setColors(client, Qt::black, QColor(0, 255, 0));
    setCentralWidget(client);

    // Made before the panels, because createPanels connects the titles' ticks to it.
    RxGIF = new TRxGIFAnimator(client);
    RxGIF->setObjectName(QStringLiteral("RxGIF"));
    RxGIF->setGeometry(3, 4, 88, 31);
    RxGIF->setCursor(Qt::PointingHandCursor);
    RxGIF->SetAnimate(true);
    RxGIF->LoadFromFile(FServices.game.data.Path("logo.gif"));
    RxGIF->setAccessibleName(QStringLiteral("Тарквиль"));

    createTextControls(client);
    createPanels(client);
    createStatusBar();
}

// The masked word, the hangman picture, the banner picture and the question.
void TForm1::createTextControls(QWidget* client)
{
    Label1 = new controls::SpokenLabel(client);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The left edge and the width hold until the first game: PrepareGameScreen replaces them with
    // those of Memo1, 207 and 246.
    Label1->setGeometry(296, 227, 84, 27);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setFont(controls::PixelFont("Courier New", 24, true));
    setColors(Label1, Qt::black, Qt::red);
    Label1->setAccessibleDescription(QStringLiteral("Загаданное слово"));
    Label1->hide();

    Image1 = new QLabel(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 166, 368);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setAccessibleName(QStringLiteral("Рисунок тарквиля"));
    Image1->hide();

    RxGIFAnimator1 = new TRxGIFAnimator(client);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->setGeometry(371, 4, 88, 31);
    RxGIFAnimator1->setCursor(Qt::PointingHandCursor);
    RxGIFAnimator1->setAccessibleDescription(QStringLiteral("Реклама"));
    RxGIFAnimator1->hide();

    Memo1 = new QTextEdit(client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(207, 82, 246, 139);
    Memo1->setReadOnly(true);
    Memo1->setAccessibleName(QStringLiteral("Вопрос"));
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setFont(controls::PixelFont("MS Sans Serif", 19));
    Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    // With both scroll bars off nothing shows that a text goes on, so a question has to fit the
    // 246 by 139 box.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setColors(Memo1, Qt::black, QColor(0, 255, 0));
    // The text area is a widget of its own inside the editor, so it is given the colours
    // separately.
    setColors(Memo1->viewport(), Qt::black, QColor(0, 255, 0));
    Memo1->hide();
}

void TForm1::createPanels(QWidget* client)
{
    ZtTitle1 = new TZtTitle(client);
    ZtTitle1->setObjectName(QStringLiteral("ZtTitle1"));
    // The left edge and the width are provisional; FormCreate stretches the titles across the
    // whole window.
    ZtTitle1->setGeometry(5, 84, 85, 282);
    ZtTitle1->SetBorderStyle(TBorderStyle::bsNone);
    ZtTitle1->setFont(controls::PixelFont("MS Sans Serif", 16));
    ZtTitle1->SetFontColor(clLime);
    ZtTitle1->setAccessibleName(QStringLiteral("Титры"));
    ZtTitle1->setAccessibleDescription(QStringLiteral("Об игре и о том, как играть"));
    // The logo changes frames at the titles' ticks, so that both repaint in one
    // wake-up of the window; with the titles stopped it keeps its own timer.
    connect(ZtTitle1, &TZtTitle::Ticked, RxGIF, &TRxGIFAnimator::Tick);
    connect(ZtTitle1, &TZtTitle::IntervalChanged, RxGIF, [this](int interval) { RxGIF->SetClocked(interval > 0); });
    // The signal reports later changes only, so the state at the start is set by hand.
    RxGIF->SetClocked(ZtTitle1->Interval() > 0);

    Panel2 = new QWidget(client);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(192, 256, 276, 104);
    Panel2->setAccessibleName(QStringLiteral("Клавиатура"));
    setColors(Panel2, Qt::black, QColor(0, 255, 0));
    createKeyboard();
    Panel2->hide();
}

void TForm1::createStatusBar()
{
    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);
    Status->setFixedHeight(kStatusHeight);
    // One sunken panel on a light face, as the menu bar's.
    Status->setStyleSheet(QStringLiteral(
        "QStatusBar { background: #c0c0c0; }"
        "QStatusBar::item { border: none; }"
        "QLabel { color: black; padding: 0px 2px; border: 1px solid;"
        "  border-color: #808080 #ffffff #ffffff #808080; }"));
    Status->setAccessibleName(QStringLiteral("Строка состояния"));
    FStatusPanel = new controls::SpokenLabel(Status);
    Status->addWidget(FStatusPanel, 1);
    setStatusBar(Status);
}

void TForm1::createTimers()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Drives FEngine.CountSecond during a game. It is not started here: PrepareGameScreen starts
    // it and ShowIdleScreen stops it.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // Unlike Timer1 it runs from start-up on, whichever screen is up.
    Timer2->setInterval(5000);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    Timer2->start();

    ztBanner1 = new TztBanner(this);
    ztBanner1->setObjectName(QStringLiteral("ztBanner1"));
    ztBanner1->SetRxGifAnimator(RxGIFAnimator1);
    if (!platform::CanPlaceOwnWindows())
        KeepBannerInWindow();
}

void TForm1::KeepBannerInWindow()
{
    // Just right of the logo's place on the game screen, which the designed
    // place of the picture control would overlap.
    RxGIFAnimator1->move(kLogoLeftInGame + RxGIF->width() + 4, RxGIFAnimator1->y());
    ztBanner1->SetBForm(false);
    // Both limits are taken after the move, since they depend on the new place. With a logo 88
    // wide the banner starts at 296 + 88 + 4 = 388, which leaves 486 - 388 = 98 across, and 82 - 4
    // = 78 down to the question.
    ztBanner1->SetMaxBannerWidth(kClientWidth - RxGIFAnimator1->x());
    ztBanner1->SetMaxBannerHeight(Memo1->y() - RxGIFAnimator1->y());
}

// Start-up checks the data folder and the picture library, then reads the
// titles and the ticks of the settings. A titles file that cannot be read stops
// the reading there, so the menu keeps the ticks it was built with.
void TForm1::FormCreate()
{
    // Without its data folder nothing below can work: name the folder and stop.
    if (const std::string problem = dataFolderProblem(); !problem.empty()) {
        FServices.dialogs.messageBox(problem, "Ошибка"_cp, platform::MsgIcon::Error);
        requestTerminate();
        return;
    }
    const std::string library = FServices.game.data.Path("brinmor.dll");
    if (!QFileInfo::exists(platform::FromCp1251(library))) {
        FServices.dialogs.messageBox("Отсутствует файл \"BRINMOR.DLL\""_cp, "Ошибка"_cp, platform::MsgIcon::Error);
        requestTerminate();
    }
    FEngine.Game().ClassicMode = true;
    centreLogo();
    ZtTitle1->move(0, ZtTitle1->y());
    ZtTitle1->resize(width(), ZtTitle1->height());
    // This runs inside the constructor, where an exception let out would leave no window at all.
    // It is shown to the player instead, and start-up goes on.
    try {
        ZtTitle1->SetTitles(FServices.game.data.Lines("brinmor.txt"));
        loadSettingsTicks();
    } catch (const std::exception& e) {
        platform::Application::ShowException(e);
    }
}

// The data folder must be there and readable; the text names it.
std::string TForm1::dataFolderProblem() const
{
    const std::string dir = FServices.game.data.Dir();
    const QFileInfo folder(platform::FromCp1251(dir));
    if (!folder.isDir())
        return "Не найдена папка с файлами игры:\n"_cp + dir;
    // On Unix a folder needs the execute permission before the files in it can be opened; the read
    // permission alone just lets it be listed.
    if (!folder.isReadable() || !folder.isExecutable())
        return "Нет доступа к папке с файлами игры:\n"_cp + dir;
    return std::string();
}

// FormCreate calls this from the constructor, when the event loop may not be running yet, and an
// exit asked for then would have no effect. The zero timer holds it until the loop turns. The
// caller therefore carries on after this returns and must itself return if it has to stop.
void TForm1::requestTerminate()
{
    FTerminateRequested = true;
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void TForm1::loadSettingsTicks()
{
    MMZwuk->setChecked(FPrefs.SoundOn());
    FEngine.Game().PlayerName = FPrefs.RegisteredOwner();
    const int level = FPrefs.Level();
    // At most one of the three is ticked; a level outside 1 to 3 leaves them all clear.
    U1->setChecked(level == 1);
    U2->setChecked(level == 2);
    U3->setChecked(level == 3);
    U4->setChecked(FPrefs.CheatSheet());
    tickCategory(FPrefs.Category());
}

void TForm1::centreLogo()
{
    // A logo 88 wide in the window of 486 lands at (486 - 88) / 2 = 199.
    RxGIF->move((width() - RxGIF->width()) / 2, 4);
}

// ---- The screens, as the engine asks for them

void TForm1::ShowIdleScreen()
{
    // Undoes PrepareGameScreen and ShowGameScreen: the two menus open again, the seconds stop, the
    // game controls go and the titles return. Hiding Panel2 also turns gameScreenUp() false.
    N3->menuAction()->setEnabled(true);
    N6->menuAction()->setEnabled(true);
    Timer1->stop();
    SetStatusText(std::string());
    Image1->hide();
    Memo1->hide();
    Label1->hide();
    Panel2->hide();
    setColors(centralWidget(), Qt::black, QColor(0, 255, 0));
    ZtTitle1->show();
    centreLogo();
}

// Locks the menus, starts the seconds and lays out the controls, but shows none of them;
// ShowGameScreen does that.
void TForm1::PrepareGameScreen()
{
    N6->menuAction()->setEnabled(false);
    N3->menuAction()->setEnabled(false);
    Timer1->start();
    // Takes the left edge and width of the question box, so that the centred word stands under the
    // middle of the question.
    Label1->setGeometry(Memo1->x(), Label1->y(), Memo1->width(), Label1->height());
    RxGIF->move(kLogoLeftInGame, 4);
    // Wipes what the buttons were described with in an earlier game, so that a screen reader does
    // not read it out in this one.
    for (TGradBtn* button : Letters)
        controls::SetDescription(button, QString());
}

void TForm1::ShowGameScreen(bool quizGame)
{
    // In a quiz without the cheat sheet the question is still set in Memo1, just not visible. Any
    // other game hides the box.
    Memo1->setVisible(quizGame && U4->isChecked());
    Label1->show();
    Panel2->show();
    ZtTitle1->hide();
}

void TForm1::SetQuestion(const std::string& question)
{
    Memo1->setPlainText(platform::FromCp1251(question));
}

// Borrows the question box and shows it whatever U4 says. ShowGameScreen(false) hides that box, so
// a hint has to be shown after it.
void TForm1::ShowHint(const std::string& hint)
{
    SetQuestion(hint);
    Memo1->show();
}

bool TForm1::gameScreenUp() const
{
    // Asks for the panel's own hidden flag. isVisible() would also be false whenever the window
    // around it is not shown.
    return !Panel2->isHidden();
}

void TForm1::SetStatusText(const std::string& text)
{
    FStatusPanel->SetText(platform::FromCp1251(text));
}

void TForm1::SetMaskText(const std::string& text)
{
    Label1->SetText(platform::FromCp1251(text));
}

void TForm1::RedrawNow()
{
    // repaint() draws before it returns, while update() would wait for the event loop, so the
    // change is seen even if the caller keeps working.
    if (isVisible())
        repaint();
}

void TForm1::ShowMessage(const std::string& caption, const std::string& text, TColor windowColor)
{
    ShowMsgWindow(caption, text, windowColor, clWhite);
}

void TForm1::CloseMessage()
{
    CloseMsgWindow();
}

void TForm1::ShowError(const std::string& text)
{
    FServices.dialogs.messageBox(text, "Ошибка"_cp, platform::MsgIcon::Error);
}

void TForm1::AskWord(std::string& text)
{
    constexpr int kNoWordLimit = 32767;
    FServices.dialogs.inputBox(std::string(), "Говори если знаешь!"_cp, text, kNoWordLimit);
}

void TForm1::AskName(std::string& name)
{
    constexpr int kNameLimit = 255;
    FServices.dialogs.inputBox("Тарквиль"_cp, "Как тебя зовут?"_cp, name, kNameLimit);
}

// ---- Handlers into the engine

void TForm1::AlphaPanel1ValueChange(TGradBtn* Sender)
{
    // The handler knows the button by its Tag alone, so one handler can serve many letters.
    FEngine.TryLetter(Sender->Tag());
}

void TForm1::GradButton1Click(TGradBtn*)
{
    FEngine.NameWord();
}

void TForm1::GameClear()
{
    FEngine.GameClear();
}

void TForm1::Timer1Timer()
{
    FEngine.CountSecond();
}

// ---- The window

void TForm1::closeEvent(QCloseEvent* event)
{
    // The engine is closed before the farewell sound is played, as in N8Click.
    FEngine.Close();
    // FExiting means that N8Click has already played its own farewell, so a close event coming
    // after it must not add a second one.
    if (!FExiting && !FQuietClose)
        FormClose();
    event->accept();
}

void TForm1::CloseOnSignal()
{
    // Has to be set before close(), which runs closeEvent before it returns, and that reads the
    // flag.
    FQuietClose = true;
    close();
    // Ends the prompts and boxes still open too, so nothing waits for a player.
    QCoreApplication::exit(0);
}

void TForm1::FormClose()
{
    playFarewell("Oshibkoy");
}

// Once a termination signal closes the window, it plays nothing.
void TForm1::playFarewell(const std::string& name)
{
    // The sound switch is read from the menu tick at this moment, so a change made during the
    // session counts.
    if (!FQuietClose)
        PlayWave(FServices.game.sound, FServices.game.data.Path(name + ".wav"), MMZwuk->isChecked(), true);
}

// Leaving through the menu ends the event loop without closing the window, so
// the close sound is not heard on this path.
void TForm1::N8Click()
{
    RxGIF->SetAnimate(false);
    FEngine.Close();
    playFarewell("zahodi");
    FExiting = true;
    QCoreApplication::exit(0);
}

void TForm1::N10Click()
{
    // Adjacent literals are joined before the suffix applies, so the single _cp at the end
    // converts the whole text. A line added after it would need the suffix moved.
    const std::string text =
        "Тарквиль, версия 1.0\n"
        "\n"
        "Угадайте слово, пока не нарисован тарквиль: двенадцатая ошибка проигрывает игру.\n"
        "\n"
        "Классическая игра (F2): слово из словаря выбранной длины, разносортица "
        "или английские слова.\n"
        "Тренажер \"О, Кварцель!\" (F3): слово — ответ на вопрос викторины; "
        "со шпаргалкой вопрос виден.\n"
        "Загадать слово (F4): один игрок загадывает слово, другой его отгадывает; "
        "в таблицы лучших игроков такая игра не попадает.\n"
        "\n"
        "Баллы: +10 за каждую угаданную букву; три угаданные подряд снимают элемент "
        "тарквиля или дают 100 баллов; три промаха подряд — штраф 10 баллов; "
        "слово, названное целиком, — 25 баллов за каждую закрытую букву.\n"
        "\n"
        "Сделано на Qt 6, SDL2, SDL2_mixer, libjpeg-turbo и libcurl."_cp;
    FServices.dialogs.messageBox(text, "О программе"_cp, platform::MsgIcon::Information);
}

void TForm1::N18Click()
{
    FServices.shell.open(FPrefs.HomePage());
}

void TForm1::N19Click()
{
    FServices.shell.open("mailto:" + FPrefs.MailTo() + "?subject=" + "Тарквиль"_cp);
}

// Asks the banner for its next step while it is idle; window activation
// comes here too.
void TForm1::Timer2Timer()
{
    // A banner still busy with a step is left alone; the next tick, five seconds later, asks
    // again.
    if (ztBanner1 && !ztBanner1->Active())
        ztBanner1->NextBanner();
}

bool TForm1::event(QEvent* event)
{
    // The base class handles the event first and its answer is returned unchanged, so the banner
    // step never swallows an activation.
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate) {
        // Before the first frame an activation is merely noted. However many come, afterFirstFrame
        // makes one step for them.
        if (FFirstFrameOut)
            Timer2Timer();
        else
            FBannerDue = true;
    }
    return handled;
}

// The banner's first step reads and writes its files and may start a download:
// nothing the first sight of the window needs, so it waits until that is out.
void TForm1::afterFirstFrame()
{
    // Set before the step, so that any later activation goes straight to the banner. If none came
    // before the frame, the first step waits for an activation or for Timer2.
    FFirstFrameOut = true;
    if (FBannerDue)
        Timer2Timer();
}
