#pragma once

#include <cstdint>
#include <string>

// Per-user settings store: one value per call, nothing cached. Texts are
// Windows-1251; arguments in the order section, value name, value/default, key path.

enum class RegRoot { CurrentUser, LocalMachine };

void RegWriteInt(const std::string& section, const std::string& name, std::int32_t value,
                 const std::string& keyPath);
std::int32_t RegReadInt(const std::string& section, const std::string& name, std::int32_t def,
                        const std::string& keyPath);
void RegWriteBool(const std::string& section, const std::string& name, bool value,
                  const std::string& keyPath);
bool RegReadBool(const std::string& section, const std::string& name, bool def,
                 const std::string& keyPath);

// Any value as display text; never throws: "!Ошибка" when the key cannot be
// opened, "?" when the value cannot be read.
std::string RegReadValueText(RegRoot root, const std::string& keyPath, const std::string& name);
// The same text, or fallback when the key cannot be opened or the value read.
std::string RegReadTextOr(RegRoot root, const std::string& keyPath, const std::string& name,
                          const std::string& fallback);

// Convenience for the game's own values, all under SoftWare\Zemtak, section Brinmor.
inline const std::string kGameKeyPath = "SoftWare\\Zemtak";
inline const std::string kGameSection = "Brinmor";
