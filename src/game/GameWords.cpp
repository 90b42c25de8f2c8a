// The two word sources: the dictionaries of the classic game and the question
// file of the quiz trainer. The rules themselves live in ClassicSource and
// QuizSource; this file reads and stores the settings and talks to the window.
#include "Game.h"

#include "ClassicSource.h"
#include "Cp1251.h"
#include "Paths.h"
#include "QuizSource.h"
#include "Services.h"
#include "TextLines.h"
#include "Zt_Regis.h"
#include "Zt_Str.h"
#include "Zt_tools.h"

#include <QAction>
#include <QTextEdit>

#include <filesystem>
#include <map>

namespace {

std::int32_t readSetting(const std::string& name, std::int32_t def)
{
    return RegReadInt(kGameSection, name, def, kGameKeyPath);
}

void writeSetting(const std::string& name, std::int32_t value)
{
    RegWriteInt(kGameSection, name, value, kGameKeyPath);
}

void showError(const std::string& text)
{
    platform::Dialogs().messageBox(text, "Ошибка"_cp, platform::MsgIcon::Error);
}

// The level and the section of it that the quiz draws from now.
struct QuizPlace {
    std::int32_t level;
    std::int32_t section;
    std::string header;
};

QuizPlace currentQuizPlace()
{
    const std::int32_t level = readSetting("Уровень"_cp, 1);
    const std::int32_t section = quiz::NormalSection(readSetting(quiz::SectionSettingName(level), 1));
    return {level, section, quiz::SectionHeader(level, section)};
}

}  // namespace

void TForm1::SetClassik()
{
    const std::int32_t category = readSetting("Классика"_cp, classic::kDefaultCategory);
    const std::string path = classic::DictionaryPath(ExeDir(), category);
    if (!std::filesystem::is_regular_file(platform::NativePath(path))) {
        showError("Отсутствует файл "_cp + classic::DictionaryLabel(category));
        return;
    }
    FaqGlobal->Strings().clear();
    FaqGlobal->Strings() = platform::LoadTextLines(path);

    const std::string counter = classic::CounterName(category);
    const auto pick = classic::PickWord(FaqGlobal->Strings(), readSetting(counter, classic::kDefaultCounter));
    if (!pick) {
        // An empty word tells Start that there is nothing to play.
        Game.HiddenWord.clear();
        showError("В файле "_cp + classic::DictionaryLabel(category) + " нет слов"_cp);
        return;
    }
    Game.HiddenWord = pick->word;
    writeSetting(counter, pick->nextCounter);
}

void TForm1::K3Click(QAction* Sender)
{
    writeSetting("Классика"_cp, Tag(Sender));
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
    FaqGlobal->Strings().clear();
    FaqGlobal->Strings() = platform::LoadTextLines(ExeDir() + "mulpa.faq");
    Start();
}

static void chooseLevel(TForm1* form, int level)
{
    form->U1->setChecked(level == 1);
    form->U2->setChecked(level == 2);
    form->U3->setChecked(level == 3);
    writeSetting("Уровень"_cp, level);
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

// Gives the entry at the stored position of the current section, unscrambled,
// and stores where the next draw goes; empty when the section has no entry
// (then FaqStr is empty too and nothing is stored).
std::string TForm1::LoadFaq1()
{
    FaqStr->Strings().clear();
    const QuizPlace place = currentQuizPlace();
    const std::string positionName = quiz::PositionSettingName(place.level, place.section);
    const std::int32_t stored = readSetting(positionName, quiz::kNeverDrawn);
    FaqStr->Strings() = quiz::SectionEntries(FaqGlobal->Strings(), place.header);
    if (FaqStr->Strings().empty())
        return {};

    const quiz::DrawPlan plan = quiz::PlanDraw(place.section, stored, FaqStr->Strings().size());
    writeSetting(positionName, plan.storedPosition);
    writeSetting(quiz::SectionSettingName(place.level), plan.storedSection);
    return ScrambleText(FaqStr->Strings()[plan.position], kScrambleKey);
}

std::string TForm1::NextField(std::string& Line)
{
    return quiz::NextField(Line);
}

// Draws until an entry can be played. Each section is drawn from at most as
// many times as it has entries, so a section with nothing playable ends the
// search with a message instead of looping; the empty word then tells Start
// that no game begins.
void TForm1::SetGame()
{
    Memo1->hide();
    std::map<std::string, std::size_t> draws;
    for (;;) {
        const QuizPlace place = currentQuizPlace();
        const std::size_t entries = quiz::SectionEntries(FaqGlobal->Strings(), place.header).size();
        if (entries == 0 || draws[place.header]++ == entries) {
            Game.HiddenWord.clear();
            showError("В файле MULPA.FAQ нет подходящих вопросов для раздела "_cp + place.header);
            return;
        }
        if (const auto entry = quiz::ParseEntry(LoadFaq1())) {
            Memo1->setPlainText(platform::FromCp1251(entry->question()));
            Game.HiddenWord = entry->answer();
            break;
        }
    }
    Memo1->show();
}
