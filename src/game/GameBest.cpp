// The best-players commands of the main window: table key and title of a mode,
// entering a won game, and the two menu commands.
#include "Game.h"

#include "BestTable.h"
#include "Cp1251.h"
#include "Services.h"
#include "Zt_Regis.h"
#include "master.h"

#include <QAction>

namespace {

const std::string kBestFile = "brinmor.ini";

int Level()
{
    return RegReadInt(kGameSection, "Уровень"_cp, 1, kGameKeyPath);
}

// Blanks and control characters off both ends, as the name prompt starts with.
std::string Trimmed(const std::string& text)
{
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

}  // namespace

std::string TForm1::Metka(bool ClassicGame) const
{
    if (ClassicGame)
        return ClassicTableKey(RegReadInt(kGameSection, "Классика"_cp, 7, kGameKeyPath));
    return QuizTableKey(Level(), U4->isChecked());
}

std::string TForm1::Zag(bool ClassicGame) const
{
    if (ClassicGame)
        return ClassicTableTitle(Metka(true));
    return QuizTableTitle(Level(), U4->isChecked());
}

void TForm1::Mastermen()
{
    Wave("kto-tam", true, true);
    std::string name = Trimmed(Game.PlayerName);  // Cancel keeps this starting text
    platform::Dialogs().inputBox("Тарквиль"_cp, "Как тебя зовут?"_cp, name, 255);
    Game.PlayerName = name;
    // Timer1 runs on while the prompt is open, so the seconds are read only now.
    const std::string scoreText = ResultText(Game.Score, Game.ElapsedSeconds);
    ShowBestPlayers(kBestFile, Metka(Game.ClassicMode), Game.PlayerName, scoreText, Zag(Game.ClassicMode));
}

void TForm1::N110Click()
{
    ShowBestPlayers(kBestFile, Metka(true), std::string(), std::string(), Zag(true));
}

void TForm1::N21Click()
{
    ShowBestPlayers(kBestFile, Metka(false), std::string(), std::string(), Zag(false));
}
