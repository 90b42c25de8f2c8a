// Stand-ins for the word sources: the classic game plays the first word of its
// dictionary and the quiz one fixed question, until the real sources are wired in.
#include "Game.h"

#include "Cp1251.h"
#include "Zt_Regis.h"
#include "Zt_tools.h"

#include <QAction>
#include <QFile>
#include <QTextEdit>

void TForm1::SetClassik()
{
    const int category = RegReadInt(kGameSection, "Классика"_cp, 7, kGameKeyPath);
    QFile file(platform::FromCp1251(ExeDir() + "DIC/" + std::to_string(category) + ".dic"));
    if (!file.open(QIODevice::ReadOnly)) {
        Game.HiddenWord = "КОШКА"_cp;
        return;
    }
    const QByteArray line = file.readLine().trimmed();
    Game.HiddenWord = platform::UpperCase(std::string_view(line.constData(), std::size_t(line.size())));
}

void TForm1::K3Click(QAction* Sender)
{
    RegWriteInt(kGameSection, "Классика"_cp, Tag(Sender), kGameKeyPath);
    for (QAction* item : Categories)
        item->setChecked(item == Sender);
    Game.ClassicMode = true;
    Start();
}

void TForm1::N2Click()
{
    Game.ClassicMode = true;
    Start();
}

void TForm1::N12Click()
{
    Game.ClassicMode = false;
    Start();
}

static void chooseLevel(TForm1* form, int level)
{
    form->U1->setChecked(level == 1);
    form->U2->setChecked(level == 2);
    form->U3->setChecked(level == 3);
    RegWriteInt(kGameSection, "Уровень"_cp, level, kGameKeyPath);
    form->N12Click();
}

void TForm1::U1Click()
{
    chooseLevel(this, 1);
}

void TForm1::U2Click()
{
    chooseLevel(this, 2);
}

void TForm1::U3Click()
{
    chooseLevel(this, 3);
}

void TForm1::U4Click()
{
    U4->setChecked(!U4->isChecked());
    RegWriteBool(kGameSection, "Подсказки"_cp, U4->isChecked(), kGameKeyPath);
}

std::string TForm1::LoadFaq1()
{
    return "Кто ловит мышей?|кошка"_cp;
}

std::string TForm1::NextField(std::string& Line)
{
    const std::size_t bar = Line.find('|');
    if (bar == std::string::npos)
        return Line;
    std::string field = Line.substr(0, bar);
    Line.erase(0, bar + 1);
    return field;
}

void TForm1::SetGame()
{
    std::string line = LoadFaq1();
    Memo1->setPlainText(platform::FromCp1251(NextField(line)));
    Game.HiddenWord = platform::UpperCase(NextField(line));
}
