// Stand-ins for sounds and pictures: sounds go to the sound player as named
// files beside the program; the hangman stages are not drawn yet.
#include "Game.h"

#include "Cp1251.h"
#include "Services.h"
#include "Zt_Regis.h"
#include "Zt_tools.h"

#include <QAction>
#include <QLabel>

void TForm1::Wave(const std::string& Name, bool WaitIfSilent, bool Synchronous)
{
    const bool played = PlayWave(ExeDir() + Name + ".wav", MMZwuk->isChecked(), Synchronous);
    if (!played && WaitIfSilent)
        platform::Clock().pause(2000);
}

void TForm1::ViewJpeg(int Stage)
{
    Image1->setVisible(Stage != 0);
}

void TForm1::MMZwukClick()
{
    MMZwuk->setChecked(!MMZwuk->isChecked());
    RegWriteBool(kGameSection, "Звук вкл."_cp, MMZwuk->isChecked(), kGameKeyPath);
}
