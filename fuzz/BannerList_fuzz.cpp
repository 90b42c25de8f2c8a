// The banner's link list as a server may send it: the "banner" section's lines
// of any file, each line split into picture URL and hint, and the URL cut down
// to the name the picture is kept under. Nothing may crash, every line and part
// keeps its shape, and the name stays a plain file name inside the work folder.
#include "banner/BannerGet.h"
#include "platform/Text.h"
#include "support/Zt_Ini.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

std::string folder;
std::string listPath;

void removeFolder()
{
    ::unlink(listPath.c_str());
    ::rmdir(folder.c_str());
}

// Where each input goes: the list is read from a file, as the game reads it.
// In memory where there is such a folder, since every input is written.
const std::string& listFile()
{
    if (listPath.empty()) {
        for (const char* base : {"/dev/shm", "/tmp"}) {
            std::string pattern = std::string(base) + "/brinmor-fuzz-XXXXXX";
            if (::mkdtemp(pattern.data())) {
                folder = pattern;
                break;
            }
        }
        if (folder.empty())
            std::abort();
        listPath = folder + "/banner.ini";
        std::atexit(removeFolder);
    }
    return listPath;
}

bool trimmed(std::string_view text)
{
    return text.empty() || (!platform::IsBlankOrControl(text.front()) && !platform::IsBlankOrControl(text.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FILE* file = std::fopen(listFile().c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();

    std::vector<std::string> lines = {"kept"};
    IniReadSectionLines(listFile(), "banner", lines);
    if (lines.empty() || lines.front() != "kept")
        std::abort();  // the list is added to, never cleared

    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line.front() == '[' || line.back() == ']'
            || line.find_first_of("\r\n") != std::string::npos)
            std::abort();
        const BannerEntry entry = SplitBannerEntry(line);
        if (!trimmed(entry.url) || !trimmed(entry.hint) || entry.url.find('|') != std::string::npos
            || (line.find('|') == std::string::npos && !entry.url.empty()))
            std::abort();
        const std::string name = UrlFileName(entry.url);
        if (name.find_first_of("/\\:") != std::string::npos || name == "." || name == ".."
            || !std::string_view(entry.url).ends_with(name))
            std::abort();
        (void)TztBanner::FileType(name);
    }
    return 0;
}
