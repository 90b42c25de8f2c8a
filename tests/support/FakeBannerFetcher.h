#pragma once

#include "banner/BannerFetch.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A banner fetcher that answers only when the test says so, so that no banner
// test waits on a thread or a network. A URL it has a file for succeeds with
// that file; any other fails; a held one is never answered.
class FakeBannerFetcher final : public IBannerFetcher {
public:
    std::vector<std::string> urls;     // every URL asked for, in order
    std::vector<std::int64_t> limits;  // the byte limit each was asked with

    void setFile(const std::string& url, const std::string& body) { FFiles[url] = body; }
    void hold(const std::string& url) { FHeld.insert(url); }

    // Answers the fetches under way, in order, but the held ones: a known URL's
    // file written to the target and success, or failure with the target left
    // alone (also for a file beyond the fetch's limit, as an announced length
    // would do). Returns how many were answered.
    int answer();
    // Fetches neither answered nor dropped by their owner.
    int underWay() const;

    std::unique_ptr<IBannerDownload> Fetch(const std::string& url, const std::string& targetFile,
                                           std::int64_t maxBytes, Done done) override;

private:
    struct Request {
        std::string url;
        std::string target;
        std::int64_t maxBytes = 0;
        Done done;
        bool dropped = false;
    };
    class Download;

    std::map<std::string, std::string> FFiles;
    std::set<std::string> FHeld;
    std::vector<std::shared_ptr<Request>> FPending;
};
