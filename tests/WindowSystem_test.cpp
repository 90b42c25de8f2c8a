#include "platform/WindowSystem.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

using Vars = std::map<std::string, std::string>;

std::string Choice(const Vars& vars)
{
    return platform::WindowSystemChoice([&vars](const char* name) {
        const auto found = vars.find(name);
        return found == vars.end() ? std::string() : found->second;
    });
}

TEST(WindowSystemChoice, WaylandFirstOnAWaylandSessionX11BesideItTheUsersChoiceKept)
{
    struct Case {
        Vars vars;
        std::string choice;
    };
    const Case cases[] = {
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}}, "wayland;xcb"},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, "wayland;xcb"},
        {{{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}}, "wayland;xcb"},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, "wayland"},  // no X display to fall back on
        {{{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, "xcb"},
        {{{"DISPLAY", ":0"}}, "xcb"},
        {{{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "tty"}}, "xcb"},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, ""},
        {{{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, ""},
        {{{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ":0"}}, "xcb"},  // set but empty: Qt ignores it too
        {{{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ""}}, ""},
        {{}, ""},  // nothing to show a window on: Qt's default, which fails
    };
    for (const Case& c : cases) {
        std::string described;
        for (const auto& [name, value] : c.vars)
            described += name + "=" + value + " ";
        EXPECT_EQ(Choice(c.vars), c.choice) << described;
    }
}

TEST(WindowSystem, OnlyWaylandPlacesTheWindowsItself)
{
    EXPECT_TRUE(platform::CanPlaceOwnWindows(QStringLiteral("xcb")));
    EXPECT_TRUE(platform::CanPlaceOwnWindows(QStringLiteral("offscreen")));
    EXPECT_FALSE(platform::CanPlaceOwnWindows(QStringLiteral("wayland")));
    EXPECT_FALSE(platform::CanPlaceOwnWindows(QStringLiteral("wayland-egl")));
}

struct Finished {
    bool ended = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString out;
    QString err;
};

// A server the test starts (Xvfb, weston), ended with the test.
class Server {
public:
    ~Server()
    {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.terminate();
        if (!FProcess.waitForFinished(5000))
            FProcess.kill();
        FProcess.waitForFinished(5000);
    }
    QProcess& process() { return FProcess; }

private:
    QProcess FProcess;
};

// Sessions for the game's start: only what each case names, in a runtime folder
// of the test's own. The rest of the environment (the test's settings folders,
// the sanitizers' options) is kept.
class WindowSystemStart : public ::testing::Test {
protected:
    QTemporaryDir runtime;  // made 0700, as a session's runtime folder must be

    Finished start(const QString& program, const Vars& vars, const QStringList& args = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        for (const auto& [name, value] : vars)
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(program, args);
        Finished result;
        result.ended = child.waitForFinished(20000);
        if (!result.ended) {
            child.kill();
            child.waitForFinished(5000);
        }
        result.status = child.exitStatus();
        result.code = child.exitCode();
        result.out = QString::fromLocal8Bit(child.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(child.readAllStandardError());
        return result;
    }

    Finished child(const Vars& vars, const QStringList& args = {})
    {
        return start(QStringLiteral(BRINMOR_WINDOW_SYSTEM_CHILD), vars, args);
    }

    // A private X server; its display name, or "" when none could be started.
    std::string startX(Server& server)
    {
        QProcess& x = server.process();
        x.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                         QStringLiteral("0"), QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
                                         QStringLiteral("tcp")});
        QByteArray number;
        while (!number.endsWith('\n') && x.waitForReadyRead(10000))
            number += x.readAllStandardOutput();
        number = number.trimmed();
        return number.isEmpty() ? std::string() : ":" + number.toStdString();
    }

    // A private Wayland compositor; its socket name, or "" when none started.
    std::string startWayland(Server& server)
    {
        const QString socket = QStringLiteral("brinmor-test");
        QProcess& weston = server.process();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        weston.setProcessEnvironment(env);
        weston.start(QStringLiteral("weston"), {QStringLiteral("--backend=headless-backend.so"),
                                                QStringLiteral("--shell=kiosk-shell.so"), QStringLiteral("--no-config"),
                                                QStringLiteral("--socket=") + socket});
        const QString path = QDir(runtime.path()).filePath(socket);
        if (!QTest::qWaitFor([&] { return QFile::exists(path) || weston.state() == QProcess::NotRunning; }, 10000) ||
            weston.state() == QProcess::NotRunning)
            return {};
        return socket.toStdString();
    }

    static QString pluginFile(const char* name)
    {
        return QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/") + QLatin1String(name);
    }
};

// A session that offers no window system at all: the game says so once and
// fails, instead of aborting (status 134) with Qt's advice to reinstall it.
TEST_F(WindowSystemStart, WithoutAnyWindowSystemTheGameSaysSoAndFails)
{
    const Finished game = start(QStringLiteral(BRINMOR_GAME), {});
    ASSERT_TRUE(game.ended);
    EXPECT_EQ(game.status, QProcess::NormalExit) << game.err.toStdString();
    EXPECT_EQ(game.code, platform::kNoWindowSystemStatus) << game.err.toStdString();
    EXPECT_EQ(game.err.count(QStringLiteral("brinmor: no window system to show the game on")), 1)
        << game.err.toStdString();
    EXPECT_FALSE(game.err.contains(QStringLiteral("Reinstalling"))) << game.err.toStdString();

    // The same on a Wayland session whose compositor is gone, with no X display.
    const Finished gone = child({{"WAYLAND_DISPLAY", "no-such-compositor"}, {"XDG_SESSION_TYPE", "wayland"}});
    ASSERT_TRUE(gone.ended);
    EXPECT_EQ(gone.status, QProcess::NormalExit) << gone.err.toStdString();
    EXPECT_EQ(gone.code, platform::kNoWindowSystemStatus) << gone.err.toStdString();
    EXPECT_EQ(gone.err.count(QStringLiteral("brinmor: no window system")), 1) << gone.err.toStdString();
}

TEST_F(WindowSystemStart, AWindowSystemTheUserNamedButCannotBeReachedIsNamedInTheMessage)
{
    const Finished named = child({{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":65000"}});
    ASSERT_TRUE(named.ended);
    EXPECT_EQ(named.status, QProcess::NormalExit) << named.err.toStdString();
    EXPECT_EQ(named.code, platform::kNoWindowSystemStatus);
    EXPECT_TRUE(named.err.contains(QStringLiteral("QT_QPA_PLATFORM names (xcb)"))) << named.err.toStdString();
}

// Without a compositor Qt can reach, or without Qt's Wayland plugin, a Wayland
// session still has Xwayland's display: the game opens there.
TEST_F(WindowSystemStart, AWaylandSessionFallsBackToItsXDisplay)
{
    Server xServer;
    const std::string display = startX(xServer);
    if (display.empty())
        GTEST_SKIP() << "no Xvfb to stand for Xwayland";

    const Finished unreachable = child({{"WAYLAND_DISPLAY", "no-such-compositor"}, {"DISPLAY", display}});
    ASSERT_TRUE(unreachable.ended);
    EXPECT_EQ(unreachable.code, 0) << unreachable.err.toStdString();
    EXPECT_TRUE(unreachable.out.contains(QStringLiteral("platform:xcb\n"))) << unreachable.out.toStdString();
    // The choice was the game's own: the programs it starts choose for themselves.
    EXPECT_TRUE(unreachable.out.contains(QStringLiteral("QT_QPA_PLATFORM:\n"))) << unreachable.out.toStdString();

    // Qt's plugins as on a machine without qt6-wayland: X11 alone.
    QTemporaryDir plugins;
    ASSERT_TRUE(QDir(plugins.path()).mkdir(QStringLiteral("platforms")));
    ASSERT_TRUE(QFile::link(pluginFile("libqxcb.so"), plugins.filePath(QStringLiteral("platforms/libqxcb.so"))));
    const Finished noPlugin = child({{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", display}},
                                    {plugins.path()});
    ASSERT_TRUE(noPlugin.ended);
    EXPECT_EQ(noPlugin.code, 0) << noPlugin.err.toStdString();
    EXPECT_TRUE(noPlugin.out.contains(QStringLiteral("platform:xcb\n"))) << noPlugin.out.toStdString();
}

TEST_F(WindowSystemStart, AWaylandSessionIsDrawnNativelyWhereTheCompositorAnswers)
{
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty() ||
        !QFile::exists(pluginFile("libqwayland-generic.so")))
        GTEST_SKIP() << "needs weston and Qt's Wayland plugin (qt6-wayland)";
    Server compositor;
    const std::string socket = startWayland(compositor);
    ASSERT_FALSE(socket.empty()) << compositor.process().readAllStandardError().toStdString();

    // An X display beside it, as Xwayland gives, is not taken.
    const Finished native = child({{"WAYLAND_DISPLAY", socket}, {"DISPLAY", ":65000"}});
    ASSERT_TRUE(native.ended);
    EXPECT_EQ(native.code, 0) << native.err.toStdString();
    EXPECT_TRUE(native.out.contains(QStringLiteral("platform:wayland\n"))) << native.out.toStdString();

    // The user's choice stands.
    const Finished named = child({{"WAYLAND_DISPLAY", socket}, {"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_TRUE(named.ended);
    EXPECT_TRUE(named.out.contains(QStringLiteral("platform:offscreen\n"))) << named.out.toStdString();
    EXPECT_TRUE(named.out.contains(QStringLiteral("QT_QPA_PLATFORM:offscreen\n"))) << named.out.toStdString();
}

}  // namespace
