// The engine's word sources: the dictionaries of the classic game, the player's
// own list, played as one more dictionary, and the question file of the quiz
// trainer. The rules themselves live in ClassicSource, WordList and QuizSource;
// this file reads and stores the settings and tells the view.
#include "engine/GameEngine.h"

#include "engine/ClassicSource.h"
#include "engine/GameView.h"
#include "engine/Preferences.h"
#include "engine/QuizSource.h"
#include "engine/WordList.h"
#include "platform/Cp1251.h"
#include "support/Zt_tools.h"

#include <exception>
#include <utility>

namespace {

std::string noOwnWords()
{
    return "Своего словаря пока нет: выберите файл со словами в меню "_cp
           + "«Настройка» → «Классическая игра» → «Свой словарь…»"_cp;
}

}  // namespace

// The level and the section of it that the quiz draws from now.
struct GameEngine::QuizPlace {
    std::int32_t level;
    std::int32_t section;
    std::string header;
};

// The word is drawn before its place is stored: a rotation counter that cannot
// be written (an unwritable settings folder) only means that a later game may
// draw the same word again, so the failure is told once and the game is played.
template <typename Write>
void GameEngine::storePlace(Write write)
{
    try {
        write();
    } catch (const std::exception& e) {
        if (!std::exchange(FStoreFaultTold, true))
            FView.ShowError(e.what());
    }
}

void GameEngine::SetClassik()
{
    const std::int32_t category = FPrefs.Category();
    const bool own = category == words::kOwnCategory;
    const std::string dictionary = classic::DictionaryLabel(category);
    if (own) {
        FFaqGlobal = FServices.ownWords.Load();
    } else if (FServices.data.HasFile(dictionary)) {
        FFaqGlobal = FServices.data.Lines(dictionary);
    } else {
        FView.ShowError("Отсутствует файл "_cp + dictionary);
        return;
    }

    const auto pick = classic::PickWord(FFaqGlobal, FPrefs.ClassicCounter(category));
    if (!pick) {
        // An empty word tells Start that there is nothing to play.
        FGame.HiddenWord.clear();
        FView.ShowError(own ? noOwnWords() : "В файле "_cp + dictionary + " нет слов"_cp);
        return;
    }
    FGame.HiddenWord = pick->word;
    storePlace([&] { FPrefs.SetClassicCounter(category, pick->nextCounter); });
}

void GameEngine::TakeOwnWords(const std::vector<std::string>& words)
{
    FServices.ownWords.Save(words);
    FPrefs.SetCategory(words::kOwnCategory);
    FPrefs.SetClassicCounter(words::kOwnCategory, 0);
}

GameEngine::QuizPlace GameEngine::currentQuizPlace() const
{
    const std::int32_t level = FPrefs.Level();
    const std::int32_t section = quiz::NormalSection(FPrefs.QuizSection(level));
    return {level, section, quiz::SectionHeader(level, section)};
}

bool GameEngine::sectionPlayable(std::int32_t level, std::int32_t section) const
{
    return quiz::AnyPlayable(quiz::SectionEntries(FFaqGlobal, quiz::SectionHeader(level, section)));
}

// A level left in a section that has nothing to play (the file has changed
// since) moves on to the next section of the level that has.
bool GameEngine::settleOnPlayableSection(const QuizPlace& place)
{
    std::int32_t section = place.section;
    for (std::int32_t step = 0; step < quiz::kSectionsPerLevel; ++step) {
        if (sectionPlayable(place.level, section)) {
            if (section != place.section)
                storePlace([&] { FPrefs.SetQuizSection(place.level, section); });
            return true;
        }
        section = quiz::FollowingSection(section);
    }
    return false;
}

// Gives the entry at the stored position of the current section, unscrambled,
// and stores where the next draw goes; empty when the section has no entry
// (then FaqStr is empty too and nothing is stored).
std::string GameEngine::LoadFaq1()
{
    const QuizPlace place = currentQuizPlace();
    const std::int32_t stored = FPrefs.QuizPosition(place.level, place.section);
    FFaqStr = quiz::SectionEntries(FFaqGlobal, place.header);
    if (FFaqStr.empty())
        return {};

    // Only a draw that takes the section's last entry asks whether the level
    // can move on.
    const std::size_t count = FFaqStr.size();
    const bool takesLast = quiz::PlanDraw(place.section, stored, count, false).position + 1 == count;
    const bool canMoveOn = takesLast && sectionPlayable(place.level, quiz::FollowingSection(place.section));
    const quiz::DrawPlan plan = quiz::PlanDraw(place.section, stored, count, canMoveOn);
    storePlace([&] {
        FPrefs.SetQuizPosition(place.level, place.section, plan.storedPosition);
        FPrefs.SetQuizSection(place.level, plan.storedSection);
    });
    return ScrambleText(FFaqStr[plan.position], kScrambleKey);
}

// Draws until an entry can be played. The level is first settled on a section
// that has one, and it only ever moves on to such a section, so the draws come
// round to a playable entry within two passes over the level; the bound only
// guards that. Without any, the message names the section the level is in and
// the empty word tells Start that no game begins.
void GameEngine::SetGame()
{
    const QuizPlace place = currentQuizPlace();
    std::size_t entries = 0;
    for (std::int32_t section = 1; section <= quiz::kSectionsPerLevel; ++section)
        entries += quiz::SectionEntries(FFaqGlobal, quiz::SectionHeader(place.level, section)).size();
    if (settleOnPlayableSection(place)) {
        for (std::size_t draw = 0; draw <= 2 * entries; ++draw) {
            if (const auto entry = quiz::ParseEntry(LoadFaq1())) {
                FView.SetQuestion(entry->question());
                FGame.HiddenWord = entry->answer();
                return;
            }
        }
    }
    FGame.HiddenWord.clear();
    FView.ShowError("В файле MULPA.FAQ нет подходящих вопросов для раздела "_cp + place.header);
}
