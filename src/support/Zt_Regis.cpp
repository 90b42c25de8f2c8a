/*
 * Keeps settings as text under the user's root, numbers and flags included, and parses that text
 * when reading. These functions create the key path first and then work in a section below it. The
 * two functions that read a value as text share valueText, which creates no user key and can also
 * look under the machine root; they differ in what they answer when there is no text.
 */
#include "support/Zt_Regis.h"

#include "platform/Cp1251.h"
#include "platform/Errors.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "support/Zt_tools.h"

#include <string_view>

namespace {

const std::string kUserRoot = "HKEY_CURRENT_USER";
const std::string kMachineRoot = "HKEY_LOCAL_MACHINE";
const std::string kOwnerKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr std::size_t kValueTextLimit = 260;

// An empty part is left out together with its backslash, so "Games" without a section gives
// "HKEY_CURRENT_USER\Games", with no separator at the end.
std::string keyUnder(const std::string& root, const std::string& keyPath, const std::string& section = {})
{
    std::string key = root;
    if (!keyPath.empty())
        key += "\\" + keyPath;
    if (!section.empty())
        key += "\\" + section;
    return key;
}

// Opening the store creates the key path, for reads too. A read goes on
// whether or not that could be written.
void openStore(const std::string& keyPath)
{
    platform::CreateUserKey(keyUnder(kUserRoot, keyPath));
}

void writeText(const std::string& section, const std::string& name, const std::string& text,
               const std::string& keyPath)
{
    openStore(keyPath);
    // A bad key is reported by its section, the other failures by the value's name after the
    // switch.
    switch (platform::WriteUserValue(keyUnder(kUserRoot, keyPath, section), name,
                                     platform::RegValue::String(text))) {
    case platform::RegWriteResult::Ok:
        return;
    case platform::RegWriteResult::BadKey:
        throw platform::Error("Failed to create key " + section);
    case platform::RegWriteResult::BadName:
    case platform::RegWriteResult::Failed:
        break;
    }
    throw platform::Error("Failed to set data for '" + name + "'");
}

// The value as text; nullopt when the key or the value is missing or the value
// is too long to show. keyExists tells which.
std::optional<std::string> valueText(RegRoot root, const std::string& keyPath, const std::string& name,
                                     bool& keyExists)
{
    platform::RegistryDocument doc;
    std::string key;
    std::optional<platform::RegValue> value;
    if (root == RegRoot::CurrentUser) {
        key = keyUnder(kUserRoot, keyPath);
        value = platform::ReadUserValue(key, name, &keyExists);
    } else {
        // The machine root is a read-only view holding only the registered owner.
        doc.SetValue(keyUnder(kMachineRoot, kOwnerKey), "RegisteredOwner",
                     platform::RegValue::String(platform::RegisteredOwner()));
        key = keyUnder(kMachineRoot, keyPath);
        // The document is built anew for this call, so a machine key exists here only if the one
        // entry set above brings it in.
        keyExists = doc.KeyExists(key);
        value = doc.Value(key, name);
    }
    // The limit counts stored bytes, before the last one is dropped below.
    if (!keyExists || !value || value->data.size() > kValueTextLimit)
        return std::nullopt;
    // Has to come before the text case, as the data of a number is not characters.
    if (value->type == platform::REG_DWORD)
        return std::to_string(value->Number());
    // The last stored byte is taken as the closing NUL and left out: 6 bytes are asked for as 5
    // characters.
    return CopyFirst(value->data, int(value->data.size()) - 1);
}

}  // namespace

void RegWriteInt(const std::string& section, const std::string& name, std::int32_t value,
                 const std::string& keyPath)
{
    writeText(section, name, std::to_string(value), keyPath);
}

std::int32_t RegReadInt(const std::string& section, const std::string& name, std::int32_t def,
                        const std::string& keyPath)
{
    openStore(keyPath);
    const auto value = platform::ReadUserValue(keyUnder(kUserRoot, keyPath, section), name);
    if (!value)
        return def;
    // Numbers are written as text here, so another type, even REG_DWORD, throws, whereas a missing
    // value or text that is no number gives def.
    if (value->type != platform::REG_SZ && value->type != platform::REG_EXPAND_SZ)
        throw platform::Error("Invalid data type for '" + name + "'");
    const std::string_view data = value->data;
    // TryStrToInt allows nothing after the digits, so the text is cut at its first NUL: "42\0" is
    // parsed as "42".
    return platform::TryStrToInt(data.substr(0, data.find('\0'))).value_or(def);
}

void RegWriteBool(const std::string& section, const std::string& name, bool value, const std::string& keyPath)
{
    writeText(section, name, value ? "1" : "0", keyPath);
}

bool RegReadBool(const std::string& section, const std::string& name, bool def, const std::string& keyPath)
{
    // Any number but 0 counts as true, so a stored "2" does as well; text that is no number gives
    // def.
    return RegReadInt(section, name, def ? 1 : 0, keyPath) != 0;
}

std::string RegReadValueText(RegRoot root, const std::string& keyPath, const std::string& name)
{
    bool keyExists = false;
    const std::optional<std::string> text = valueText(root, keyPath, name, keyExists);
    // A missing key is told apart from a missing value: with the key there, a value that is absent
    // or over the limit gives "?".
    if (!keyExists)
        return "!Ошибка"_cp;
    return text.value_or("?");
}

std::string RegReadTextOr(RegRoot root, const std::string& keyPath, const std::string& name,
                          const std::string& fallback)
{
    bool keyExists = false;
    // keyExists is only filled because valueText needs it; a missing key and a missing value both
    // give the fallback.
    return valueText(root, keyPath, name, keyExists).value_or(fallback);
}
