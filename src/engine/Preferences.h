#pragma once

#include <cstdint>
#include <string>

namespace prefs {

inline constexpr bool kDefaultSoundOn = true;
inline constexpr std::int32_t kDefaultLevel = 1;
inline constexpr bool kDefaultCheatSheet = false;
inline constexpr std::int32_t kDefaultCategory = 7;
inline constexpr std::int32_t kDefaultClassicCounter = 15;
inline constexpr std::int32_t kDefaultQuizSection = 1;
// The stored position of a quiz section from which nothing was drawn yet.
inline constexpr std::int32_t kNeverDrawn = 999;

}  // namespace prefs

// The store the preferences live in: named values of the game's own section,
// one value per call, nothing cached. Names and texts are Windows-1251. A read
// never fails: a value that is missing or not a number gives the default.
class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    virtual std::int32_t ReadInt(const std::string& name, std::int32_t def) = 0;
    virtual bool ReadBool(const std::string& name, bool def) = 0;
    // Throw platform::Error when the value cannot be stored; the old one stays.
    virtual void WriteInt(const std::string& name, std::int32_t value) = 0;
    virtual void WriteBool(const std::string& name, bool value) = 0;
    // A text value, or fallback when there is none.
    virtual std::string ReadText(const std::string& name, const std::string& fallback) = 0;
    // The machine's registered owner: "!Ошибка" when its key cannot be opened,
    // "?" when the value cannot be read.
    virtual std::string RegisteredOwner() = 0;
};

// The program's store: the per-user registry, key SoftWare\Zemtak, section
// Brinmor (support/Zt_Regis), and the machine's registered owner.
class RegistrySettings final : public ISettingsStore {
public:
    std::int32_t ReadInt(const std::string& name, std::int32_t def) override;
    bool ReadBool(const std::string& name, bool def) override;
    void WriteInt(const std::string& name, std::int32_t value) override;
    void WriteBool(const std::string& name, bool value) override;
    std::string ReadText(const std::string& name, const std::string& fallback) override;
    std::string RegisteredOwner() override;
};

// The player's choices and the game's rotation counters in the settings store.
// Each value is named and given its default here and nowhere else. Nothing is
// cached, so a value written is what the next read sees.
class Preferences {
public:
    explicit Preferences(ISettingsStore& store) : FStore(store) {}

    // "Звук вкл.": the sound switch.
    bool SoundOn() const;
    void SetSoundOn(bool on) const;

    // "Уровень": the quiz level, 1 "Школьник", 2 "Студент", 3 "Профессор".
    std::int32_t Level() const;
    void SetLevel(std::int32_t level) const;

    // "Подсказки": the cheat sheet shows the quiz question during the game.
    bool CheatSheet() const;
    void SetCheatSheet(bool on) const;

    // "Классика": the classic category, 3 … 15, 98 mixed, 99 English.
    std::int32_t Category() const;
    void SetCategory(std::int32_t category) const;

    // "Kl_<category>": the dictionary line the next game of that category takes.
    std::int32_t ClassicCounter(std::int32_t category) const;
    void SetClassicCounter(std::int32_t category, std::int32_t line) const;

    // "Раздел_<level>": the section of the level that the quiz draws from, as
    // stored (callers judge the range).
    std::int32_t QuizSection(std::int32_t level) const;
    void SetQuizSection(std::int32_t level, std::int32_t section) const;

    // "<level>_<section>": where the next draw from that section goes.
    std::int32_t QuizPosition(std::int32_t level, std::int32_t section) const;
    void SetQuizPosition(std::int32_t level, std::int32_t section, std::int32_t position) const;

    // The machine's registered owner, the first name offered for the best players.
    std::string RegisteredOwner() const;

    // The maker's home page and mail address, for the help menu; a stored text
    // replaces the built-in one.
    std::string HomePage() const;
    std::string MailTo() const;

private:
    ISettingsStore& FStore;
};
