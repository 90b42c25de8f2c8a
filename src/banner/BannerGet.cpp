#include "banner/BannerGet.h"

#include "banner/ubannerfrm.h"
#include "controls/GifHeader.h"
#include "controls/RxGIFAnimator.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "support/Zt_Ini.h"
#include "support/Zt_Regis.h"
#include "support/Zt_toolsDesktop.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <unordered_set>

namespace {

const std::string kStateFile = "temp.ini";
const std::string kSection = "banner";
// The stamp is written and read in this one form, whatever the locale.
const QString kStampFormat = QStringLiteral("dd.MM.yyyy");
constexpr int kRefreshDays = 7;

QString LocalPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(platform::NativePath(path)));
}

bool FileExists(const std::string& path)
{
    return QFileInfo(LocalPath(path)).isFile();
}

// 0 for a file that is not there.
std::int64_t FileSize(const std::string& path)
{
    return QFileInfo(LocalPath(path)).size();
}

// The byte limit of a fetch or a cached file, by the type that decides how it is read.
std::int64_t LimitFor(const std::string& fileName)
{
    return TztBanner::FileType(fileName) == "INI" ? kMaxListBytes : kMaxPictureBytes;
}

// Only a plain file is removed: never a folder, nor what a link points to.
void RemovePlainFile(const std::string& nativePath)
{
    struct stat info {};
    if (::lstat(nativePath.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        ::unlink(nativePath.c_str());
}

// Whether name is one of the component's own files (reserved), or one of their
// temporaries ("temp.ini.tmp-XXXXXX"), in any letter case.
bool NamesOwnFile(const std::string& name, const std::vector<std::string>& reserved)
{
    const std::string upper = platform::UpperCase(name);
    for (const std::string& own : reserved) {
        const std::string ownUpper = platform::UpperCase(own);
        if (upper.starts_with(ownUpper) && (upper.size() == ownUpper.size() || upper[ownUpper.size()] == '.'))
            return true;
    }
    return false;
}

// The picture file a list entry names, as the cycle takes it: the plain file
// name at the end of the URL before the first "|", or "".
std::string EntryFileName(const std::string& entry)
{
    const std::string name = UrlFileName(SplitBannerEntry(entry).url);
    return platform::Trim(name).empty() ? std::string() : name;
}

// The link part of a hint "link#text".
std::string HintLink(const std::string& hint)
{
    const std::size_t hash = hint.find('#');
    return hash == std::string::npos ? std::string() : hint.substr(0, hash);
}

std::string ConfiguredSite()
{
    const std::string site =
        RegReadTextOr(RegRoot::CurrentUser, kGameKeyPath + "\\" + kGameSection, "BannerSite", std::string());
    if (site.empty())
        return kDefaultBannerSite;
    // File names are appended to the site directly.
    return site.back() == '/' ? site : site + "/";
}

}  // namespace

std::string UrlFileName(const std::string& url)
{
    const std::size_t slash = url.rfind('/');
    const std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
    if (name.find('\\') != std::string::npos || name.find(':') != std::string::npos || name == "." || name == "..")
        return {};
    return name;
}

std::vector<std::string> StaleBannerFiles(const std::vector<std::string>& previous,
                                          const std::vector<std::string>& current,
                                          const std::vector<std::string>& reserved)
{
    std::unordered_set<std::string> keep;
    for (const std::string& entry : current)
        keep.insert(platform::UpperCase(EntryFileName(entry)));
    std::vector<std::string> stale;
    for (const std::string& entry : previous) {
        const std::string name = EntryFileName(entry);
        if (name.empty() || NamesOwnFile(name, reserved) || !keep.insert(platform::UpperCase(name)).second)
            continue;  // reserved, kept, or given already
        stale.push_back(name);
    }
    return stale;
}

BannerEntry SplitBannerEntry(std::string_view line)
{
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos)
        return {{}, std::string(platform::Trim(line))};
    return {std::string(platform::Trim(line.substr(0, bar))), std::string(platform::Trim(line.substr(bar + 1)))};
}

std::string TztBanner::FileType(const std::string& fileName)
{
    const std::size_t dot = fileName.find('.');
    const std::string rest = dot == std::string::npos ? fileName : fileName.substr(dot + 1);
    return platform::UpperCase(rest.substr(0, 3));
}

TztBanner::TztBanner(QObject* owner) : QObject(owner)
{
    FWorkDir = platform::WindowsDir();
    FWebSite = ConfiguredSite();
    FImageURL = FWebSite + "banner/zt88x31x2.gif";
    FFileName = FWorkDir + "banner.tmp";
    FBannerFrm = new TLqBannerFrm;
    FBannerFrm->SetLink(FWebSite);
    FPruner.setMaxThreadCount(1);  // one list's pruning after the other's
}

TztBanner::~TztBanner()
{
    FPruneStop.store(true);
    FPruner.waitForDone();
    StopFetch();
    if (FBannerFrm) {
        FBannerFrm->hide();
        FBannerFrm->deleteLater();
    }
}

TRxGIFAnimator* TztBanner::RxGifAnimator() const
{
    return FRxGifAnimator;
}

TLqBannerFrm* TztBanner::BannerFrm() const
{
    return FBannerFrm;
}

void TztBanner::SetRxGifAnimator(TRxGIFAnimator* control)
{
    if (FRxGifAnimator == control)
        return;
    FRxGifAnimator = control;
    if (!control)
        return;
    control->setCursor(Qt::PointingHandCursor);
    disconnect(control, &TRxGIFAnimator::Click, nullptr, nullptr);
    connect(control, &TRxGIFAnimator::Click, this, &TztBanner::AnimatorClick);
    control->hide();
}

void TztBanner::ReadLinks()
{
    FLinksStr.clear();
    const std::string listFile = FWorkDir + FIniFile;
    // A list beyond the limit (older versions kept any size) is not parsed: it
    // goes, so that the next step fetches the list again under the limit.
    if (FileSize(listFile) > kMaxListBytes) {
        QFile::remove(LocalPath(listFile));
        return;
    }
    IniReadSectionLines(listFile, kSection, FLinksStr);
}

// The entries of the list in use and of the list on disk (another copy of the
// game may have taken a newer one): what names the files the cycle put in WorkDir.
std::vector<std::string> TztBanner::ListedEntries() const
{
    std::vector<std::string> entries = FLinksStr;
    const std::string listFile = FWorkDir + FIniFile;
    if (FileExists(listFile) && FileSize(listFile) <= kMaxListBytes) {
        try {
            IniReadSectionLines(listFile, kSection, entries);
        } catch (const std::exception&) {
            // unreadable: the list in use is all there is to go by
        }
    }
    return entries;
}

// The files in WorkDir that the cycle keeps for itself: the list, the download
// and the state file.
std::vector<std::string> TztBanner::OwnFileNames() const
{
    const std::size_t slash = FFileName.rfind('/');
    return {FIniFile, "banner.ini", "banner.tmp", kStateFile,
            slash == std::string::npos ? FFileName : FFileName.substr(slash + 1)};
}

// WorkDir is shared with other files, so only what a previous list named goes:
// a name it gave that the list now in use does not. Long lists take a while to
// compare, so that happens on the worker too.
void TztBanner::PruneCache(std::vector<std::string> previous)
{
    if (previous.empty())
        return;
    std::vector<std::string> reserved = OwnFileNames();
    ++FPrunes;
    FPruner.start([dir = FWorkDir, previous = std::move(previous), current = FLinksStr,
                   reserved = std::move(reserved), stop = &FPruneStop, prunes = &FPrunes] {
        for (const std::string& name : StaleBannerFiles(previous, current, reserved)) {
            if (stop->load())
                break;
            RemovePlainFile(platform::NativePath(dir + name));
        }
        --*prunes;
    });
}

void TztBanner::NextBanner()
{
    const std::string listFile = FWorkDir + FIniFile;
    if (FLinksStr.empty() && FileExists(listFile))
        ReadLinks();
    FActive = true;

    // The stamp is the day of the previous call, not of the last download.
    const QDate today = platform::Clock().today();
    QDate stamp = QDate::fromString(
        platform::FromCp1251(IniReadStr(kStateFile, kSection, "дата"_cp, "")), kStampFormat);
    if (!stamp.isValid())
        stamp = today;
    IniWriteStr(kStateFile, kSection, "дата"_cp, platform::ToCp1251(today.toString(kStampFormat)));

    if (!FileExists(listFile) || stamp.daysTo(today) > kRefreshDays) {
        FImageURL = FWebSite + FIniFile;
        FBannerFile = FIniFile;
        StartFetch();
        return;
    }
    if (FLinksStr.empty()) {
        FActive = false;  // a list without entries: nothing to show
        return;
    }
    ChooseEntry();
    FBannerFile = UrlFileName(FImageURL);
    // A picture may not take the name of the list or of the state file: the
    // server would write over them.
    if (platform::Trim(FBannerFile).empty() || NamesOwnFile(FBannerFile, OwnFileNames())) {
        FActive = false;  // nothing to fetch; the next call moves on
        return;
    }
    if (FileExists(FWorkDir + FBannerFile))
        LoadBannerFile(false);
    else
        StartFetch();
}

// Moves "номер" to the next entry, wrapping at the end of the list, and takes
// that entry's picture URL and hint.
void TztBanner::ChooseEntry()
{
    std::int32_t n = IniReadInt(kStateFile, kSection, "номер"_cp, 0);
    // A stored number outside the list (it shrank, or the file was edited) starts over.
    n = (n < 0 || n >= std::int32_t(FLinksStr.size()) - 1) ? 0 : n + 1;
    IniWriteInt(kStateFile, kSection, "номер"_cp, n);

    BannerEntry entry = SplitBannerEntry(FLinksStr[std::size_t(n)]);
    FImageURL = std::move(entry.url);
    FRxGifHint = std::move(entry.hint);
}

void TztBanner::StartFetch()
{
    if (FDownload)
        return;
    FDownload =
        FFetcher->Fetch(FImageURL, FFileName, LimitFor(FBannerFile), [this](bool success) { FetchDone(success); });
}

void TztBanner::StopFetch()
{
    FDownload.reset();
}

void TztBanner::FetchDone(bool success)
{
    // Dropped first, so that the download can go whatever loading does.
    FDownload.reset();
    // A failed fetch leaves Active set: the cycle rests until the next start.
    if (success)
        LoadBannerFile(true);
}

void TztBanner::LoadBannerFile(bool fromTemp)
{
    const std::string type = FileType(FBannerFile);
    const std::string target = FWorkDir + FBannerFile;
    // What the cache may hold, read before a new list replaces the old one.
    std::vector<std::string> previous;
    if (fromTemp && type == "INI")
        previous = ListedEntries();
    if (fromTemp)
        CopyFileTo(FFileName, target);  // reports its own failure; loading goes on
    // A picture beyond the limit (older versions kept any size) is never decoded:
    // it goes like an unreadable one, and its next turn fetches it under the limit.
    if (type == "GIF" && FileSize(target) > kMaxPictureBytes)
        QFile::remove(LocalPath(target));

    if (type == "GIF") {
        TRxGIFAnimator* control = FRxGifAnimator;
        if (!control)
            return;
        control->SetAutoSize(true);
        control->SetAnimate(false);
        // The size comes from the file's blocks, so a picture that will not be
        // shown is never decoded, however large a canvas it asks for. A file
        // without a single frame holds nothing any decoder could show.
        QFile file(platform::FromCp1251(target));
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        std::optional<TGifLayout> layout = ReadGifLayout(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        if (layout && layout->Frames == 0)
            layout.reset();
        if (layout && (layout->Width > FMaxBannerWidth || layout->Height > FMaxBannerHeight)) {
            // The control stands at the declared size, as a decoded picture
            // would, so that the display step hides both views.
            control->Clear();
            control->resize(layout->Width, layout->Height);
            control->SetHint(FRxGifHint);
        } else if (layout && control->LoadFromData(bytes)) {
            control->SetHint(FRxGifHint);
            control->SetAnimate(true);
            control->repaint();
        } else {
            // Unreadable: forget it, so that its next turn fetches it again.
            control->Clear();
            QFile::remove(LocalPath(target));
            control->SetHint("");
        }
        FActive = false;
        ShowBanner();
    } else if (type == "INI") {
        ReadLinks();
        if (fromTemp)
            PruneCache(std::move(previous));
        FActive = false;
    }
    // Any other type is kept on disk but not used, and the cycle rests.
}

void TztBanner::ShowBanner()
{
    TRxGIFAnimator* control = FRxGifAnimator;
    if (!control || !FBannerFrm)
        return;
    if (control->width() > FMaxBannerWidth || control->height() > FMaxBannerHeight) {
        FBannerFrm->hide();
        control->hide();
        return;
    }
    if (!FBForm) {
        FBannerFrm->hide();
        control->show();
        return;
    }
    FBannerFrm->Banner->Assign(*control);
    FBannerFrm->resize(control->width() + 10, control->height());
    FBannerFrm->Banner->SetHint(FRxGifHint);
    FBannerFrm->SetLink(HintLink(FRxGifHint));
    FBannerFrm->repaint();
    control->hide();
    // Shown without taking the keyboard from the game.
    if (!FBannerFrm->isVisible())
        FBannerFrm->show();
}

void TztBanner::AnimatorClick()
{
    OpenBannerLink(HintLink(FRxGifHint));
}
