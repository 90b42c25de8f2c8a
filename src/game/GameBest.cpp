// The best-players commands of the main window: table key and title of a mode,
// the table shown, and the two menu commands. The tables are the engine's.
#include "game/Game.h"

#include "bestplayers/master.h"

std::string TForm1::Metka(bool ClassicGame) const
{
    return FEngine.Metka(ClassicGame);
}

std::string TForm1::Zag(bool ClassicGame) const
{
    return FEngine.Zag(ClassicGame);
}

void TForm1::ShowBestPlayers(const std::string& title, const std::vector<BestRow>& rows)
{
    ShowBestTable(FServices.dialogs, title, rows);
}

// Even a plain showing rewrites the table.
void TForm1::N110Click()
{
    FEngine.ShowBestPlayers(true, std::string(), std::string());
}

void TForm1::N21Click()
{
    FEngine.ShowBestPlayers(false, std::string(), std::string());
}
