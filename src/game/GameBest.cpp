// The best-players commands of the main window: table key and title of a mode,
// the table after a won game, and the two menu commands.
#include "game/Game.h"

#include "bestplayers/BestTable.h"
#include "bestplayers/master.h"
#include "game/Preferences.h"
#include "platform/Cp1251.h"

#include <QAction>

namespace {

const std::string kBestFile = "brinmor.ini";

}  // namespace

std::string TForm1::Metka(bool ClassicGame) const
{
    if (ClassicGame)
        return ClassicTableKey(prefs::Category());
    return QuizTableKey(prefs::Level(), U4->isChecked());
}

std::string TForm1::Zag(bool ClassicGame) const
{
    if (ClassicGame)
        return ClassicTableTitle(Metka(true));
    return QuizTableTitle(prefs::Level(), U4->isChecked());
}

void TForm1::ShowBestPlayers(bool classicGame, const std::string& playerName, const std::string& resultText)
{
    ::ShowBestPlayers(kBestFile, Metka(classicGame), playerName, resultText, Zag(classicGame));
}

void TForm1::N110Click()
{
    ::ShowBestPlayers(kBestFile, Metka(true), std::string(), std::string(), Zag(true));
}

void TForm1::N21Click()
{
    ::ShowBestPlayers(kBestFile, Metka(false), std::string(), std::string(), Zag(false));
}
