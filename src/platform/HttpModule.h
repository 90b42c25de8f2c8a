#pragma once

#include <cstddef>

// The HTTP module's side of the banner fetch (see Modules.h): one plain HTTP/1.0
// GET through libcurl. The module exports kHttpInitEntry, an HttpInit, and
// kHttpEntry, an HttpGet.
namespace platform {

// Receives the response as it arrives, on the fetching thread.
class IHttpSink {
public:
    // One header line as received, line break included; the empty line ends the
    // headers. False ends the transfer.
    virtual bool header(const char* data, std::size_t size) = 0;
    // The next piece of the body. False ends the transfer.
    virtual bool body(const char* data, std::size_t size) = 0;
    // Polled a few times a second while the transfer waits for the network.
    virtual bool stopRequested() const = 0;

protected:
    ~IHttpSink() = default;
};

// Sends "GET <path> HTTP/1.0" for url ("http://host/path", already escaped) to
// port, with a Host header and nothing else, and reads the response to the end
// of the connection (or until the sink says stop). Returns when the transfer is
// over, whatever its outcome: the sink has seen all there is.
using HttpGet = void(const char* url, long port, IHttpSink* sink);
// Sets the HTTP library up; once, before the first HttpGet and while no other
// thread uses the module. False when it cannot work.
using HttpInit = bool();
inline constexpr const char* kHttpModule = "brinmor_http";
inline constexpr const char* kHttpEntry = "BrinmorHttpGet";
inline constexpr const char* kHttpInitEntry = "BrinmorHttpInit";

}  // namespace platform
