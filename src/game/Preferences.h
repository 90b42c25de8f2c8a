#pragma once

#include <cstdint>
#include <string>

// The player's choices and the game's rotation counters, kept per user in the
// settings store (key SoftWare\Zemtak, section Brinmor). Each value is named
// and given its default here and nowhere else. Reads never fail: a value that
// is missing or not a number gives its default. Nothing is cached, so a value
// written is what the next read sees.
namespace prefs {

inline constexpr bool kDefaultSoundOn = true;
inline constexpr std::int32_t kDefaultLevel = 1;
inline constexpr bool kDefaultCheatSheet = false;
inline constexpr std::int32_t kDefaultCategory = 7;
inline constexpr std::int32_t kDefaultClassicCounter = 15;
inline constexpr std::int32_t kDefaultQuizSection = 1;
// The stored position of a quiz section from which nothing was drawn yet.
inline constexpr std::int32_t kNeverDrawn = 999;

// "Звук вкл.": the sound switch.
bool SoundOn();
void SetSoundOn(bool on);

// "Уровень": the quiz level, 1 "Школьник", 2 "Студент", 3 "Профессор".
std::int32_t Level();
void SetLevel(std::int32_t level);

// "Подсказки": the cheat sheet shows the quiz question during the game.
bool CheatSheet();
void SetCheatSheet(bool on);

// "Классика": the classic category, 3 … 15, 98 mixed, 99 English.
std::int32_t Category();
void SetCategory(std::int32_t category);

// "Kl_<category>": the dictionary line the next game of that category takes.
std::int32_t ClassicCounter(std::int32_t category);
void SetClassicCounter(std::int32_t category, std::int32_t line);

// "Раздел_<level>": the section of the level that the quiz draws from, as
// stored (callers judge the range).
std::int32_t QuizSection(std::int32_t level);
void SetQuizSection(std::int32_t level, std::int32_t section);

// "<level>_<section>": where the next draw from that section goes.
std::int32_t QuizPosition(std::int32_t level, std::int32_t section);
void SetQuizPosition(std::int32_t level, std::int32_t section, std::int32_t position);

// The machine's registered owner, the first name offered for the best players:
// "!Ошибка" when its key cannot be opened, "?" when the value cannot be read.
std::string RegisteredOwner();

// The maker's home page and mail address, for the help menu; a stored text
// replaces the built-in one.
std::string HomePage();
std::string MailTo();

}  // namespace prefs
