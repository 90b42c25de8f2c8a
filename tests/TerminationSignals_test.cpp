// SIGTERM, SIGINT and SIGHUP end the game as closing its window does, from the
// first instant of the process to the last: the process exits with 0, no
// farewell sound is played, a synchronous sound or the silent pause in progress
// ends at once, nothing more is asked or entered, and the settings files stay
// whole. The children are the game's main() in small (SignalChild) and the game
// itself; sounds go through SDL's dummy driver, which plays in real time.
#include "platform/Paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <initializer_list>
#include <vector>

namespace {

constexpr int kDeadlineMs = 20000;

struct Ending {
    QString output;
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    qint64 afterSignalMs = -1;  // from the first signal to the end of the process
};

class Child {
public:
    explicit Child(const QString& program, const QStringList& arguments = {})
    {
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FProcess.start(program, arguments);
    }

    ~Child()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished();
        }
    }

    // Reads the child's output until a line starts with this.
    bool waitForLine(const QString& start)
    {
        QElapsedTimer waited;
        waited.start();
        while (!hasLine(start) && waited.elapsed() < kDeadlineMs) {
            if (!FProcess.waitForReadyRead(int(kDeadlineMs - waited.elapsed())))
                break;
            FEnding.output += QString::fromUtf8(FProcess.readAllStandardOutput());
        }
        return hasLine(start);
    }

    // Sends the signals in turn, pauseMs apart.
    void send(std::initializer_list<int> signalNumbers, int pauseMs = 0)
    {
        FSent.start();
        for (const int number : signalNumbers) {
            ::kill(pid_t(FProcess.processId()), number);
            if (pauseMs > 0)
                QThread::msleep(static_cast<unsigned long>(pauseMs));
        }
    }

    pid_t pid() const { return pid_t(FProcess.processId()); }
    void writeLine() { FProcess.write("\n"); FProcess.closeWriteChannel(); }

    Ending finish()
    {
        FEnding.finished = FProcess.waitForFinished(kDeadlineMs);
        if (FEnding.finished && FSent.isValid())
            FEnding.afterSignalMs = FSent.elapsed();
        FEnding.output += QString::fromUtf8(FProcess.readAllStandardOutput());
        FEnding.status = FProcess.exitStatus();
        FEnding.code = FProcess.exitCode();
        return FEnding;
    }

private:
    bool hasLine(const QString& start) const
    {
        return FEnding.output.startsWith(start) || FEnding.output.contains(QLatin1Char('\n') + start);
    }

    QProcess FProcess;
    Ending FEnding;
    QElapsedTimer FSent;
};

// The number after a line's start, e.g. "played:Povezlo.wav 37"; -1 without one.
int numberAfter(const QString& output, const QString& start)
{
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(start))
            return line.mid(start.size()).trimmed().toInt();
    }
    return -1;
}

QByteArray readAll(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The registry as a whole file, and no temporary file left beside it.
void expectWholeSettings()
{
    const QString folder = QString::fromStdString(platform::ConfigDir());
    const QByteArray registry = readAll(platform::ConfigDir() + "registry.reg");
    EXPECT_TRUE(registry.startsWith("REGEDIT4\r\n")) << registry.left(40).toStdString();
    EXPECT_TRUE(registry.endsWith("\r\n"));
    for (const QString& dir : {folder, QString::fromStdString(platform::PlayerDataDir())}) {
        const QStringList names = QDir(dir).entryList(QDir::Files);
        for (const QString& name : names)
            EXPECT_TRUE(name == QLatin1String("registry.reg") || name == QLatin1String("brinmor.ini"))
                << "left in " << dir.toStdString() << ": " << name.toStdString();
    }
}

void expectCleanEnd(const Ending& ending, const std::string& what)
{
    ASSERT_TRUE(ending.finished) << what << ending.output.toStdString();
    EXPECT_EQ(ending.status, QProcess::NormalExit) << what;
    EXPECT_EQ(ending.code, 0) << what;
    EXPECT_FALSE(ending.output.contains(QStringLiteral("Oshibkoy"))) << what << ": no farewell sound";
}

TEST(TerminationSignals, EndTheGameCleanlyWhereverItWaits)
{
    const struct {
        const char* mode;
        int signalNumber;
    } cases[] = {
        {"idle", SIGTERM}, {"idle", SIGINT}, {"idle", SIGHUP}, {"prompt", SIGTERM}, {"table", SIGHUP},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.mode) + " " + std::to_string(c.signalNumber);
        Child child(QStringLiteral(BRINMOR_SIGNAL_CHILD), {QString::fromLatin1(c.mode)});
        ASSERT_TRUE(child.waitForLine(QStringLiteral("ready"))) << what;
        child.send({c.signalNumber});
        const Ending ending = child.finish();
        expectCleanEnd(ending, what);
        EXPECT_TRUE(ending.output.contains(QStringLiteral("sound:Bog.wav"))) << what;
        EXPECT_TRUE(ending.output.endsWith(QStringLiteral("closed\n"))) << what << ending.output.toStdString();
    }
    expectWholeSettings();
}

// The win's sound (2 s) or, with the sound off, the pause in its place is cut
// short, and the name prompt with its sound never comes; signals in a burst,
// all three at once or again during the close are the same one request.
TEST(TerminationSignals, EndASynchronousSoundOrThePauseAtOnce)
{
    const struct {
        const char* name;
        const char* mode;
        const char* during;  // the line after which the signals go
        std::initializer_list<int> signalNumbers;
        int pauseMs;
    } cases[] = {
        {"one", "win", "sound:Povezlo.wav", {SIGTERM}, 0},
        {"burst of ten in 10 ms", "win", "sound:Povezlo.wav",
         {SIGTERM, SIGTERM, SIGTERM, SIGTERM, SIGTERM, SIGTERM, SIGTERM, SIGTERM, SIGTERM, SIGTERM}, 1},
        {"all three at once", "win", "sound:Povezlo.wav", {SIGTERM, SIGINT, SIGHUP}, 0},
        {"twice, the second during the close", "win", "sound:Povezlo.wav", {SIGINT, SIGINT}, 30},
        {"the pause", "quiet-win", "pause", {SIGTERM}, 0},
    };
    const std::string bestPlayers = platform::PlayerDataDir() + "brinmor.ini";
    const QByteArray tableBefore = readAll(bestPlayers);
    for (const auto& c : cases) {
        Child child(QStringLiteral(BRINMOR_SIGNAL_CHILD), {QString::fromLatin1(c.mode)});
        ASSERT_TRUE(child.waitForLine(QString::fromLatin1(c.during))) << c.name;
        child.send(c.signalNumbers, c.pauseMs);
        const Ending ending = child.finish();
        expectCleanEnd(ending, c.name);
        const int took = std::string(c.mode) == "win"
                             ? numberAfter(ending.output, QStringLiteral("played:Povezlo.wav"))
                             : numberAfter(ending.output, QStringLiteral("paused"));
        EXPECT_GE(took, 0) << c.name << ending.output.toStdString();
        EXPECT_LT(took, 1000) << c.name << ": the 2 s were not cut short";
        EXPECT_FALSE(ending.output.contains(QStringLiteral("kto-tam"))) << c.name;
        EXPECT_FALSE(ending.output.contains(QStringLiteral("dialog:"))) << c.name << ": nothing is asked";
        std::printf("%s: over %lld ms after the signal, the sound or pause lasted %d ms\n", c.name,
                    static_cast<long long>(ending.afterSignalMs), took);
    }
    EXPECT_EQ(readAll(bestPlayers), tableBefore) << "nothing is entered in the best players";
    expectWholeSettings();
}

// Once the window, the application and the sound are gone, a signal still
// changes nothing: the process ends when it is done, with 0.
TEST(TerminationSignals, StayCaughtToTheLastInstant)
{
    Child child(QStringLiteral(BRINMOR_SIGNAL_CHILD), {QStringLiteral("teardown")});
    ASSERT_TRUE(child.waitForLine(QStringLiteral("ready")));
    child.send({SIGTERM});
    ASSERT_TRUE(child.waitForLine(QStringLiteral("torn down")));
    child.send({SIGTERM, SIGINT, SIGHUP});
    child.writeLine();
    expectCleanEnd(child.finish(), "teardown");
}

bool catchesSigterm(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

// The game itself, signalled as soon as it catches signals (its first line) and
// a little later, while it builds its window: it ends with 0 every time.
TEST(TerminationSignals, ASignalWhileTheGameStartsEndsIt)
{
    for (const int delayMs : {0, 5, 10, 20, 40, 80}) {
        Child game(QStringLiteral(BRINMOR_GAME));
        QElapsedTimer waited;
        waited.start();
        while (!catchesSigterm(game.pid()) && waited.elapsed() < kDeadlineMs)
            QThread::usleep(200);
        ASSERT_TRUE(catchesSigterm(game.pid())) << delayMs;
        QThread::msleep(static_cast<unsigned long>(delayMs));
        game.send({SIGTERM});
        const std::string what = "SIGTERM " + std::to_string(delayMs) + " ms after the handler";
        const Ending ending = game.finish();
        expectCleanEnd(ending, what);
        std::printf("%s: ended %lld ms after it\n", what.c_str(), static_cast<long long>(ending.afterSignalMs));
    }
}

}  // namespace
