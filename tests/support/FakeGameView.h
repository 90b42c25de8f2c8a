#pragma once

#include "engine/BestTable.h"
#include "engine/GameView.h"

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// A window for the game engine that shows nothing: it keeps what it was asked
// to show and writes each request to a journal, as Windows-1251 text:
//   "idle", "prepare", "game screen", "game screen+question", "keys:ru"/"keys:en",
//   "red" (one per key recoloured for a new game), "tried:<caption>",
//   "found:<caption>", "missed:<caption>", "mask:<text>", "status:<text>", "redraw", "picture:<n>",
//   "message:<text>", "message closed", "error:<text>", "word:<start>",
//   "name:<start>", "best players:<title>", "question:<text>", "hint:<text>".
// The fake services add theirs to it (EngineFakes).
struct FakeGameView final : IGameView {
    std::vector<std::string> journal;
    // Texts typed into the word and name prompts, in order; kCancel is the
    // Cancel button; with none left, OK on the starting text.
    std::deque<std::string> typedWords;
    std::deque<std::string> typedNames;
    static inline const std::string kCancel = "\x01";
    // Called inside the request named, once it is in the journal: input that
    // arrives while a sound plays, a prompt is open, a message is painted.
    std::function<void(const std::string& entry)> during;

    bool english = false;
    bool gameScreen = false;
    std::string mask;
    std::string status;
    int picture = 0;
    std::array<bool, 33> tried{};  // blue since the last new game, by tag - 1
    enum class Mark { Untried, Found, Missed };
    std::array<Mark, 33> marks{};  // since the last game screen was prepared, by tag - 1
    std::vector<BestRow> bestRows;  // of the table shown last
    int tablesShown = 0;

    // The tag of the key that carries this caption in the layout in use.
    int tagOf(char caption) const;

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

    // The journal without the entries that begin with one of these.
    std::vector<std::string> without(std::initializer_list<const char*> kinds) const;
    // How many entries begin with this.
    int count(const std::string& kind) const;
    // Adds an entry; during sees it.
    void note(const std::string& entry);

private:
    void ask(std::deque<std::string>& answers, std::string& text);
};
