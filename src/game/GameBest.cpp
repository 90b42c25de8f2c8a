// Stand-ins for the best-players commands: a won game is not recorded yet.
#include "Game.h"

#include "Cp1251.h"
#include "Zt_Regis.h"

#include <QAction>

std::string TForm1::Metka(bool ClassicGame) const
{
    if (ClassicGame)
        return "- " + std::to_string(RegReadInt(kGameSection, "Классика"_cp, 7, kGameKeyPath));
    return std::to_string(RegReadInt(kGameSection, "Уровень"_cp, 1, kGameKeyPath)) + (U4->isChecked() ? "1" : "0");
}

std::string TForm1::Zag(bool ClassicGame) const
{
    return Metka(ClassicGame);
}

void TForm1::Mastermen()
{
}

void TForm1::N110Click()
{
}

void TForm1::N21Click()
{
}
