#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The per-user registry hive kept as a REGEDIT4 text file (Windows-1251, CR LF),
// as regedit exports it. Key and value names compare without regard to case and
// keep the case they were created with. Lines the reader does not understand are
// kept as they are; a damaged file never stops the program.
namespace platform {

enum RegType : std::uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
};

// A value as the registry holds it: strings include their terminating zero byte,
// a DWORD is four bytes, least significant first.
struct RegValue {
    std::uint32_t type = REG_SZ;
    std::string data;

    static RegValue String(std::string_view text);
    static RegValue Dword(std::uint32_t value);
    // The data read as a DWORD: its first four bytes, least significant first;
    // bytes that are missing count as zero.
    std::uint32_t Number() const;
    bool operator==(const RegValue&) const = default;
};

// One parsed hive. Key paths are full, root first: "HKEY_CURRENT_USER\SoftWare\Zemtak".
class RegistryDocument {
public:
    static RegistryDocument Parse(std::string_view text);
    std::string Serialize() const;

    // A key exists when it has its own header or a header below it does.
    bool KeyExists(std::string_view key) const;
    // Adds the key's header when the key does not exist yet; false when the name
    // cannot be a key (empty parts, zero bytes, line breaks).
    bool CreateKey(std::string_view key);
    std::optional<RegValue> Value(std::string_view key, std::string_view name) const;
    static bool ValidKey(std::string_view key);
    static bool ValidName(std::string_view name);
    // Creates the key as needed; false when the key or the value name cannot be stored.
    bool SetValue(std::string_view key, std::string_view name, const RegValue& value);

private:
    enum class Kind { Header, Value, Other };
    struct Line {
        Kind kind = Kind::Other;
        std::string raw;   // as read, continuation lines included; without the last line end
        std::string key;   // Header: the key path
        std::string name;  // Value: the value name ("" for the default value "@")
        RegValue value;
        bool dangling = false;  // a wrapped hex line cut off by the end of the file

        static Line Other(std::string raw)
        {
            Line line;
            line.raw = std::move(raw);
            return line;
        }
    };
    std::vector<Line> FLines;

    std::size_t findValue(std::string_view key, std::string_view name) const;
    void appendHeader(std::string_view key);
};

// The file behind HKEY_CURRENT_USER: ConfigDir() + "registry.reg", Windows-1251.
std::string RegistryFilePath();

// One value of the per-user hive, read from the file; nullopt when the file,
// key or value is missing. keyExists tells whether the key itself exists.
std::optional<RegValue> ReadUserValue(const std::string& key, const std::string& name, bool* keyExists = nullptr);
// Creates the key (when missing) under the file's lock; false when the file
// cannot be written.
bool CreateUserKey(const std::string& key);
enum class RegWriteResult { Ok, BadKey, BadName, Failed };
// Creates the key as needed and sets the value, atomically. BadKey / BadName when
// a name cannot be stored, Failed when the file cannot be written.
RegWriteResult WriteUserValue(const std::string& key, const std::string& name, const RegValue& value);

// The machine-wide root's one key, "SOFTWARE\Microsoft\Windows\CurrentVersion",
// holds "RegisteredOwner": the account's full name, or the login name.
std::string RegisteredOwner();

}  // namespace platform
