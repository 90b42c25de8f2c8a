/*
 * Maps each setting to a named value in the settings store and passes reads and writes straight
 * through, holding no state of its own. A getter hands the store a default together with the name;
 * a setter writes what it is given without checking the range. The getter and setter of a setting
 * build the name the same way, so both must change together. Cyrillic names go through name()
 * first, ASCII ones are used as they stand.
 */
#include "game/Preferences.h"

#include "platform/Cp1251.h"
#include "support/Zt_Regis.h"

namespace prefs {
namespace {

const char* const kSoundOn = "Звук вкл.";
const char* const kLevel = "Уровень";
const char* const kCheatSheet = "Подсказки";
const char* const kCategory = "Классика";
const char* const kClassicCounterPrefix = "Kl_";
const char* const kQuizSectionPrefix = "Раздел_";
const char* const kHomePage = "HomePage";
const char* const kMailTo = "MailTo";

const char* const kBuiltInHomePage = "http://zemtak.example/brinmor.html";
const char* const kBuiltInMailTo = "brinmor@zemtak.example";

// Calls the literal operator as a plain function because the text is a constant here, not a
// literal. The length counts UTF-8 bytes, not letters: "Уровень" has 7 letters but passes 14.
std::string name(const char* utf8)
{
    return operator""_cp(utf8, std::char_traits<char>::length(utf8));
}

std::int32_t readInt(const std::string& valueName, std::int32_t def)
{
    return RegReadInt(kGameSection, valueName, def, kGameKeyPath);
}

void writeInt(const std::string& valueName, std::int32_t value)
{
    RegWriteInt(kGameSection, valueName, value, kGameKeyPath);
}

// Level 2, section 5 gives "2_5". The underscore keeps level 1, section 12 ("1_12") apart from
// level 11, section 2 ("11_2").
std::string quizPositionName(std::int32_t level, std::int32_t section)
{
    return std::to_string(level) + "_" + std::to_string(section);
}

// A text value of the game's own key, or the fallback when there is none.
std::string textOr(const char* valueName, const char* fallback)
{
    return RegReadTextOr(RegRoot::CurrentUser, kGameKeyPath + "\\" + kGameSection, valueName, fallback);
}

}  // namespace

bool SoundOn()
{
    return RegReadBool(kGameSection, name(kSoundOn), kDefaultSoundOn, kGameKeyPath);
}

void SetSoundOn(bool on)
{
    RegWriteBool(kGameSection, name(kSoundOn), on, kGameKeyPath);
}

std::int32_t Level()
{
    return readInt(name(kLevel), kDefaultLevel);
}

void SetLevel(std::int32_t level)
{
    writeInt(name(kLevel), level);
}

bool CheatSheet()
{
    return RegReadBool(kGameSection, name(kCheatSheet), kDefaultCheatSheet, kGameKeyPath);
}

void SetCheatSheet(bool on)
{
    RegWriteBool(kGameSection, name(kCheatSheet), on, kGameKeyPath);
}

std::int32_t Category()
{
    return readInt(name(kCategory), kDefaultCategory);
}

void SetCategory(std::int32_t category)
{
    writeInt(name(kCategory), category);
}

std::int32_t ClassicCounter(std::int32_t category)
{
    // Category 7 reads "Kl_7", so each category keeps its own place.
    return readInt(kClassicCounterPrefix + std::to_string(category), kDefaultClassicCounter);
}

void SetClassicCounter(std::int32_t category, std::int32_t line)
{
    writeInt(kClassicCounterPrefix + std::to_string(category), line);
}

std::int32_t QuizSection(std::int32_t level)
{
    // Only the prefix needs converting; digits are the same bytes in both encodings.
    return readInt(name(kQuizSectionPrefix) + std::to_string(level), kDefaultQuizSection);
}

void SetQuizSection(std::int32_t level, std::int32_t section)
{
    writeInt(name(kQuizSectionPrefix) + std::to_string(level), section);
}

std::int32_t QuizPosition(std::int32_t level, std::int32_t section)
{
    return readInt(quizPositionName(level, section), kNeverDrawn);
}

void SetQuizPosition(std::int32_t level, std::int32_t section, std::int32_t position)
{
    writeInt(quizPositionName(level, section), position);
}

std::string RegisteredOwner()
{
    // Read from the machine-wide root, not from the game's own key.
    return RegReadValueText(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "RegisteredOwner");
}

std::string HomePage()
{
    return textOr(kHomePage, kBuiltInHomePage);
}

std::string MailTo()
{
    return textOr(kMailTo, kBuiltInMailTo);
}

}  // namespace prefs
