/*
 * Turns each game setting into a named value of a settings store and back. Preferences builds the
 * name, adding the level, section or category where a value is kept for each, and passes it with
 * its default to the ISettingsStore it was given; RegistrySettings carries such calls out on the
 * Windows registry. Neither checks ranges, so callers must expect odd stored numbers.
 */
#include "engine/Preferences.h"

#include "platform/Cp1251.h"
#include "support/Zt_Regis.h"

namespace {

// These names are the stored format: after a change, values saved under the old name are no longer
// found and the default is read.
const char* const kSoundOn = "Звук вкл.";
const char* const kLevel = "Уровень";
const char* const kCheatSheet = "Подсказки";
const char* const kCategory = "Классика";
// Plain ASCII is the same in UTF-8 and Windows-1251, so this prefix, kHomePage and kMailTo are
// used without name().
const char* const kClassicCounterPrefix = "Kl_";
const char* const kQuizSectionPrefix = "Раздел_";
const char* const kHomePage = "HomePage";
const char* const kMailTo = "MailTo";

const char* const kBuiltInHomePage = "http://zemtak.example/brinmor.html";
const char* const kBuiltInMailTo = "brinmor@zemtak.example";

std::string name(const char* utf8)
{
    // The literal operator is called by hand because its suffix works only on a literal; the
    // length is in bytes, not letters.
    return operator""_cp(utf8, std::char_traits<char>::length(utf8));
}

std::string quizPositionName(std::int32_t level, std::int32_t section)
{
    // The underscore keeps pairs apart: without it, 1 and 12 would give the same name as 11 and 2.
    return std::to_string(level) + "_" + std::to_string(section);
}

}  // namespace

std::int32_t RegistrySettings::ReadInt(const std::string& name, std::int32_t def)
{
    return RegReadInt(kGameSection, name, def, kGameKeyPath);
}

bool RegistrySettings::ReadBool(const std::string& name, bool def)
{
    return RegReadBool(kGameSection, name, def, kGameKeyPath);
}

void RegistrySettings::WriteInt(const std::string& name, std::int32_t value)
{
    RegWriteInt(kGameSection, name, value, kGameKeyPath);
}

void RegistrySettings::WriteBool(const std::string& name, bool value)
{
    RegWriteBool(kGameSection, name, value, kGameKeyPath);
}

std::string RegistrySettings::ReadText(const std::string& name, const std::string& fallback)
{
    // Takes the section as part of the key path, unlike the number calls, which pass the two
    // separately.
    return RegReadTextOr(RegRoot::CurrentUser, kGameKeyPath + "\\" + kGameSection, name, fallback);
}

std::string RegistrySettings::RegisteredOwner()
{
    return RegReadValueText(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "RegisteredOwner");
}

bool Preferences::SoundOn() const
{
    return FStore.ReadBool(name(kSoundOn), prefs::kDefaultSoundOn);
}

void Preferences::SetSoundOn(bool on) const
{
    // The setters can be const because they change the store behind the reference, not this
    // object.
    FStore.WriteBool(name(kSoundOn), on);
}

std::int32_t Preferences::Level() const
{
    return FStore.ReadInt(name(kLevel), prefs::kDefaultLevel);
}

void Preferences::SetLevel(std::int32_t level) const
{
    FStore.WriteInt(name(kLevel), level);
}

bool Preferences::CheatSheet() const
{
    return FStore.ReadBool(name(kCheatSheet), prefs::kDefaultCheatSheet);
}

void Preferences::SetCheatSheet(bool on) const
{
    FStore.WriteBool(name(kCheatSheet), on);
}

std::int32_t Preferences::Category() const
{
    return FStore.ReadInt(name(kCategory), prefs::kDefaultCategory);
}

void Preferences::SetCategory(std::int32_t category) const
{
    FStore.WriteInt(name(kCategory), category);
}

std::int32_t Preferences::ClassicCounter(std::int32_t category) const
{
    return FStore.ReadInt(kClassicCounterPrefix + std::to_string(category), prefs::kDefaultClassicCounter);
}

void Preferences::SetClassicCounter(std::int32_t category, std::int32_t line) const
{
    FStore.WriteInt(kClassicCounterPrefix + std::to_string(category), line);
}

std::int32_t Preferences::QuizSection(std::int32_t level) const
{
    return FStore.ReadInt(name(kQuizSectionPrefix) + std::to_string(level), prefs::kDefaultQuizSection);
}

void Preferences::SetQuizSection(std::int32_t level, std::int32_t section) const
{
    FStore.WriteInt(name(kQuizSectionPrefix) + std::to_string(level), section);
}

std::int32_t Preferences::QuizPosition(std::int32_t level, std::int32_t section) const
{
    // The default differs from a stored 0: quiz::PlanDraw starts an undrawn section at its second
    // entry, but takes 0 as the first.
    return FStore.ReadInt(quizPositionName(level, section), prefs::kNeverDrawn);
}

void Preferences::SetQuizPosition(std::int32_t level, std::int32_t section, std::int32_t position) const
{
    FStore.WriteInt(quizPositionName(level, section), position);
}

std::string Preferences::RegisteredOwner() const
{
    return FStore.RegisteredOwner();
}

std::string Preferences::HomePage() const
{
    return FStore.ReadText(kHomePage, kBuiltInHomePage);
}

std::string Preferences::MailTo() const
{
    return FStore.ReadText(kMailTo, kBuiltInMailTo);
}
