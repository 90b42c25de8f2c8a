// Banner URLs as a server's link list may spell them: split into host and
// path for the request, and cut down to the file name the picture is kept
// under. The parts must give the URL back, and the name must be a plain file
// name that cannot leave the work folder.
#include "banner/BannerGet.h"
#include "banner/BannerThread.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool startsWithHttp(std::string_view url)
{
    constexpr std::string_view kScheme = "http://";
    if (url.size() < kScheme.size())
        return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        const char c = url[i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != kScheme[i])
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string url(reinterpret_cast<const char*>(data), size);

    std::string host = "stale";
    std::string path = "stale";
    SplitUrl(url, host, path);
    const std::string_view rest = std::string_view(url).substr(startsWithHttp(url) ? 7 : 0);
    if (host + path != rest || host.find('/') != std::string::npos)
        std::abort();
    if (rest.find('/') != std::string_view::npos ? !path.starts_with('/') : !host.empty())
        std::abort();

    const std::string name = UrlFileName(url);
    if (name.find_first_of("/\\:") != std::string::npos || name == "." || name == ".."
        || !std::string_view(url).ends_with(name))
        std::abort();
    if (!name.empty() && url.size() > name.size() && url[url.size() - name.size() - 1] != '/')
        std::abort();  // the whole last segment or nothing
    return 0;
}
