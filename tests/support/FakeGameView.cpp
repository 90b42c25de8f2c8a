/*
 * A game view that turns each request into a journal entry and keeps the latest state in plain
 * fields. Requests that change a field do so before calling note, which appends the entry and then
 * runs the test's callback, so the callback sees the new state. Prompts take their replies from
 * queues filled by the test. The journal can then be filtered or counted by the beginning of its
 * entries.
 */
#include "FakeGameView.h"

#include "engine/KeyboardLayout.h"

#include <algorithm>

int FakeGameView::tagOf(char caption) const
{
    return keyboard::TagOf(english, caption);
}

void FakeGameView::note(const std::string& entry)
{
    // The entry goes in first, so entries caused by the callback follow the one that triggered it.
    journal.push_back(entry);
    if (during)
        during(entry);
}

void FakeGameView::ShowIdleScreen()
{
    // The mask, the letter marks and the tried flags outlast the idle screen; only the fields set
    // here are reset.
    gameScreen = false;
    status.clear();
    picture = 0;
    note("idle");
}

void FakeGameView::PrepareGameScreen()
{
    marks.fill(Mark::Untried);
    note("prepare");
}

void FakeGameView::ShowGameScreen(bool quizGame)
{
    gameScreen = true;
    note(quizGame ? "game screen+question" : "game screen");
}

void FakeGameView::SetQuestion(const std::string& question)
{
    note("question:" + question);
}

void FakeGameView::ShowHint(const std::string& hint)
{
    note("hint:" + hint);
}

void FakeGameView::Btn(bool English)
{
    english = English;
    note(English ? "keys:en" : "keys:ru");
}

void FakeGameView::BtnColor(int Tag, TColor BeginColor, TColor EndColor)
{
    // Other recolourings, those not starting from black or with a tag outside 1 to 33, leave
    // neither a flag nor a journal entry.
    if (Tag < 1 || Tag > 33 || BeginColor != clBlack)
        return;
    // Tags start at 1 and the array at 0, so tag 33 lands in the last slot, 32. Any end colour but
    // blue clears the flag, which is how a new game resets it.
    tried[std::size_t(Tag - 1)] = EndColor == clBlue;
    note(EndColor == clBlue ? "tried:" + std::string(1, keyboard::Letter(english, Tag)) : "red");
}

void FakeGameView::MarkLetter(int tag, bool found)
{
    if (tag < 1 || tag > 33)
        return;
    marks[std::size_t(tag - 1)] = found ? Mark::Found : Mark::Missed;
    note((found ? "found:" : "missed:") + std::string(1, keyboard::Letter(english, tag)));
}

void FakeGameView::SetMaskText(const std::string& text)
{
    mask = text;
    note("mask:" + text);
}

void FakeGameView::SetStatusText(const std::string& text)
{
    status = text;
    note("status:" + text);
}

void FakeGameView::RedrawNow()
{
    note("redraw");
}

void FakeGameView::ViewJpeg(int Stage)
{
    picture = Stage;
    note("picture:" + std::to_string(Stage));
}

void FakeGameView::ShowMessage(const std::string&, const std::string& text, TColor)
{
    note("message:" + text);
}

void FakeGameView::CloseMessage()
{
    note("message closed");
}

void FakeGameView::ShowError(const std::string& text)
{
    note("error:" + text);
}

void FakeGameView::ask(std::deque<std::string>& answers, std::string& text)
{
    if (answers.empty())
        return;
    const std::string answer = answers.front();
    answers.pop_front();
    // A cancel uses up its queue entry but leaves text alone, so the caller gets the same result
    // as from OK on the starting text.
    if (answer != kCancel)
        text = answer;
}

void FakeGameView::AskWord(std::string& text)
{
    // Noted before the queue is read: the journal shows the starting text, and the callback can
    // still supply the answer to this very prompt.
    note("word:" + text);
    ask(typedWords, text);
}

void FakeGameView::AskName(std::string& name)
{
    note("name:" + name);
    ask(typedNames, name);
}

void FakeGameView::ShowBestPlayers(const std::string& title, const std::vector<BestRow>& rows)
{
    ++tablesShown;
    bestRows = rows;
    note("best players:" + title);
}

std::vector<std::string> FakeGameView::without(std::initializer_list<const char*> kinds) const
{
    std::vector<std::string> kept;
    for (const std::string& entry : journal) {
        // Searching backwards from position 0 can match only at the start of the entry, so "mask:"
        // drops "mask:abc" but not "status:mask:".
        const bool drop = std::any_of(kinds.begin(), kinds.end(),
                                      [&entry](const char* kind) { return entry.rfind(kind, 0) == 0; });
        if (!drop)
            kept.push_back(entry);
    }
    return kept;
}

int FakeGameView::count(const std::string& kind) const
{
    // Prefixes count too: "game screen" also counts "game screen+question", and "red" also counts
    // "redraw".
    return int(std::count_if(journal.begin(), journal.end(),
                             [&kind](const std::string& entry) { return entry.rfind(kind, 0) == 0; }));
}
