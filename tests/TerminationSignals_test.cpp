// SIGTERM, SIGINT and SIGHUP end the game as closing its window does, after
// sounds have gone through SDL and with a prompt open: the process leaves its
// event loop and exits with 0, and no farewell sound is played.
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct Ending {
    QString output;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
};

Ending endBySignal(const char* mode, int signalNumber)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(BRINMOR_SIGNAL_CHILD), {QString::fromLatin1(mode)});
    Ending ending;
    while (!ending.output.contains(QStringLiteral("ready")) && child.waitForReadyRead(20000))
        ending.output += QString::fromUtf8(child.readAllStandardOutput());
    if (!ending.output.contains(QStringLiteral("ready"))) {
        child.kill();
        child.waitForFinished();
        return ending;
    }
    ::kill(pid_t(child.processId()), signalNumber);
    if (!child.waitForFinished(20000)) {
        child.kill();
        child.waitForFinished();
        return ending;
    }
    ending.output += QString::fromUtf8(child.readAllStandardOutput());
    ending.status = child.exitStatus();
    ending.code = child.exitCode();
    return ending;
}

TEST(TerminationSignals, EndTheGameCleanlyAfterASound)
{
    const struct {
        const char* mode;
        int signalNumber;
    } cases[] = {
        {"idle", SIGTERM}, {"idle", SIGINT}, {"idle", SIGHUP}, {"prompt", SIGTERM},
    };
    for (const auto& c : cases) {
        const Ending ending = endBySignal(c.mode, c.signalNumber);
        const std::string what = std::string(c.mode) + " " + std::to_string(c.signalNumber);
        ASSERT_TRUE(ending.output.contains(QStringLiteral("sound:Bog.wav"))) << what << ending.output.toStdString();
        EXPECT_EQ(ending.status, QProcess::NormalExit) << what;
        EXPECT_EQ(ending.code, 0) << what;
        EXPECT_TRUE(ending.output.endsWith(QStringLiteral("closed\n"))) << what << ending.output.toStdString();
        EXPECT_FALSE(ending.output.contains(QStringLiteral("Oshibkoy"))) << what;
    }
}

}  // namespace
