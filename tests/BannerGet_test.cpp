/*
 * Tests the banner cycle: each call of NextBanner takes one turn, which either gets the list
 * banner.ini or picks the next entry, finds its picture in the cache or fetches it, and shows it
 * in the floating window or in the host's control. The tests set up the cache directory, the state
 * in temp.ini and the server's files, take a turn with step, and then check what was fetched,
 * stored and shown. Active matters throughout: false means the host may call again, true after a
 * finished fetch means the cycle has stalled. The last tests swap the fake fetcher for the real
 * one against a local HTTP server.
 */
#include "banner/BannerGet.h"

#include "banner/ubannerfrm.h"
#include "controls/RxGIFAnimator.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "support/Zt_Ini.h"
#include "FakeBannerFetcher.h"
#include "Fakes.h"
#include "LoopbackHttpServer.h"
#include "TinyGif.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Keys in the [banner] section of temp.ini: the first holds the day the list's age is counted
// from, written dd.MM.yyyy, the second the zero-based number of the entry last chosen.
const std::string kDate = "дата"_cp;
const std::string kNumber = "номер"_cp;
// Kept without a closing slash because the paths given to serve and returned by fetched begin with
// one.
const std::string kServer = "http://127.0.0.1";  // the banner site of the tests

// A file that cannot be opened gives a marker text, so a failed comparison tells it apart from an
// empty file.
std::string ReadAll(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return "<no file>";
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// A failed assertion here leaves only this helper; the calling test is marked as failed but runs
// on. Truncating matters when a test writes a shorter body over a longer one.
void WriteAll(const std::string& path, const std::string& bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qint64(bytes.size()));
}

bool Exists(const std::string& path)
{
    return QFile::exists(QString::fromStdString(path));
}

// Builds list text as the server would send it: ListOf({"u|#h"}) gives "[banner]", then "u|#h",
// each line closed by CR LF.
std::string ListOf(std::initializer_list<std::string> entries)
{
    std::string text = "[banner]\r\n";
    for (const std::string& entry : entries)
        text += entry + "\r\n";
    return text;
}

// A picture that decodes, padded after its end to one byte over the limit.
std::string OversizeGif()
{
    // The front part is a valid picture, so a refusal can only be due to the size.
    std::string gif = MakeGif(88, 31);
    gif.resize(std::size_t(kMaxPictureBytes) + 1, '\0');
    return gif;
}

// A list that parses, with entries after its first up to one byte over the limit.
std::string OversizeList(const std::string& first)
{
    std::string list = ListOf({first});
    // Whole entries are added until the size passes the limit, so the last line is never cut. The
    // growing size in the name keeps the fillers distinct.
    while (std::int64_t(list.size()) <= kMaxListBytes)
        list += "http://127.0.0.1/filler" + std::to_string(list.size()) + ".gif|#filler\r\n";
    return list;
}

// The banner cycle over a fetcher that answers when the test steps it.
class BannerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests over HTTP talk to their own server directly.
        for (const char* name : {"http_proxy", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
            unsetenv(name);
        ASSERT_TRUE(dir.isValid());
        // This state file is outside the test's own directory, so a number or date from an earlier
        // test would change which entry comes next.
        QFile::remove(QString::fromStdString(platform::WindowsDir() + "temp.ini"));
        host.resize(300, 200);
        animator = new TRxGIFAnimator(&host);
        animator->setGeometry(5, 5, 88, 31);
        // A child widget counts as visible only when its parent is shown, so without this the
        // checks that the host's control appears could not pass.
        host.show();
        banner = std::make_unique<TztBanner>();
        banner->SetWorkDir(work());
        banner->SetWebSite("http://127.0.0.1/");
        // The download goes into the cache directory itself, which is why its name must be
        // protected from list entries and from pruning.
        banner->SetFileName(work() + "banner.tmp");
        // Set before the first turn, so that turn already asks the fake and not the network.
        banner->SetFetcher(&fetcher);
        banner->SetRxGifAnimator(animator);
    }

    void TearDown() override
    {
        // The component goes while the fetcher and the host's control it was given still exist.
        banner.reset();
        // Qt carries out deferred deletes from an event loop, and a test body may end without
        // returning to one, so they are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the released window goes
    }

    // Ends in a slash because file names are simply appended to it.
    std::string work() const { return dir.path().toStdString() + "/"; }

    // One call of the host, and whatever fetch it started answered.
    void step()
    {
        // A turn that stalls leaves Active set, so another step after it fails here. The assertion
        // ends only this helper, not the test.
        ASSERT_FALSE(banner->Active()) << "the host only calls while idle";
        banner->NextBanner();
        // A turn served from the cache has started no fetch, and then there is nothing to answer.
        fetcher.answer();
        ASSERT_FALSE(banner->Fetching());
    }

    // A file on the banner server, by its path.
    void serve(const std::string& path, const std::string& body) { fetcher.setFile(kServer + path, body); }
    // The paths asked of the server, in order.
    std::vector<std::string> fetched() const
    {
        std::vector<std::string> paths;
        // An address on another server is kept whole, so it stands out when compared with the
        // expected paths.
        for (const std::string& url : fetcher.urls)
            paths.push_back(url.starts_with(kServer) ? url.substr(kServer.size()) : url);
        return paths;
    }

    // Three entries a, b, c with pictures of different widths on the server.
    void serveThree()
    {
        // The first entry has blanks around its bar, so trimming is also tested through the full
        // cycle.
        serve("/banner.ini", ListOf({"http://127.0.0.1/pics/a.gif | http://a.example/#Banner A",
                                              "http://127.0.0.1/pics/b.gif|http://b.example/#Banner B",
                                              "http://127.0.0.1/pics/c.gif|http://c.example/#Banner C"}));
        serve("/pics/a.gif", MakeGif(88, 31));
        serve("/pics/b.gif", MakeGif(100, 40));
        serve("/pics/c.gif", MakeGif(120, 50));
    }

    // The fallback -99 is a number no test stores, so it can only mean that the key is absent.
    int storedNumber() const { return IniReadInt("temp.ini", "banner", kNumber, -99); }

    // The order counts: banner comes last and is destroyed first, before the host, the animator
    // and the fetcher it points to.
    FakeServices fakes;
    FakeBannerFetcher fetcher;
    QTemporaryDir dir;
    QWidget host;
    TRxGIFAnimator* animator = nullptr;
    std::unique_ptr<TztBanner> banner;
};

// The name is what follows the last slash, query included. It comes back empty when it is "." or
// "..", or holds a backslash or a colon, since it is later appended to the cache directory as a
// file name. "...gif" is an ordinary name and passes.
TEST(UrlFileName, LastSegmentWhenItIsAPlainName)
{
    struct Case {
        const char* url;
        const char* name;
    };
    const Case cases[] = {
        {"http://h/banner/zt88x31x2.gif", "zt88x31x2.gif"},
        {"http://h/a/b/c.gif?x=1", "c.gif?x=1"},
        {"c.gif", "c.gif"},
        {"http://h/dir/", ""},
        {"http://h/a\\b.gif", ""},
        {"http://h/..\\..\\x.gif", ""},
        {"http://h/..", ""},
        {"http://h/.", ""},
        {"http://h/c:x.gif", ""},
        {"http://h/...gif", "...gif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlFileName(c.url), c.name) << c.url;
}

// Only the first bar divides, so "link#a|b" stays whole. A line without a bar is all hint and has
// no address, and trimming takes control characters such as \x01 as well as blanks.
TEST(SplitBannerEntry, UrlBeforeTheFirstBarAndHintAfterItBothTrimmed)
{
    struct Case {
        const char* line;
        const char* url;
        const char* hint;
    };
    const Case cases[] = {
        {"http://h/a.gif|http://h/#Text", "http://h/a.gif", "http://h/#Text"},
        {" \thttp://h/a.gif \x01| link#a|b ", "http://h/a.gif", "link#a|b"},
        {"  only a hint\r", "", "only a hint"},
        {"|", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const BannerEntry entry = SplitBannerEntry(c.line);
        EXPECT_EQ(entry.url, c.url) << c.line;
        EXPECT_EQ(entry.hint, c.hint) << c.line;
    }
}

// The result is in upper case, so case in the name does not matter. Without a dot the first three
// characters of the name count, and "a.b.gif" gives "B.G" because the search stops at the first
// dot.
TEST(FileType, FirstThreeCharactersAfterTheFirstDot)
{
    EXPECT_EQ(TztBanner::FileType("banner.ini"), "INI");
    EXPECT_EQ(TztBanner::FileType("pic.GiF"), "GIF");
    EXPECT_EQ(TztBanner::FileType("pic.gifs"), "GIF");
    EXPECT_EQ(TztBanner::FileType("gif"), "GIF");
    EXPECT_EQ(TztBanner::FileType("a.b.gif"), "B.G");
    EXPECT_EQ(TztBanner::FileType("pic.png"), "PNG");
}

TEST(TztBannerDefaults, PropertiesStartWithTheirDefaults)
{
    FakeServices fakes;
    TztBanner banner;
    EXPECT_EQ(banner.RxGifAnimator(), nullptr);
    EXPECT_TRUE(banner.BForm());
    EXPECT_EQ(banner.WorkDir(), platform::WindowsDir());
    EXPECT_EQ(banner.IniFile(), "banner.ini");
    EXPECT_EQ(banner.RxGifHint(), "");
    EXPECT_EQ(banner.WebSite(), kDefaultBannerSite);
    EXPECT_EQ(banner.ImageURL(), kDefaultBannerSite + "banner/zt88x31x2.gif");
    EXPECT_EQ(banner.FileName(), platform::WindowsDir() + "banner.tmp");
    EXPECT_FALSE(banner.Active());
    EXPECT_TRUE(banner.LinksStr().empty());
    EXPECT_EQ(banner.MaxBannerWidth(), 468);
    EXPECT_EQ(banner.MaxBannerHeight(), 100);
    ASSERT_NE(banner.BannerFrm(), nullptr);
    EXPECT_FALSE(banner.BannerFrm()->isVisible());
    // Before a banner has been chosen, the window links to the site itself.
    EXPECT_EQ(banner.BannerFrm()->Link(), kDefaultBannerSite);
}

TEST(TztBannerDefaults, WebSiteComesFromTheBannerSiteSetting)
{
    FakeServices fakes;
    const std::string key = "HKEY_CURRENT_USER\\SoftWare\\Zemtak\\Brinmor";
    ASSERT_EQ(platform::WriteUserValue(key, "BannerSite", platform::RegValue::String("http://127.0.0.1/ads")),
              platform::RegWriteResult::Ok);
    {
        // Built after the setting is written, and expected to show it at once. A missing closing
        // slash is added, so "/ads" becomes "/ads/" and the picture address can be joined on.
        TztBanner banner;
        EXPECT_EQ(banner.WebSite(), "http://127.0.0.1/ads/");
        EXPECT_EQ(banner.ImageURL(), "http://127.0.0.1/ads/banner/zt88x31x2.gif");
    }
    ASSERT_EQ(platform::WriteUserValue(key, "BannerSite", platform::RegValue::String("")),
              platform::RegWriteResult::Ok);
    TztBanner banner;
    // An empty setting counts the same as none.
    EXPECT_EQ(banner.WebSite(), kDefaultBannerSite);
}

// Only names a previous list gave and the new one does not: never the cycle's own
// files or their rewrites' temporary files, never a name that is not plain.
TEST(StaleBannerFiles, NamesThePreviousListGaveAndTheNewOneDoesNot)
{
    // a.gif is named twice but reported once. B.gif and c.gif survive because names are compared
    // without regard to case or server. The reserved names drop out, as does temp.ini.Ab12Cd, a
    // reserved name followed by a dot and more, while temp.inix lacks that dot and is reported.
    const std::vector<std::string> previous = {
        "http://h/a.gif|#a",  "http://h/x/B.gif | #b", " http://h/c.gif|#c", "http://h/a.gif|#a again",
        "http://h/temp.ini|#state", "http://h/Banner.INI|#list", "http://h/banner.tmp|#download",
        "http://h/temp.ini.Ab12Cd|#a rewrite", "http://h/links.ini|#own list", "http://h/..|#up",
        "http://h/x\\y.gif|#backslash", "http://h/dir/|#no name", "http://h/d.gif no bar", "http://h/e.png|#other",
        "http://h/temp.inix|#not a rewrite"};
    const std::vector<std::string> current = {"http://other/b.GIF|#b elsewhere", "http://h/c.gif|#c"};
    const std::vector<std::string> reserved = {"links.ini", "banner.ini", "banner.tmp", "temp.ini"};
    EXPECT_EQ(StaleBannerFiles(previous, current, reserved),
              (std::vector<std::string>{"a.gif", "e.png", "temp.inix"}));
    // An unchanged list makes nothing stale, and without a previous list there is nothing to
    // remove.
    EXPECT_TRUE(StaleBannerFiles(previous, previous, reserved).empty());
    EXPECT_TRUE(StaleBannerFiles({}, current, reserved).empty());
}

// Handing the control over is enough to hide it and change its cursor; no turn has been taken yet.
TEST_F(BannerTest, HostControlIsTakenOver)
{
    EXPECT_TRUE(animator->isHidden());
    EXPECT_EQ(animator->cursor().shape(), Qt::PointingHandCursor);
}

// The first run with nothing cached: the list, then entries 1, 2, 0 fetched and
// shown, then the same entries from the cache without any traffic.
TEST_F(BannerTest, FirstRunFetchesListThenEachPictureOnce)
{
    serveThree();
    // The first turn only brings the list; a picture has to wait for the next one.
    step();
    EXPECT_FALSE(banner->Active());
    EXPECT_EQ(banner->LinksStr().size(), 3u);
    EXPECT_TRUE(Exists(work() + "banner.ini"));
    EXPECT_FALSE(banner->BannerFrm()->isVisible());

    struct Shown {
        const char* file;
        int number;
        QSize window;
        const char* link;
    };
    // With no number stored the cycle counts from 0 and moves on before showing, so entry 1 comes
    // first and entry 0 last. Each window is ten columns wider than its picture, for the strip.
    const Shown cycle[] = {{"b.gif", 1, {110, 40}, "http://b.example/"},
                           {"c.gif", 2, {130, 50}, "http://c.example/"},
                           {"a.gif", 0, {98, 31}, "http://a.example/"}};
    for (int round = 0; round < 2; ++round) {
        for (const Shown& s : cycle) {
            step();
            EXPECT_FALSE(banner->Active()) << s.file;
            EXPECT_EQ(banner->BannerFile(), s.file);
            EXPECT_EQ(storedNumber(), s.number);
            EXPECT_TRUE(Exists(work() + s.file));
            TLqBannerFrm* frm = banner->BannerFrm();
            EXPECT_TRUE(frm->isVisible()) << s.file;
            EXPECT_EQ(frm->size(), s.window) << s.file;
            EXPECT_EQ(frm->Link(), s.link);
            EXPECT_TRUE(animator->isHidden());
        }
        if (round == 0) {
            EXPECT_EQ(fetched(), (std::vector<std::string>{"/banner.ini", "/pics/b.gif", "/pics/c.gif",
                                                               "/pics/a.gif"}));
            // Cleared after the first round, so anything recorded from here on would be a needless
            // second download.
            fetcher.urls.clear();
        }
    }
    EXPECT_TRUE(fetched().empty());
    // The hint keeps the full text after the bar, while the window's link is only the part before
    // the '#'.
    EXPECT_EQ(banner->RxGifHint(), "http://a.example/#Banner A");
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
}

// The number chosen is the stored one plus one, or 0 when that falls outside the list. Stored 2 of
// 5 gives 3, stored 4 of 5 gives 0, stored 7 of 3 gives 0, and -4 becomes -3 and so also 0.
// Nothing stored counts as 0, giving 1, or 0 when there is a single entry.
TEST_F(BannerTest, NextNumberWrapsAtTheEndOfTheList)
{
    struct Case {
        int entries;
        const char* stored;  // nullptr: nothing stored yet
        int chosen;
    };
    const Case cases[] = {{5, "4", 0}, {5, "2", 3}, {5, nullptr, 1}, {1, nullptr, 0},
                          {3, "7", 0},  // the list shrank on the server
                          {3, "-4", 0}, {3, "1", 2}};
    for (const Case& c : cases) {
        std::vector<std::string> entries;
        for (int i = 0; i < c.entries; ++i) {
            const std::string name = "p" + std::to_string(i) + ".gif";
            entries.push_back("http://127.0.0.1/" + name + "|http://x.example/" + std::to_string(i) + "#x");
            // With the pictures already cached, a turn runs to its end without a fetch, which the
            // last check of the test relies on.
            WriteAll(work() + name, MakeGif(20, 10));
        }
        // Entries held in memory would otherwise be used instead of the list file written for this
        // case.
        banner->LinksStr().clear();
        std::string list = "[banner]\r\n";
        for (const std::string& entry : entries)
            list += entry + "\r\n";
        WriteAll(work() + "banner.ini", list);
        if (c.stored)
            IniWriteStr("temp.ini", "banner", kNumber, c.stored);
        else
            QFile::remove(QString::fromStdString(platform::WindowsDir() + "temp.ini"));
        step();
        EXPECT_EQ(banner->BannerFile(), "p" + std::to_string(c.chosen) + ".gif")
            << c.entries << " entries, stored " << (c.stored ? c.stored : "nothing");
        EXPECT_EQ(storedNumber(), c.chosen);
        EXPECT_FALSE(banner->Active());
    }
    EXPECT_TRUE(fetched().empty());
}

TEST_F(BannerTest, ListIsFetchedAgainOnlyAfterMoreThanSevenDays)
{
    WriteAll(work() + "banner.ini", ListOf({"http://127.0.0.1/old.gif|#old"}));
    WriteAll(work() + "old.gif", MakeGif(20, 10));
    serve("/banner.ini", ListOf({"http://127.0.0.1/n1.gif|#n1", "http://127.0.0.1/n2.gif|#n2"}));
    const QDate today = fakes.clock.date;

    // Exactly seven days is still fresh, so the cached list is used and its only picture shown.
    IniWriteStr("temp.ini", "banner", kDate, today.addDays(-7).toString(QStringLiteral("dd.MM.yyyy")).toStdString());
    step();
    EXPECT_TRUE(fetched().empty());
    EXPECT_EQ(banner->BannerFile(), "old.gif");
    EXPECT_EQ(IniReadStr("temp.ini", "banner", kDate, ""), "15.12.2026");

    // A stamp in some other format counts as today.
    IniWriteStr("temp.ini", "banner", kDate, "2026-01-01");
    step();
    EXPECT_TRUE(fetched().empty());

    // One day more and the list is stale. This turn ends with the new list, and its pictures are
    // left for later turns.
    IniWriteStr("temp.ini", "banner", kDate, today.addDays(-8).toString(QStringLiteral("dd.MM.yyyy")).toStdString());
    step();
    EXPECT_EQ(fetched(), std::vector<std::string>{"/banner.ini"});
    EXPECT_EQ(banner->LinksStr(), (std::vector<std::string>{"http://127.0.0.1/n1.gif|#n1", "http://127.0.0.1/n2.gif|#n2"}));
    EXPECT_FALSE(banner->Active());
}

TEST_F(BannerTest, DeletedListIsFetchedAgainThoughEntriesAreKnown)
{
    serveThree();
    step();
    ASSERT_EQ(banner->LinksStr().size(), 3u);
    // The entries are still in memory, so the new fetch shows that each turn looks for the file as
    // well.
    QFile::remove(QString::fromStdString(work() + "banner.ini"));
    fetcher.urls.clear();
    step();
    EXPECT_EQ(fetched(), std::vector<std::string>{"/banner.ini"});
    EXPECT_TRUE(Exists(work() + "banner.ini"));
}

TEST_F(BannerTest, PicturesBeyondTheSizeLimitsAreNotShown)
{
    struct Case {
        int width;
        int height;
        bool shown;
    };
    // Both limits are inclusive: 468 x 100 is shown, while one pixel more either way is refused. A
    // shown case comes directly before a refused one, so the window must also be hidden again.
    const Case cases[] = {{468, 100, true}, {469, 100, false}, {468, 101, false}, {88, 31, true}};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".gif";
        WriteAll(work() + "banner.ini", ListOf({"http://127.0.0.1/" + name + "|http://s.example/#s"}));
        // Makes the next turn read the one-entry list just written, so this case's picture is
        // certain to be chosen.
        banner->LinksStr().clear();
        serve("/" + name, MakeGif(c.width, c.height));
        step();
        // A refused picture is not a stall: the cycle stays ready for the next entry.
        EXPECT_FALSE(banner->Active()) << name;
        EXPECT_EQ(banner->BannerFrm()->isVisible(), c.shown) << name;
        EXPECT_TRUE(animator->isHidden()) << name;
        if (c.shown) {
            EXPECT_EQ(banner->BannerFrm()->size(), QSize(c.width + 10, c.height)) << name;
        }
    }
}

// Pictures whose canvas would be too large are refused from their blocks alone:
// nothing is decoded, both views stay hidden, the file stays for its next turn
// and the cycle goes on.
TEST_F(BannerTest, CanvasBombsAreNeverDecoded)
{
    std::vector<TGifFrame> dots(300);
    // The dots run down the diagonal to (1495, 1495), so they all fit the 1500 x 1500 screen. Each
    // is a single pixel, yet 300 full canvases of that size would come to 675 million pixels.
    for (int i = 0; i < 300; ++i)
        dots[std::size_t(i)] = {i * 5, i * 5, 1, 1, i % 2};
    struct Case {
        const char* name;
        std::string gif;
        QSize declared;
    };
    // The expected size covers both the screen and the frames: a 1 x 1 frame at (30000, 30000)
    // makes it 30001 x 30001, and one at (3000, 0) on an empty screen makes it 3001 x 1.
    const Case cases[] = {
        {"5000 x 5000 in 35 bytes", MakeAnimatedGif(5000, 5000, {{0, 0, 5000, 5000}}), {5000, 5000}},
        {"a frame far outside a small screen", MakeAnimatedGif(20, 10, {{0, 0, 20, 10}, {30000, 30000, 1, 1}}),
         {30001, 30001}},
        {"an empty screen and a far frame", MakeAnimatedGif(0, 0, {{3000, 0, 1, 1}}), {3001, 1}},
        {"300 dots on 1500 x 1500", MakeAnimatedGif(1500, 1500, dots), {1500, 1500}},
    };
    WriteAll(work() + "banner.ini", ListOf({"http://127.0.0.1/bomb.gif|http://bomb.example/#bomb",
                                            "http://127.0.0.1/ok.gif|http://ok.example/#ok"}));
    WriteAll(work() + "ok.gif", MakeGif(88, 31));
    // Stored 1 of two entries wraps to 0, the bomb. The second step then stores 1 again, so each
    // case starts from the same point.
    IniWriteStr("temp.ini", "banner", kNumber, "1");  // the bomb comes first
    for (const Case& c : cases) {
        WriteAll(work() + "bomb.gif", c.gif);
        step();
        ASSERT_EQ(banner->BannerFile(), "bomb.gif");
        EXPECT_FALSE(banner->Active()) << c.name;
        // From the second case on, the control has just been given a good picture, so being empty
        // also means that the old one was dropped.
        EXPECT_TRUE(animator->Empty()) << c.name << ": decoded";
        EXPECT_FALSE(animator->Playing()) << c.name;
        EXPECT_EQ(animator->size(), c.declared) << c.name;
        EXPECT_TRUE(animator->isHidden()) << c.name;
        EXPECT_FALSE(banner->BannerFrm()->isVisible()) << c.name;
        EXPECT_TRUE(Exists(work() + "bomb.gif")) << c.name;

        step();  // the next entry fits and is shown
        EXPECT_TRUE(banner->BannerFrm()->isVisible()) << c.name;
        EXPECT_EQ(banner->BannerFrm()->size(), QSize(98, 31)) << c.name;
    }
    EXPECT_TRUE(fetched().empty());
}

// The picture moves only where it is seen: in the floating window, not in the
// host's hidden control; in the host's control when that shows it.
TEST_F(BannerTest, OnlyTheVisibleViewAnimates)
{
    std::vector<TGifFrame> frames;
    for (int i = 0; i < 4; ++i)
        frames.push_back({0, 0, 40, 20, i % 2});
    WriteAll(work() + "banner.ini", ListOf({"http://127.0.0.1/x.gif|http://x.example/#x"}));
    WriteAll(work() + "x.gif", MakeAnimatedGif(40, 20, frames));
    step();
    // The floating window has its own animator, separate from the host's, and the two are compared
    // from here on.
    TRxGIFAnimator* floating = banner->BannerFrm()->Banner;
    ASSERT_TRUE(banner->BannerFrm()->isVisible());
    EXPECT_TRUE(floating->Playing());
    EXPECT_FALSE(animator->Playing());
    // While the floating picture moves on twice, the hidden one stays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return floating->CurrentFrame() >= 2; }, 5000));
    EXPECT_EQ(animator->CurrentFrame(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return floating->CurrentFrame() != 0; }, 5000)) << "the frames turn";

    // Takes effect on the next turn, which loads the list's only entry again, this time for the
    // host's control.
    banner->SetBForm(false);
    step();
    EXPECT_TRUE(animator->isVisible());
    EXPECT_TRUE(animator->Playing());
    EXPECT_FALSE(floating->Playing());
}

// The banner appears while the player types: the game's window stays the
// active one and its shortcuts keep working.
TEST_F(BannerTest, TheFloatingWindowLeavesTheKeyboardToTheHost)
{
    int presses = 0;
    // A shortcut made this way fires only while its own window is active, so it would fall silent
    // if the banner took over.
    QShortcut f2(QKeySequence(Qt::Key_F2), &host);
    QObject::connect(&f2, &QShortcut::activated, [&] { ++presses; });
    host.activateWindow();
    // The host has to be active beforehand, or the test could not tell whether the banner left it
    // so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));

    WriteAll(work() + "banner.ini", ListOf({"http://127.0.0.1/x.gif|http://x.example/#x"}));
    WriteAll(work() + "x.gif", MakeGif(88, 31));
    step();
    TLqBannerFrm* frm = banner->BannerFrm();
    ASSERT_TRUE(frm->isVisible());
    // Once the banner is on the screen, the host has the keyboard (kept, or given back).
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &host; }, 5000));
    EXPECT_FALSE(frm->isActiveWindow());
    ASSERT_NE(QGuiApplication::focusWindow(), nullptr);
    // The key goes to whichever window has the focus, not straight to the host, so a banner that
    // had taken the focus would swallow it.
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_F2);
    EXPECT_EQ(presses, 1);
}

TEST_F(BannerTest, WithoutTheFloatingWindowTheHostControlShowsThePicture)
{
    banner->SetBForm(false);
    WriteAll(work() + "banner.ini", ListOf({"http://127.0.0.1/x.gif|http://x.example/#x"}));
    WriteAll(work() + "x.gif", MakeGif(60, 20));
    step();
    EXPECT_FALSE(banner->BannerFrm()->isVisible());
    EXPECT_TRUE(animator->isVisible());
    EXPECT_EQ(animator->size(), QSize(60, 20));
    // The control takes the picture's size but stays where the host put it.
    EXPECT_EQ(animator->pos(), QPoint(5, 5));
    EXPECT_EQ(animator->toolTip(), QStringLiteral("http://x.example/#x"));
}

// The file arrives and is cached unchanged, but its type is not GIF, so nothing is shown and the
// turn never ends: Active stays set.
TEST_F(BannerTest, PictureOfAnotherTypeStallsTheCycle)
{
    WriteAll(work() + "banner.ini", ListOf({"http://127.0.0.1/pic.png|#png"}));
    serve("/pic.png", "\x89PNG not really");
    step();
    EXPECT_EQ(ReadAll(work() + "pic.png"), "\x89PNG not really");
    EXPECT_TRUE(banner->Active());
    EXPECT_FALSE(banner->BannerFrm()->isVisible());
}

TEST_F(BannerTest, FailedFetchStallsTheCycleSilently)
{
    // No banner.ini on the server: the fetch fails.
    step();
    // Left set on purpose in the expectation: a host that calls only while idle will not ask
    // again. No message box appears either.
    EXPECT_TRUE(banner->Active());
    EXPECT_FALSE(Exists(work() + "banner.ini"));
    EXPECT_FALSE(banner->BannerFrm()->isVisible());
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
}

TEST_F(BannerTest, UnreadablePictureIsDeletedAndFetchedAgainOnItsNextTurn)
{
    WriteAll(work() + "banner.ini", ListOf({"http://127.0.0.1/bad.gif|http://bad.example/#bad"}));
    // The signature is right but no picture follows, so the download succeeds and only the loading
    // fails.
    serve("/bad.gif", "GIF89a but nothing after it");
    step();
    // Unlike a failed fetch, a bad picture ends the turn normally. Its file is removed, so the
    // next turn finds no cached copy and fetches it once more.
    EXPECT_FALSE(banner->Active());
    EXPECT_FALSE(Exists(work() + "bad.gif"));
    EXPECT_EQ(animator->toolTip(), QString());
    step();
    EXPECT_EQ(fetched(), (std::vector<std::string>{"/bad.gif", "/bad.gif"}));
}

TEST_F(BannerTest, EntriesWithoutAPlainFileNameArePassedOver)
{
    WriteAll(work() + "banner.ini",
             ListOf({"http://127.0.0.1/a\\..\\..\\evil.gif|#1", "http://127.0.0.1/..|#2", "http://127.0.0.1/dir/|#3",
                     "a line without a bar", "http://127.0.0.1/ok.gif|http://ok.example/#ok"}));
    serve("/ok.gif", MakeGif(30, 10));
    // Stored 4 plus one is past the end of five entries and wraps to 0.
    IniWriteStr("temp.ini", "banner", kNumber, "4");  // start with the first line
    for (int i = 0; i < 4; ++i) {
        step();
        EXPECT_FALSE(banner->Active()) << i;
        EXPECT_FALSE(banner->BannerFrm()->isVisible()) << i;
    }
    // The fourth line has no bar, so all of it became the hint and the address is empty.
    EXPECT_EQ(banner->RxGifHint(), "a line without a bar");
    EXPECT_EQ(banner->ImageURL(), "");
    EXPECT_TRUE(fetched().empty());
    step();
    EXPECT_TRUE(banner->BannerFrm()->isVisible());
    // The count shows that no file was written under a refused name. temp.ini is not among the
    // three because it is kept elsewhere.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 3);  // list, tmp, ok.gif
}

TEST_F(BannerTest, EntriesNamingTheCyclesOwnFilesArePassedOver)
{
    // A server that names a picture after the list or the state file would
    // otherwise have the cycle write over them.
    WriteAll(work() + "banner.ini",
             ListOf({"http://127.0.0.1/temp.ini|#1", "http://127.0.0.1/BANNER.INI|#2", "http://127.0.0.1/banner.tmp|#3",
                     "http://127.0.0.1/ok.gif|http://ok.example/#ok"}));
    // The server would answer these requests, so an empty record of fetches proves the names were
    // refused before anything was asked for.
    for (const char* name : {"/temp.ini", "/BANNER.INI", "/banner.tmp"})
        serve(name, "[banner]\r\nhttp://127.0.0.1/evil.gif|#evil\r\n");
    serve("/ok.gif", MakeGif(30, 10));
    IniWriteStr("temp.ini", "banner", kNumber, "3");  // start with the first line
    for (int i = 0; i < 3; ++i) {
        step();
        EXPECT_FALSE(banner->Active()) << i;
    }
    EXPECT_TRUE(fetched().empty());
    // Still the four original entries: the planted list never replaced them. BANNER.INI is caught
    // as well, since case is ignored.
    EXPECT_EQ(banner->LinksStr().size(), 4u);
    step();
    EXPECT_TRUE(banner->BannerFrm()->isVisible());
}

TEST_F(BannerTest, EmptyListShowsNothingAndStaysIdle)
{
    // Entries count only in the [banner] section. The file exists, so an empty result does not
    // cause another fetch.
    WriteAll(work() + "banner.ini", "[other]\r\nhttp://127.0.0.1/x.gif|#x\r\n");
    step();
    EXPECT_FALSE(banner->Active());
    EXPECT_FALSE(banner->BannerFrm()->isVisible());
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
    EXPECT_TRUE(fetched().empty());
}

TEST_F(BannerTest, ClicksOpenOnlyWebLinks)
{
    WriteAll(work() + "banner.ini", ListOf({"http://127.0.0.1/x.gif|http://x.example/page?a=1#Visit us"}));
    WriteAll(work() + "x.gif", MakeGif(40, 20));
    step();
    // The host's control is hidden here, yet its click opens the link just as the floating
    // window's does.
    emit animator->Click();
    emit banner->BannerFrm()->Banner->Click();
    EXPECT_EQ(fakes.shell.opened, (std::vector<std::string>{"http://x.example/page?a=1", "http://x.example/page?a=1"}));

    fakes.shell.opened.clear();
    for (const char* hint : {"file:///etc/passwd#x", "/usr/bin/xterm#x", "javascript:alert(1)#x", "no link at all"}) {
        // Sets the hint directly, so the check on the link is reached without going through a
        // list.
        banner->SetRxGifHint(hint);
        emit animator->Click();
    }
    EXPECT_TRUE(fakes.shell.opened.empty());
}

// The scheme may be in either case, something must follow the two slashes, and a line break inside
// the link rules it out.
TEST(BannerLinks, OnlyHttpAndHttpsCount)
{
    struct Case {
        const char* link;
        bool web;
    };
    const Case cases[] = {{"http://x.example/", true},    {"HTTPS://X.example/a?b#c", true},
                          {"http://", false},             {"https:/x", false},
                          {"file:///etc/passwd", false},  {"/usr/bin/xterm", false},
                          {"C:\\Windows\\calc.exe", false}, {"mailto:a@b.example", false},
                          {"", false},                    {"http://x.example/\n--option", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsWebLink(c.link), c.web) << c.link;
}

TEST_F(BannerTest, AFetchThatNeverAnswersKeepsTheCycleWaiting)
{
    fetcher.hold(kServer + "/banner.ini");
    // Called directly because step insists that the fetch has finished.
    banner->NextBanner();
    EXPECT_EQ(fetcher.answer(), 0);
    EXPECT_TRUE(banner->Fetching());
    EXPECT_TRUE(banner->Active()) << "the host waits for the cycle";
    // A call while a fetch is under way is ignored, so no second request is recorded.
    banner->NextBanner();
    EXPECT_EQ(fetched(), std::vector<std::string>{"/banner.ini"}) << "one fetch at a time";
    EXPECT_FALSE(banner->BannerFrm()->isVisible());
}

TEST_F(BannerTest, DestroyedDuringAFetchDropsIt)
{
    banner->NextBanner();
    ASSERT_EQ(fetcher.underWay(), 1);
    // Destroying the component withdraws its request, which brings the count under way from 1 to
    // 0.
    banner.reset();
    EXPECT_EQ(fetcher.underWay(), 0);
    EXPECT_EQ(fetcher.answer(), 0) << "nothing is delivered to the dead component";
}

TEST_F(BannerTest, EachFetchCarriesTheLimitOfWhatItFetches)
{
    serveThree();
    step();
    step();
    EXPECT_EQ(fetched(), (std::vector<std::string>{"/banner.ini", "/pics/b.gif"}));
    // Limits are recorded in the order of the requests: the list's limit for the first, the
    // picture's for the second.
    EXPECT_EQ(fetcher.limits, (std::vector<std::int64_t>{kMaxListBytes, kMaxPictureBytes}));
}

// A picture left beyond the limit (older versions kept any size) is not decoded
// but goes like an unreadable one; its next turn fetches it under the limit, which
// the server's copy does not meet.
TEST_F(BannerTest, CachedPictureBeyondTheLimitIsDeletedUnread)
{
    WriteAll(work() + "banner.ini", ListOf({"http://127.0.0.1/big.gif|http://big.example/#big"}));
    WriteAll(work() + "big.gif", OversizeGif());
    serve("/big.gif", OversizeGif());
    step();
    EXPECT_FALSE(banner->Active());
    EXPECT_FALSE(Exists(work() + "big.gif"));
    EXPECT_EQ(animator->toolTip(), QString());
    // Deleting the file ends this turn, and the download waits for the entry's next one.
    EXPECT_TRUE(fetched().empty());

    step();
    EXPECT_EQ(fetched(), std::vector<std::string>{"/big.gif"});
    EXPECT_TRUE(banner->Active()) << "a refused fetch rests the cycle as a failed one does";
    EXPECT_FALSE(Exists(work() + "big.gif"));
}

// A list left beyond the limit is not parsed but goes, and the same step fetches
// the list again.
TEST_F(BannerTest, CachedListBeyondTheLimitIsFetchedAgain)
{
    WriteAll(work() + "banner.ini", OversizeList("http://127.0.0.1/old.gif|#old"));
    // Were the old list parsed after all, this cached picture would be shown and no request made.
    WriteAll(work() + "old.gif", MakeGif(20, 10));
    serve("/banner.ini", ListOf({"http://127.0.0.1/new.gif|#new"}));
    step();
    EXPECT_EQ(fetched(), std::vector<std::string>{"/banner.ini"});
    EXPECT_EQ(banner->LinksStr(), std::vector<std::string>{"http://127.0.0.1/new.gif|#new"});
    EXPECT_EQ(ReadAll(work() + "banner.ini"), ListOf({"http://127.0.0.1/new.gif|#new"}));
    EXPECT_FALSE(banner->Active());
}

// When a fetched list is taken, the files the previous list named and the new one
// does not go; everything else in WorkDir stays, whatever the lists name.
TEST_F(BannerTest, NewListPrunesWhatOnlyThePreviousListNamed)
{
    // Each entry tests one rule: old.gif should go, kept.gif is in both lists, temp.ini and
    // banner.tmp are reserved, folder.gif is a directory and link.gif a symbolic link.
    WriteAll(work() + "banner.ini",
             ListOf({"http://127.0.0.1/old.gif|#old", "http://127.0.0.1/kept.gif|#kept",
                     "http://127.0.0.1/temp.ini|#state", "http://127.0.0.1/banner.tmp|#download",
                     "http://127.0.0.1/folder.gif|#a folder", "http://127.0.0.1/link.gif|#a link"}));
    // foreign.gif and notes.txt are in neither list, so they must survive. The contents do not
    // matter here, only whether the files remain.
    for (const char* name : {"old.gif", "kept.gif", "temp.ini", "foreign.gif", "notes.txt"})
        WriteAll(work() + name, MakeGif(20, 10));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.gif")));
    QTemporaryDir elsewhere;
    // The link's target is outside the cache, to show that neither the link nor the file behind it
    // is touched.
    const std::string outside = elsewhere.path().toStdString() + "/outside.gif";
    WriteAll(outside, "not ours");
    ASSERT_TRUE(QFile::link(QString::fromStdString(outside), QString::fromStdString(work() + "link.gif")));

    serve("/banner.ini", ListOf({"http://127.0.0.1/kept.gif|#kept", "http://127.0.0.1/new.gif|#new"}));
    // An age of eight days forces a new list while the old one is still there to compare with.
    IniWriteStr("temp.ini", "banner", kDate,
                fakes.clock.date.addDays(-8).toString(QStringLiteral("dd.MM.yyyy")).toStdString());
    step();
    ASSERT_EQ(fetched(), std::vector<std::string>{"/banner.ini"});
    // Pruning can go on after the turn has ended, so the files are checked only once it reports
    // that it is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !banner->Pruning(); }, 5000));

    EXPECT_FALSE(Exists(work() + "old.gif"));
    for (const char* name : {"kept.gif", "temp.ini", "foreign.gif", "notes.txt", "banner.ini", "banner.tmp"})
        EXPECT_TRUE(Exists(work() + name)) << name;
    EXPECT_TRUE(QFileInfo(QString::fromStdString(work() + "folder.gif")).isDir());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(work() + "link.gif")).isSymLink());
    EXPECT_EQ(ReadAll(outside), "not ours");

    // A list read from the cache, or a fetch that fails, takes no new list: nothing goes.
    serve("/new.gif", MakeGif(30, 10));
    // With the memory emptied, the next turn reads the list from the cache and takes entry 1,
    // new.gif, which the server now has.
    banner->LinksStr().clear();
    step();
    // Without the file the next turn must fetch the list, and the server's copy is now too large
    // to be accepted.
    QFile::remove(QString::fromStdString(work() + "banner.ini"));
    serve("/banner.ini", OversizeList("http://127.0.0.1/x.gif|#x"));
    step();
    EXPECT_TRUE(banner->Active());
    EXPECT_FALSE(banner->Pruning());
    for (const char* name : {"kept.gif", "foreign.gif", "notes.txt"})
        EXPECT_TRUE(Exists(work() + name)) << name;
}

// ---- the cycle over HTTP -------------------------------------------------------

// The first run with nothing cached, over the program's own fetcher.
TEST_F(BannerTest, OverHttpTheListAndThenAPictureArrive)
{
    LoopbackHttpServer server;
    server.setFile("/banner.ini", ListOf({"http://127.0.0.1/a.gif|http://a.example/#Banner A"}));
    server.setFile("/a.gif", MakeGif(88, 31));
    // The addresses in the list carry no port, so the fetcher is told separately which one the
    // local server listens on.
    HttpBannerFetcher http(server.port());
    banner->SetFetcher(&http);
    for (int i = 0; i < 2; ++i) {
        banner->NextBanner();
        // The answer arrives through the event loop, so the test must wait where step could have
        // answered at once. The first pass brings the list, the second the picture.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !banner->Fetching(); }, 5000)) << "no answer to fetch " << i;
    }
    EXPECT_EQ(server.paths(), (std::vector<std::string>{"/banner.ini", "/a.gif"}));
    EXPECT_FALSE(banner->Active());
    EXPECT_TRUE(banner->BannerFrm()->isVisible());
    EXPECT_EQ(banner->BannerFrm()->size(), QSize(98, 31));
    // The fetcher and the server are local to this test and end with it, before TearDown runs, so
    // the component using them has to go first.
    banner.reset();
}

// Bodies beyond their limits fail like any other fetch: nothing lands in the
// cache and the cycle rests.
TEST_F(BannerTest, OverHttpBodiesBeyondTheirLimitsFail)
{
    LoopbackHttpServer server;
    HttpBannerFetcher http(server.port());
    banner->SetFetcher(&http);
    struct Case {
        const char* name;
        const char* cachedList;  // nullptr: the list is fetched
        std::string path;
        std::string body;
        const char* file;
    };
    const Case cases[] = {
        {"list", nullptr, "/banner.ini", OversizeList("http://127.0.0.1/a.gif|#a"), "banner.ini"},
        {"picture", "http://127.0.0.1/big.gif|#big", "/big.gif", OversizeGif(), "big.gif"},
    };
    for (const Case& c : cases) {
        // Without a list file the first case has to fetch one; the second writes a short list and
        // so goes straight to the picture.
        QFile::remove(QString::fromStdString(work() + "banner.ini"));
        if (c.cachedList)
            WriteAll(work() + "banner.ini", ListOf({c.cachedList}));
        banner->LinksStr().clear();
        // The case before left the cycle stalled, and this clears it so that the next call starts
        // a turn.
        banner->SetActive(false);
        server.setFile(c.path, c.body);
        banner->NextBanner();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !banner->Fetching(); }, 5000)) << c.name;
        EXPECT_TRUE(banner->Active()) << c.name;
        EXPECT_FALSE(Exists(work() + c.file)) << c.name;
        // A partial download may stay behind, but within the limit. A missing file has size 0 and
        // passes too.
        EXPECT_LE(QFileInfo(QString::fromStdString(work() + "banner.tmp")).size(), kMaxPictureBytes) << c.name;
        EXPECT_FALSE(banner->BannerFrm()->isVisible()) << c.name;
    }
    // One request per case: a body that is too large is not asked for again.
    EXPECT_EQ(server.paths(), (std::vector<std::string>{"/banner.ini", "/big.gif"}));
    // Released here because the fetcher it uses is a local of this test.
    banner.reset();
}

TEST_F(BannerTest, OverHttpDestroyedDuringAFetchStopsItWithoutWaiting)
{
    LoopbackHttpServer server;
    // The header promises 5000 bytes but only the ten of the section line follow, so the fetch
    // cannot complete.
    server.setRaw("/banner.ini", "HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n[banner]\r\n", 50);
    HttpBannerFetcher http(server.port());
    banner->SetFetcher(&http);
    banner->NextBanner();
    // Waits until the server is holding the connection, so the component is destroyed in the
    // middle of a transfer and not before it began.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.holding(); }, 5000));
    banner.reset();
    // The worker lets go of the connection shortly after; nothing is delivered to
    // the dead component.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !server.holding(); }, 2000));
    // A time that must pass, not an event: a completion wrongly delivered would
    // arrive within it (the worker it would come from cannot be seen from here).
    QTest::qWait(100);
    // The part of the list that did arrive must not end up in the cache.
    EXPECT_FALSE(Exists(work() + "banner.ini"));
}

}  // namespace
