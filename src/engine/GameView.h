#pragma once

#include "platform/TColor.h"

#include <string>
#include <vector>

class BestRow;

// What the game engine asks of the window that shows the game: what to show,
// and the prompts and boxes. It writes no file and plays no sound. Texts are
// Windows-1251. Calls that block (prompts and boxes) return only when they are over.
// Btn, BtnColor and ViewJpeg keep the parameter names of the form's routines;
// the other parameters are camelCase.
class IGameView {
public:
    virtual ~IGameView() = default;

    // The idle screen between games: settings menus enabled, game timer off,
    // status text empty, game controls hidden, the titles shown.
    virtual void ShowIdleScreen() = 0;
    // The first steps to the game screen: settings menus disabled, game timer
    // on, the masked word and the logo in their game places.
    virtual void PrepareGameScreen() = 0;
    // The masked word and the keyboard shown, the titles hidden; in a quiz game
    // the question too, when the cheat sheet is ticked.
    virtual void ShowGameScreen(bool quizGame) = 0;
    virtual void SetQuestion(const std::string& question) = 0;
    // The question's place shows this text whatever the cheat sheet: the hint
    // of a friend's word, once the game screen is up.
    virtual void ShowHint(const std::string& hint) = 0;

    // The keyboard: captions from the English or the Russian layout
    // (KeyboardLayout.h); the colours of the button of that tag, redrawn at once.
    virtual void Btn(bool English) = 0;
    virtual void BtnColor(int Tag, TColor BeginColor, TColor EndColor) = 0;
    // The letter of the button of that tag is tried, and found in the word or
    // not: told as the try begins, before its click. The keyboard keeps it (for
    // a screen reader) until the next game's screen is prepared.
    virtual void MarkLetter(int tag, bool found) = 0;

    virtual void SetMaskText(const std::string& text) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // Paints what has changed before the next blocking call.
    virtual void RedrawNow() = 0;
    // Hangman picture 1 … 12; 0 hides it.
    virtual void ViewJpeg(int Stage) = 0;

    // The transient message window, white text on windowColor.
    virtual void ShowMessage(const std::string& caption, const std::string& text, TColor windowColor) = 0;
    virtual void CloseMessage() = 0;
    // A fault the game found itself, in an error box.
    virtual void ShowError(const std::string& text) = 0;

    // The prompts: text starts as given and holds what was typed on OK; Cancel
    // leaves it as it was.
    virtual void AskWord(std::string& text) = 0;
    virtual void AskName(std::string& name) = 0;
    // One best-players table, shown modally: its title and its rows in rank order.
    virtual void ShowBestPlayers(const std::string& title, const std::vector<BestRow>& rows) = 0;
};
