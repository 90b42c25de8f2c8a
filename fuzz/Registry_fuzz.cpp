// The REGEDIT4 reader on arbitrary bytes: it must neither crash nor hang, what it
// writes it must read back the same, and a value it sets must be the one it finds.
#include "platform/Registry.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using platform::RegistryDocument;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const RegistryDocument doc = RegistryDocument::Parse(input);
    const std::string once = doc.Serialize();
    if (RegistryDocument::Parse(once).Serialize() != once)
        std::abort();

    // The first line names a key and a value to set; they may be anything.
    const std::size_t lineEnd = input.find('\n');
    const std::string_view first = input.substr(0, lineEnd);
    const std::size_t split = first.find('|');
    const std::string key = "HKEY_CURRENT_USER\\" + std::string(first.substr(0, split));
    const std::string name = split == std::string_view::npos ? std::string() : std::string(first.substr(split + 1));
    (void)doc.KeyExists(key);
    (void)doc.Value(key, name);

    RegistryDocument edited = doc;
    const platform::RegValue value = platform::RegValue::String(name + "\"\\");
    if (edited.SetValue(key, name, value)) {
        const RegistryDocument again = RegistryDocument::Parse(edited.Serialize());
        if (again.Value(key, name) != value || !again.KeyExists(key))
            std::abort();
    }
    return 0;
}
