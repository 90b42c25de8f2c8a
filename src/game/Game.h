#pragma once

#include "GameState.h"
#include "TColor.h"

#include <QMainWindow>

#include <array>
#include <functional>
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
class TZtStr;
class TZtTitle;
class TztBanner;

// The main window: the idle screen between games, the game screen, the menu and
// the game itself. Handlers keep the names of the controls and events they serve;
// the scoring rules live in GameRules.h and never paint.
//
// Menu items are checkable actions whose tick belongs to their handler: a click
// does not toggle it, the handler sets it (see connectItem in Game.cpp).
//
// Controls and state are public, as a form's designer fields are, so that the
// parts of the game kept in other files and the tests reach them by name.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // ---- Start-up, screens and commands (Game.cpp)
    void GameClear();
    void FormClose();
    void N8Click();   // "Выход"
    void N10Click();  // "О программе"
    void N18Click();  // "Домашняя страница"
    void N19Click();  // "Напишите письмо"
    void Timer1Timer();
    void Timer2Timer();
    // True when start-up found the program unable to run; main then ends it.
    bool TerminateRequested() const { return FTerminateRequested; }

    // ---- The engine (GameEngine.cpp)
    void Start();
    void AlphaPanel1ValueChange(TGradBtn* Sender);
    void GradButton1Click(TGradBtn* Sender);
    void GameOver(bool Won);

    // ---- The letter keyboard (GameKeyboard.cpp)
    void Btn(bool English);
    // Recolours the button of that tag, redraws at once and gives its caption
    // (empty when no button carries the tag).
    std::string BtnColor(int Tag, TColor BeginColor, TColor EndColor);
    // The letter button carrying that caption (upper case), or nullptr.
    TGradBtn* LetterButton(char caption) const;

    // ---- Word sources (GameWords.cpp)
    void SetClassik();
    void K3Click(QAction* Sender);
    void N2Click();
    void N12Click();
    void U1Click();
    void U2Click();
    void U3Click();
    void U4Click();
    std::string LoadFaq1();
    std::string NextField(std::string& Line);
    void SetGame();

    // ---- Sounds and pictures (GameMedia.cpp)
    void Wave(const std::string& Name, bool WaitIfSilent, bool Synchronous);
    void ViewJpeg(int Stage);
    void MMZwukClick();

    // ---- Best players (GameBest.cpp)
    std::string Metka(bool ClassicGame) const;
    std::string Zag(bool ClassicGame) const;
    void Mastermen();
    void N110Click();
    void N21Click();

    // ---- Status bar and screen helpers
    void SetStatusText(const std::string& text);
    std::string StatusText() const;
    void SetMaskText(const std::string& text);  // what Label1 shows
    void RedrawNow();
    bool GameScreenUp() const;

    // Settings of the window kept beside the game's own values.
    static std::string HomePage();
    static std::string MailTo();

    // Tests listen here: "status:<text>", "picture:<stage>", "redraw",
    // "message:<text>", "message closed", "best players".
    std::function<void(const std::string&)> OnTrace;

    // ---- State
    TGameState Game;

    // ---- Controls, in the order they are created
    TRxGIFAnimator* RxGIF = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    TRxGIFAnimator* RxGIFAnimator1 = nullptr;
    QTextEdit* Memo1 = nullptr;
    TZtTitle* ZtTitle1 = nullptr;
    QWidget* Panel2 = nullptr;
    std::array<TGradBtn*, 33> Letters{};  // index tag - 1
    TGradBtn* GradButton1 = nullptr;
    QStatusBar* Status = nullptr;
    TZtStr* FaqGlobal = nullptr;
    TZtStr* FaqStr = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    TztBanner* ztBanner1 = nullptr;  // drives RxGIFAnimator1 and the floating banner

    // ---- Menu
    QMenu* N1 = nullptr;    // "Игра"
    QAction* N2 = nullptr;
    QAction* N12 = nullptr;
    QMenu* N13 = nullptr;   // "Лучшие игроки"
    QAction* N110 = nullptr;
    QAction* N21 = nullptr;
    QAction* N8 = nullptr;
    QMenu* N11 = nullptr;   // "Настройка"
    QMenu* N6 = nullptr;    // categories
    std::vector<QAction*> Categories;  // K3 … K15, K98, K99; Tag() gives the category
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

    // The category item of that tag, or nullptr.
    QAction* CategoryItem(int tag) const;
    static int Tag(const QAction* item);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
    bool typeLetter(const QString& text);
    void trace(const std::string& what) const;
    void showStage(int stage);
    void showMessage(const std::string& caption, const std::string& text, TColor window);
    void closeMessage();

    QLabel* FStatusPanel = nullptr;
    bool FTerminateRequested = false;
    bool FFirstFrameOut = false;  // the window has been on the screen once
    bool FBannerDue = false;      // activated before that: the banner's step waits for it
    bool FExiting = false;
    bool FPictureFaultReported = false;  // a damaged picture is reported once per run
};

extern TForm1* Form1;
