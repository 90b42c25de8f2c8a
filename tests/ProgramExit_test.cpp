// The program left at once after the player's first input, while the sound
// player's worker is still loading the sound module or opening its device:
// the child (QuickExitChild) must end by itself with status 0 every time,
// however the moment of leaving falls. Its sound module sleeps as long as the
// environment says, in its loading or in its opening.
#include "platform/SdlSoundPlayer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

constexpr int kDeadlineMs = 20000;

struct Ending {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    qint64 ms = 0;
    std::string output;
    std::string errors;
};

Ending runChild(const QString& how, int loadMs, int openMs, bool sound = false)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRINMOR_TEST_SOUND_LOAD_MS"), QString::number(loadMs));
    env.insert(QStringLiteral("BRINMOR_TEST_SOUND_OPEN_MS"), QString::number(openMs));
    child.setProcessEnvironment(env);
    QStringList arguments{how};
    if (sound)
        arguments << QStringLiteral("sound");
    QElapsedTimer took;
    took.start();
    child.start(QStringLiteral(BRINMOR_QUICK_EXIT_CHILD), arguments);
    Ending run;
    run.finished = child.waitForFinished(kDeadlineMs);
    run.ms = took.elapsed();
    if (!run.finished) {
        child.kill();
        child.waitForFinished();
    }
    run.status = child.exitStatus();
    run.code = child.exitCode();
    run.output = child.readAllStandardOutput().toStdString();
    run.errors = child.readAllStandardError().toStdString();
    return run;
}

// Each way of leaving, with the module slow to load and then slow to open, by
// a different amount each time, so that the close meets the worker at many
// points of its work.
void leaveRepeatedly(const QString& how, bool sound = false)
{
    for (int i = 0; i < 12; ++i) {
        const int sleepMs = 20 + 80 * (i % 6);
        const bool inLoad = i < 6;
        const Ending run = runChild(how, inLoad ? sleepMs : 0, inLoad ? 0 : sleepMs, sound);
        const std::string what = how.toStdString() + (inLoad ? ", loading " : ", opening ") +
                                 std::to_string(sleepMs) + " ms";
        ASSERT_TRUE(run.finished) << what << ": did not end";
        EXPECT_NE(run.output.find("sound module: loading"), std::string::npos) << what << ": no first input seen";
        EXPECT_EQ(run.status, QProcess::NormalExit) << what << "\n" << run.errors;
        EXPECT_EQ(run.code, 0) << what << "\n" << run.errors;
    }
}

TEST(ProgramExit, AltXAsTheFirstInputEndsCleanly) { leaveRepeatedly(QStringLiteral("altx")); }

TEST(ProgramExit, TheCloseButtonRightAfterTheFirstInputEndsCleanly) { leaveRepeatedly(QStringLiteral("close")); }

TEST(ProgramExit, ASignalRightAfterTheFirstInputEndsCleanly)
{
    leaveRepeatedly(QStringLiteral("signal"));
    leaveRepeatedly(QStringLiteral("signal"), true);  // no farewell sound waits for the device either
}

// A device that does not open (a sound server that does not answer) holds the
// exit no longer than the player's bound; the worker left behind is harmless.
TEST(ProgramExit, AnOpeningThatHangsHoldsTheExitOnlyWithinBounds)
{
    constexpr int kHangMs = 8000;
    const Ending run = runChild(QStringLiteral("altx"), 0, kHangMs);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.errors;
    EXPECT_EQ(run.code, 0) << run.errors;
    EXPECT_LT(run.ms, kHangMs - 2000) << "the exit waited for the device";
    EXPECT_GE(run.ms, platform::SdlSoundPlayer::kOpeningWaitMs) << "the exit did not wait for the device at all";
}

}  // namespace
