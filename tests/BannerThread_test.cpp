/*
 * Runs banner downloads against an HTTP server on the loopback address and checks the bytes sent,
 * the rule for success, the target file left behind, and how a transfer ends when it is stopped or
 * its program leaves. The fixture gives each test a fresh server and temporary directory, and its
 * fetch() turns one asynchronous download into an optional result. Completions arrive through the
 * Qt event loop, so tests wait for them with qWaitFor, which keeps that loop turning. Tests about
 * stopping let the server hold back part of an answer, so the transfer cannot end by itself first.
 */
#include "banner/BannerFetch.h"
#include "banner/BannerThread.h"

#include "LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

// Far above what these tests send, unless a test is about the limit.
constexpr std::int64_t kLimit = 1 << 20;

// A file that cannot be opened yields a marker instead of an empty string, so tests can tell
// "nothing was created" from "an empty body was written". The bytes are copied by length, which
// keeps zero bytes inside a body.
std::string ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<no file>";
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// ASSERT_TRUE needs a function returning void and leaves just this helper: the failure is
// recorded, but the calling test carries on. The data reaches the disk when the local QFile closes
// on return, before the caller starts a fetch.
void WriteAll(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qint64(bytes.size()));
}

// Members go in reverse order, so the server is gone before the directory is removed.
class BannerThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fetch honours the proxy settings of the environment; these tests
        // talk to their own server directly unless they set a proxy themselves.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
            unsetenv(name);
        // A fatal failure here makes googletest skip the test body, so no test runs without a
        // place for its target file.
        ASSERT_TRUE(dir.isValid());
    }

    // Each fetch in a test writes to this one path, so what an earlier fetch or WriteAll left
    // there shows whether the next one touched it.
    std::string target() const { return (dir.path() + QStringLiteral("/banner.tmp")).toStdString(); }
    QString targetPath() const { return QString::fromStdString(target()); }

    // The port is left out on purpose and passed beside the URL, because "host:port" would be
    // taken whole as the host name. The path must bring its own leading slash.
    std::string url(const std::string& path) const { return "http://127.0.0.1" + path; }

    // Runs one fetch to its completion; nullopt when no completion arrived in time.
    std::optional<bool> fetch(const std::string& address, int port, std::int64_t maxBytes = kLimit)
    {
        // Three outcomes stay apart: true, false, and no value after a timeout. Comparing with
        // false therefore does not pass when the completion failed to come.
        std::optional<bool> result;
        auto thread = TztBannerThread::Start(address, target(), maxBytes, [&](TztBannerThread& sender) {
            result = sender.Success();
        }, port);
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 5000))
            thread->SetOnTerminate(nullptr);  // the handler's captures end with this call
        return result;
    }

    QTemporaryDir dir;
    LoopbackHttpServer server;
};

TEST(SplitUrl, HostUpToTheFirstSlashAndTheRestAsPath)
{
    struct Case {
        const char* url;
        const char* host;
        const char* path;
    };
    const Case cases[] = {
        {"http://banner.example/banner.ini", "banner.example", "/banner.ini"},
        {"HTTP://Banner.Example/a/b.gif", "Banner.Example", "/a/b.gif"},
        {"hTtP://h/", "h", "/"},
        {"banner.example/dir/x.gif", "banner.example", "/dir/x.gif"},
        {"http://h/p?q=1&r=http://x#frag", "h", "/p?q=1&r=http://x#frag"},
        {"ftp://h/x", "ftp:", "//h/x"},
        {"see http://h/x", "see http:", "//h/x"},
        {"http://h:8080/x", "h:8080", "/x"},
        {"http://banner.example", "", "banner.example"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Starting from leftover text proves that both outputs are overwritten, even for an empty
        // URL.
        std::string host = "stale";
        std::string path = "stale";
        SplitUrl(c.url, host, path);
        EXPECT_EQ(host, c.host) << c.url;
        EXPECT_EQ(path, c.path) << c.url;
    }
}

TEST_F(BannerThreadTest, SendsTheBareHttp10Request)
{
    server.setFile("/banner/zt88x31x2.gif?v=2", "GIF89a");
    ASSERT_EQ(fetch(url("/banner/zt88x31x2.gif?v=2"), server.port()), true);
    ASSERT_EQ(server.requests().size(), 1u);
    // The whole request is compared, so one extra header would fail the test. Host names the port
    // here, while the proxy test, which fetches with port 80, expects the bare name.
    EXPECT_EQ(server.requests()[0], "GET /banner/zt88x31x2.gif?v=2 HTTP/1.0\r\n"
                                    "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n\r\n");
}

TEST_F(BannerThreadTest, PathIsSentAsWrittenWithUnsafeBytesEscaped)
{
    // The "/../" must survive unresolved, while the space becomes %20 and the byte 0xE1 becomes
    // %E1. The hex escape in the literal ends at the dot, which is no hex digit.
    ASSERT_EQ(fetch(url("/a/../b c/\xE1.gif"), server.port()), false);  // 404 without a length
    ASSERT_EQ(server.paths().size(), 1u);
    EXPECT_EQ(server.paths()[0], "/a/../b%20c/%E1.gif");
}

// Success needs a Content-Length and exactly that many body bytes; the status
// does not matter. Without a length nothing is written; otherwise the target is
// replaced by what arrived.
TEST_F(BannerThreadTest, SuccessRule)
{
    const std::string stale = "stale bytes from an earlier fetch";
    struct Case {
        const char* name;
        std::string response;
        bool success;
        std::string file;  // empty string: the stale file is left alone
        bool untouched;
    };
    // In "long body" the header says 3 but 5 bytes come: all 5 are written and the fetch still
    // fails. "5x" counts as no length at all, whereas the blanks around " 2 " are ignored.
    const Case cases[] = {
        {"exact length", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello", true, "hello", false},
        {"no length", "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\nhello", false, "", true},
        {"short body", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nhello", false, "hello", false},
        {"long body", "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nhello", false, "hello", false},
        {"404 of the right length", "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", true,
         "not found", false},
        {"empty body of length 0", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", true, "", false},
        {"header name in lower case", "HTTP/1.1 200 OK\r\ncontent-length:  2 \r\n\r\nok", true, "ok", false},
        {"length that is no number", "HTTP/1.0 200 OK\r\nContent-Length: 5x\r\n\r\nhello", false, "", true},
        {"headers cut off", "HTTP/1.0 200 OK\r\nContent-Len", false, "", true},
    };
    for (const Case& c : cases) {
        // Restoring the old content before each case keeps one case's result from passing as the
        // next one's.
        WriteAll(targetPath(), stale);
        server.setRaw("/x.gif", c.response);
        EXPECT_EQ(fetch(url("/x.gif"), server.port()), c.success) << c.name;
        EXPECT_EQ(ReadAll(targetPath()), c.untouched ? stale : c.file) << c.name;
    }
}

TEST_F(BannerThreadTest, LargeBodyIsStreamedWhole)
{
    std::string body(300000, '\0');
    // The pattern repeats every 251 bytes, a prime, so a lost, doubled or swapped block of a
    // power-of-two size shifts the values and shows up. It also contains zero bytes and bytes
    // above 127.
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = char(i * 7 % 251);
    server.setFile("/big.gif", body);
    EXPECT_EQ(fetch(url("/big.gif"), server.port()), true);
    EXPECT_EQ(ReadAll(targetPath()), body);
}

// A body beyond the limit fails: an announced length at once, before anything is
// written; a body that runs past the limit as it crosses it. The held answers
// never end by themselves, so only the limit can end those fetches.
TEST_F(BannerThreadTest, BodyBeyondTheLimitFails)
{
    constexpr std::int64_t limit = 1000;
    const std::string stale = "stale";
    const auto head = [](const std::string& length) {
        return "HTTP/1.0 200 OK\r\n" + (length.empty() ? "" : "Content-Length: " + length + "\r\n") + "\r\n";
    };
    struct Case {
        const char* name;
        std::string response;
        int holdAfter;
        bool success;
        bool untouched;
    };
    // The limit itself is allowed: 1000 bytes pass and 1001 fail. The hold position counts header
    // bytes too and here equals the full response, so everything is sent but the connection stays
    // open. In the last case 500 is announced, which is within the limit, so writing begins and
    // the fetch fails once the body passes 1000.
    const Case cases[] = {
        {"exactly the limit", head("1000") + std::string(1000, 'a'), -1, true, false},
        {"announced one more", head("1001") + std::string(1001, 'b'), -1, false, true},
        {"announced far more, held", head("100000000") + std::string(3000, 'c'), int(head("100000000").size()) + 3000,
         false, true},
        {"short length, longer body held", head("500") + std::string(3000, 'd'), int(head("500").size()) + 3000, false,
         false},
    };
    for (const Case& c : cases) {
        WriteAll(targetPath(), stale);
        server.setRaw("/big.gif", c.response, c.holdAfter);
        EXPECT_EQ(fetch(url("/big.gif"), server.port(), limit), c.success) << c.name;
        const std::string file = ReadAll(targetPath());
        if (c.untouched) {
            EXPECT_EQ(file, stale) << c.name;
        } else {
            // How much was written before the limit struck depends on how the data arrived in
            // pieces, so the check accepts any beginning of the body up to the limit. The 4 skips
            // the blank line that ends the headers.
            EXPECT_LE(std::int64_t(file.size()), limit) << c.name;
            EXPECT_EQ(file, c.response.substr(c.response.find("\r\n\r\n") + 4, file.size())) << c.name;
        }
    }
}

TEST_F(BannerThreadTest, NoConnectionWithoutAPlainHost)
{
    // "host:port" stays the host name, and a URL without a path has no host.
    const std::string port = std::to_string(server.port());
    const std::string addresses[] = {"http://127.0.0.1:" + port + "/x.gif", "http://127.0.0.1",
                                     "http://user@127.0.0.1/x.gif", "http:///x.gif"};
    for (const std::string& address : addresses) {
        server.setFile("/x.gif", "GIF");
        EXPECT_EQ(fetch(address, server.port()), false) << address;
    }
    // The server was listening on the port given to each fetch and had the file, so a count of
    // zero means no attempt reached it. The target was not created either.
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(ReadAll(targetPath()), "<no file>");
}

TEST_F(BannerThreadTest, RefusedConnectionFails)
{
    int closedPort = 0;
    {
        // Its port differs from the fixture's because both servers are alive together. Leaving the
        // block closes it, which leaves a number that nothing is expected to listen on.
        LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    EXPECT_EQ(fetch(url("/x.gif"), closedPort), false);
}

TEST_F(BannerThreadTest, StopBeforeTheWorkerRunsCausesNoTraffic)
{
    server.setFile("/x.gif", "GIF");
    std::optional<bool> result;
    auto thread = TztBannerThread::Create(url("/x.gif"), target(), kLimit, [&](TztBannerThread& sender) {
        result = sender.Success();
    }, server.port());
    // The order matters: Create leaves the worker waiting, so the stop is in place before Resume
    // lets it run. The worker must still report, with false, or the wait below would time out.
    thread->Terminate();
    thread->Resume();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    EXPECT_FALSE(*result);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(ReadAll(targetPath()), "<no file>");
}

TEST_F(BannerThreadTest, StopDuringTheBodyEndsAtOnceAndKeepsWhatArrived)
{
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n";
    const std::string part(3000, 'x');
    // The held part is 97000 bytes of 'y' after 3000 of 'x', together the announced 100000, so any
    // 'y' in the file would mean the hold had failed.
    server.setRaw("/slow.gif", head + part + std::string(97000, 'y'), int(head.size() + part.size()));
    std::optional<bool> result;
    auto thread = TztBannerThread::Start(url("/slow.gif"), target(), kLimit, [&](TztBannerThread& sender) {
        result = sender.Success();
    }, server.port());
    // The server holds the rest back for as long as the connection stays open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.holding() && QFile(targetPath()).size() == 3000; }, 5000));
    thread->Terminate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 2000));
    EXPECT_FALSE(*result);
    EXPECT_EQ(ReadAll(targetPath()), part);
}

// Done means out of the transfer and the HTTP module: what an owner waits for
// before the program may leave.
TEST_F(BannerThreadTest, AWorkerIsDoneOnceItsStoppedTransferHasEnded)
{
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n";
    server.setRaw("/held.gif", head + std::string(100000, 'x'), int(head.size() + 500));
    // Without Resume the worker has not begun, so even a wait of 0 ms succeeds. A null completion
    // is accepted here and below.
    EXPECT_TRUE(TztBannerThread::Create(url("/held.gif"), target(), kLimit, nullptr, server.port())->WaitUntilDone(0))
        << "a worker never started has nothing to finish";
    auto thread = TztBannerThread::Start(url("/held.gif"), target(), kLimit, nullptr, server.port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.holding(); }, 5000));
    EXPECT_FALSE(thread->WaitUntilDone(100)) << "done while its transfer is held";
    thread->Terminate();
    EXPECT_TRUE(thread->WaitUntilDone(2000));
}

// The fetcher owns its workers: when it goes, a download still under way is
// stopped and seen done, well within its bound, and its completion never runs.
TEST_F(BannerThreadTest, TheHttpFetcherStopsItsWorkersWhenItGoes)
{
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n";
    server.setRaw("/held.gif", head + std::string(100000, 'x'), int(head.size() + 500));
    bool called = false;
    QElapsedTimer took;
    {
        HttpBannerFetcher fetcher(server.port());
        // The flag lives outside the block, so a completion that wrongly came late would still
        // write to a live variable. The handle is declared after the fetcher and is therefore
        // released just before it.
        const auto download = fetcher.Fetch(url("/held.gif"), target(), kLimit, [&](bool) { called = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.holding(); }, 5000));
        // Started last, the timer measures little more than the destructors at the end of the
        // block.
        took.start();
    }
    EXPECT_LT(took.elapsed(), HttpBannerFetcher::kStopWaitMs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !server.holding(); }, 2000)) << "the connection stayed open";
    // A completion already queued would run here, so the check below does not pass merely because
    // the event loop had no turn.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST_F(BannerThreadTest, CompletionRunsOnTheUserInterfaceThread)
{
    server.setFile("/x.gif", "GIF");
    QThread* ranOn = nullptr;
    auto thread = TztBannerThread::Start(url("/x.gif"), target(), kLimit, [&](TztBannerThread&) {
        // The test body runs on the same thread the completion is expected on, so the pointer
        // needs no lock.
        ranOn = QThread::currentThread();
    }, server.port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ranOn != nullptr; }, 5000));
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

TEST_F(BannerThreadTest, DetachedFetchStillReleasesItself)
{
    server.setFile("/x.gif", "GIF");
    bool called = false;
    auto thread = TztBannerThread::Start(url("/x.gif"), target(), kLimit, [&](TztBannerThread&) { called = true; },
                                         server.port());
    std::weak_ptr<TztBannerThread> watch = thread;
    // The event loop has not turned since Start, so the completion cannot have run yet and is
    // dropped in time.
    thread->SetOnTerminate(nullptr);
    // The test now holds no owning reference. The weak pointer expires when the worker object is
    // destroyed, which shows that a finished fetch does not keep itself alive.
    thread.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.expired(); }, 5000));
    EXPECT_FALSE(called);
}

TEST_F(BannerThreadTest, ProxyFromTheEnvironmentIsUsed)
{
    // A request through a proxy names the full URL instead of a path, so the file is registered
    // under that URL.
    server.setFile("http://banner.zemtak.example/banner.ini", "[banner]\r\n");
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
    // Port 80 belongs to the address, while the proxy's port comes from the variable. Names under
    // .example are reserved and do not resolve, so a direct connection could not succeed.
    const std::optional<bool> result = fetch("http://banner.zemtak.example/banner.ini", 80);
    // Cleared before the checks, since a failing ASSERT would return early and leave the proxy set
    // for later code in this process.
    unsetenv("http_proxy");
    EXPECT_EQ(result, true);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "GET http://banner.zemtak.example/banner.ini HTTP/1.0\r\n"
                                    "Host: banner.zemtak.example\r\n\r\n");
}

TEST_F(BannerThreadTest, LeavingAsTheFirstDownloadStartsDoesNotCrash)
{
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n";
    server.setRaw("/held.gif", head + std::string(100000, 'x'), int(head.size() + 500));
    // The moment of leaving falls at a different point of the setting up each time.
    for (int i = 0; i < 5; ++i) {
        // Leaving a program can only be tried in a process of its own. A crash there appears as an
        // exit status other than NormalExit, and its error output is added to the message when the
        // exit code is not 0.
        QProcess child;
        child.start(QStringLiteral(BRINMOR_BANNER_EXIT_CHILD),
                    {QStringLiteral("first"), QString::number(server.port()), targetPath()});
        ASSERT_TRUE(child.waitForFinished(20000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "run " << i;
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    }
}

TEST_F(BannerThreadTest, LeavingDuringADownloadNeitherCrashesNorWaits)
{
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n";
    server.setRaw("/held.gif", head + std::string(100000, 'x'), int(head.size() + 500));
    QProcess child;
    child.start(QStringLiteral(BRINMOR_BANNER_EXIT_CHILD),
                {QStringLiteral("during"), QString::number(server.port()), targetPath()});
    // The server never finishes the body, so a child that waited would not end.
    ASSERT_TRUE(child.waitForFinished(20000)) << "the program waited for its download";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    // Each test has its own server, so the count starts at zero and the single connection is the
    // child's. Without this check, a child that left before downloading would pass as well.
    EXPECT_EQ(server.connections(), 1);  // the download had begun
}

}  // namespace
