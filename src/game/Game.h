#pragma once

#include "engine/GameEngine.h"
#include "engine/GameView.h"
#include "platform/TColor.h"

#include <QMainWindow>

#include <array>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTextEdit;
class QTimer;
class TGradBtn;
class TRxGIFAnimator;
class TZtTitle;
class TztBanner;
namespace controls {
class SpokenLabel;
}

// What the window works with: the services of its engine, and the boxes and
// the desktop shell of its own commands.
struct WindowServices {
    GameServices game;
    platform::IDialogs& dialogs;
    platform::IShell& shell;
};

// The main window: the idle screen between games, the game screen and the menu.
// The game itself is the engine's; the window shows it (as the engine's view)
// and hands it the player's input. Handlers keep the names of the controls and
// events they serve; each one is a short step into the engine or the settings.
//
// Menu items are checkable actions whose tick belongs to their handler: a click
// does not toggle it, the handler sets it (see addItem in GameMenu.cpp).
// Controls carry their designer names as object names.
class TForm1 : public QMainWindow, public IGameView {
    Q_OBJECT
public:
    explicit TForm1(const WindowServices& services, QWidget* parent = nullptr);
    ~TForm1() override;

    GameEngine& Engine() { return FEngine; }
    const GameEngine& Engine() const { return FEngine; }
    // True when start-up found the program unable to run; main then ends it.
    bool TerminateRequested() const { return FTerminateRequested; }

    // ---- The game (to the engine)
    void AlphaPanel1ValueChange(TGradBtn* Sender);
    void GradButton1Click(TGradBtn* Sender);
    void GameClear();
    void Timer1Timer();

    // ---- Menu commands
    void N2Click();   // "Классическая игра"
    void N12Click();  // "Тренажер "О, Кварцель!" "
    void FriendWordClick();  // "Загадать слово…"
    void K3Click(QAction* Sender);
    // "Свой словарь…": a file for the player's own list, or with Cancel the
    // list kept (if any); then a game of it, as a category item starts one.
    void K100Click();
    void U1Click();
    void U2Click();
    void U3Click();
    void U4Click();   // "Шпаргалка"
    void MMZwukClick();
    void N110Click();  // "Лучшие игроки": the classic table
    void N21Click();   // the quiz table
    void N8Click();   // "Выход"
    void N10Click();  // "О программе"
    void N18Click();  // "Домашняя страница"
    void N19Click();  // "Напишите письмо"

    // ---- The window
    void FormClose();
    void Timer2Timer();
    // A termination signal: the window closes as its Close button closes it,
    // but without the farewell sound, and every prompt still open ends. Also
    // called from inside a synchronous sound or the silent pause, which it cuts
    // short: what is left of that event plays and waits for nothing.
    void CloseOnSignal();
    // Where windows cannot place themselves (Wayland), a floating banner would
    // go wherever the compositor puts it, take the keyboard when it appears and
    // could not be dragged: the window shows the banner in its own picture
    // control instead, at the top right beside the logo, for pictures that fit
    // there (98 x 78 pixels). Done at start-up on such a platform.
    void KeepBannerInWindow();

    // Takes the file at that native path as the player's own list, after asking
    // when it would replace another, and tells the player what was taken and
    // what refused. True when the list became the category; a file that gives
    // no word changes nothing. Also run for "--words FILE" at start-up.
    bool ImportWords(const std::string& nativePath);

    // The value a menu item stands for (category or level).
    static int Tag(const QAction* item);
    // Table key and title of the best players of a mode.
    std::string Metka(bool ClassicGame) const;
    std::string Zag(bool ClassicGame) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- What the engine shows (IGameView)
    void ShowIdleScreen() override;
    void PrepareGameScreen() override;
    void ShowGameScreen(bool quizGame) override;
    void SetQuestion(const std::string& question) override;
    void ShowHint(const std::string& hint) override;
    void Btn(bool English) override;
    void BtnColor(int Tag, TColor BeginColor, TColor EndColor) override;
    void MarkLetter(int tag, bool found) override;
    void SetMaskText(const std::string& text) override;
    void SetStatusText(const std::string& text) override;
    void RedrawNow() override;
    void ViewJpeg(int Stage) override;
    void ShowMessage(const std::string& caption, const std::string& text, TColor windowColor) override;
    void CloseMessage() override;
    void ShowError(const std::string& text) override;
    void AskWord(std::string& text) override;
    void AskName(std::string& name) override;
    void ShowBestPlayers(const std::string& title, const std::vector<BestRow>& rows) override;

    void FormCreate();
    void createControls();
    void createTextControls(QWidget* client);
    void createPanels(QWidget* client);
    void createStatusBar();
    void createKeyboard();
    void createMenu();
    void createTimers();
    void centreLogo();
    void afterFirstFrame();
    void loadSettingsTicks();
    std::string dataFolderProblem() const;
    void requestTerminate();
    // "Oshibkoy" and "zahodi", the window's own sounds, heard to their end.
    void playFarewell(const std::string& name);
    void chooseLevel(int level);
    void tickCategory(int category);
    bool gameScreenUp() const;
    // The key that carries the letter in the layout shown, or nullptr.
    TGradBtn* letterButton(char letter) const;
    bool typeLetter(const QString& text);

    WindowServices FServices;
    Preferences FPrefs;
    // Built before the controls, which hand it their input.
    GameEngine FEngine;

    // ---- Controls, in the order they are created
    TRxGIFAnimator* RxGIF = nullptr;
    controls::SpokenLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    TRxGIFAnimator* RxGIFAnimator1 = nullptr;
    QTextEdit* Memo1 = nullptr;
    TZtTitle* ZtTitle1 = nullptr;
    QWidget* Panel2 = nullptr;
    std::array<TGradBtn*, 33> Letters{};  // index tag - 1
    TGradBtn* GradButton1 = nullptr;
    QStatusBar* Status = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    TztBanner* ztBanner1 = nullptr;  // drives RxGIFAnimator1 and the floating banner

    // ---- Menu
    QMenu* N1 = nullptr;    // "Игра"
    QAction* N2 = nullptr;
    QAction* N12 = nullptr;
    QAction* FriendItem = nullptr;  // "Загадать слово…"
    QMenu* N13 = nullptr;   // "Лучшие игроки"
    QAction* N110 = nullptr;
    QAction* N21 = nullptr;
    QAction* N8 = nullptr;
    QMenu* N11 = nullptr;   // "Настройка"
    QMenu* N6 = nullptr;    // categories
    std::vector<QAction*> Categories;  // K3 … K15, K98, K99, K100; Tag() gives the category
    QMenu* N3 = nullptr;    // levels
    QAction* U1 = nullptr;
    QAction* U2 = nullptr;
    QAction* U3 = nullptr;
    QAction* U4 = nullptr;
    QAction* MMZwuk = nullptr;
    QMenu* N9 = nullptr;    // "Помощь"
    QAction* N10 = nullptr;
    QAction* N18 = nullptr;
    QAction* N19 = nullptr;

    controls::SpokenLabel* FStatusPanel = nullptr;
    bool FEnglishKeys = false;  // the layout the keys show
    bool FTerminateRequested = false;
    bool FFirstFrameOut = false;  // the window has been on the screen once
    bool FBannerDue = false;      // activated before that: the banner's step waits for it
    bool FExiting = false;
    bool FQuietClose = false;
    bool FPictureFaultReported = false;  // a damaged picture is reported once per run
};
