// The HTTP module: the banner's GET through libcurl.
#include "platform/HttpModule.h"

#include <curl/curl.h>

#include <memory>
#include <type_traits>

namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    const std::size_t length = size * count;
    return static_cast<platform::IHttpSink*>(user)->header(data, length) ? length : 0;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    const std::size_t length = size * count;
    return static_cast<platform::IHttpSink*>(user)->body(data, length) ? length : 0;
}

}  // namespace

extern "C" bool BrinmorHttpInit()
{
    return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

extern "C" void BrinmorHttpGet(const char* url, long port, platform::IHttpSink* sink)
{
    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    // The client would add "Accept: */*", and through a proxy a keep-alive
    // request, on its own; an empty value removes a header. The body is read up
    // to the closed connection, so nothing may ask to keep it open.
    std::unique_ptr<curl_slist, SlistDeleter> headers(curl_slist_append(nullptr, "Accept:"));
    if (headers && curl_slist_append(headers.get(), "Proxy-Connection:") == nullptr)
        headers.reset();
    if (!easy || !multi || !headers)
        return;

    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url);
    curl_easy_setopt(e, CURLOPT_PORT, port);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
    // Read to the end of the connection, so that a body longer than announced
    // is noticed instead of being cut to size.
    curl_easy_setopt(e, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 1025L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 60L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 120L);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, sink);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, sink);

    if (curl_multi_add_handle(multi.get(), e) != CURLM_OK)
        return;
    int running = 1;
    while (running && !sink->stopRequested()) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK)
            break;
        // Short waits, so that a stop request is seen within a fraction of a second.
        if (running)
            curl_multi_poll(multi.get(), nullptr, 0, 50, nullptr);
    }
    curl_multi_remove_handle(multi.get(), e);
}

// The entries' types must stay what the program expects.
static_assert(std::is_same_v<decltype(BrinmorHttpInit), platform::HttpInit>);
static_assert(std::is_same_v<decltype(BrinmorHttpGet), platform::HttpGet>);
