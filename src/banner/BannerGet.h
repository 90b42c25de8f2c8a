#pragma once

#include "banner/BannerFetch.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TLqBannerFrm;
class TRxGIFAnimator;

// The file name at the end of a URL: the text after its last "/". Only a plain
// name is accepted, since it names a file directly inside the working
// directory: one holding "\" or ":", or "." or "..", gives "".
std::string UrlFileName(const std::string& url);

// The files a new list leaves behind: the names the previous entries give that
// the current entries do not, each once. Names compare without letter case, as a
// case-blind disk would. A reserved name, or one that extends it with ".", is
// never given: the cycle's own files and the temporary files of their rewrites.
std::vector<std::string> StaleBannerFiles(const std::vector<std::string>& previous,
                                          const std::vector<std::string>& current,
                                          const std::vector<std::string>& reserved);

// The largest files the cycle takes, a picture and the link list: a fetch of a
// larger body fails, and a cached file beyond its limit is never read.
inline constexpr std::int64_t kMaxPictureBytes = 1024 * 1024;
inline constexpr std::int64_t kMaxListBytes = 256 * 1024;

// One line of the link list: the picture's URL before the first "|" and the
// hint after it, both trimmed. A line without "|" is all hint and has no URL.
struct BannerEntry {
    std::string url;
    std::string hint;
};
BannerEntry SplitBannerEntry(std::string_view line);

// The banner server used when the settings name none.
inline const std::string kDefaultBannerSite = "http://banner.zemtak.example/";

// Runs the advertising banner cycle for its host window: fetches the link list
// and the pictures in the background, keeps them in WorkDir, and shows one
// banner per NextBanner call in the floating window (or in the host's picture
// control). The host calls NextBanner only while Active is false.
class TztBanner : public QObject {
    Q_OBJECT
public:
    explicit TztBanner(QObject* owner = nullptr);
    ~TztBanner() override;

    TRxGIFAnimator* RxGifAnimator() const;
    // Takes over the host's control: hint on, hand cursor, click opens the
    // banner's link (replacing the host's own click handlers), hidden.
    void SetRxGifAnimator(TRxGIFAnimator* control);

    bool BForm() const { return FBForm; }
    void SetBForm(bool value) { FBForm = value; }
    // Must end with a path separator: file names are appended directly.
    const std::string& WorkDir() const { return FWorkDir; }
    void SetWorkDir(const std::string& value) { FWorkDir = value; }
    const std::string& IniFile() const { return FIniFile; }
    void SetIniFile(const std::string& value) { FIniFile = value; }
    // Link, "#", text.
    const std::string& RxGifHint() const { return FRxGifHint; }
    void SetRxGifHint(const std::string& value) { FRxGifHint = value; }
    const std::string& WebSite() const { return FWebSite; }
    void SetWebSite(const std::string& value) { FWebSite = value; }
    const std::string& ImageURL() const { return FImageURL; }
    void SetImageURL(const std::string& value) { FImageURL = value; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    bool Active() const { return FActive; }
    void SetActive(bool value) { FActive = value; }
    // The component's own list of entries, filled in place.
    std::vector<std::string>& LinksStr() { return FLinksStr; }
    const std::vector<std::string>& LinksStr() const { return FLinksStr; }
    std::int32_t MaxBannerWidth() const { return FMaxBannerWidth; }
    void SetMaxBannerWidth(std::int32_t value) { FMaxBannerWidth = value; }
    std::int32_t MaxBannerHeight() const { return FMaxBannerHeight; }
    void SetMaxBannerHeight(std::int32_t value) { FMaxBannerHeight = value; }

    // One step of the cycle; a fetch it starts completes later.
    void NextBanner();

    TLqBannerFrm* BannerFrm() const;
    // The file in hand: the last segment of the URL being fetched or shown.
    const std::string& BannerFile() const { return FBannerFile; }
    bool Fetching() const { return FDownload != nullptr; }
    // Whether stale files are still being removed from WorkDir after a new list.
    bool Pruning() const { return FPrunes.load() > 0; }
    // Where the files come from: the HTTP fetcher unless another is given; nullptr
    // gives the HTTP one back. Set while no fetch is under way.
    void SetFetcher(IBannerFetcher* fetcher) { FFetcher = fetcher ? fetcher : &FHttp; }

    // "GIF", "INI", ...: the first three characters after the first "." of a
    // file name (of the name itself without "."), in upper case.
    static std::string FileType(const std::string& fileName);

private:
    void StartFetch();
    void StopFetch();
    void FetchDone(bool success);
    void LoadBannerFile(bool fromTemp);
    void ShowBanner();
    void AnimatorClick();
    void ReadLinks();
    void ChooseEntry();
    std::vector<std::string> ListedEntries() const;
    std::vector<std::string> OwnFileNames() const;
    void PruneCache(std::vector<std::string> previous);

    QPointer<TRxGIFAnimator> FRxGifAnimator;
    bool FBForm = true;
    std::string FWorkDir;
    std::string FIniFile = "banner.ini";
    std::string FRxGifHint;
    std::string FWebSite;
    std::string FImageURL;
    std::string FFileName;
    bool FActive = false;
    std::vector<std::string> FLinksStr;
    std::int32_t FMaxBannerWidth = 468;
    std::int32_t FMaxBannerHeight = 100;

    HttpBannerFetcher FHttp;
    IBannerFetcher* FFetcher = &FHttp;
    std::unique_ptr<IBannerDownload> FDownload;
    QPointer<TLqBannerFrm> FBannerFrm;
    std::string FBannerFile;

    // Removing files can take long on a slow disk, so it runs on a worker; the
    // destructor stops it and waits for the file in hand.
    std::atomic<bool> FPruneStop{false};
    std::atomic<int> FPrunes{0};
    QThreadPool FPruner;
};
