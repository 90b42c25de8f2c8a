// The game's blocking waits answer a screen reader and nothing else: the calls
// posted to the accessibility bridge (a stand-in here, fed from a thread of its
// own as Qt's D-Bus thread feeds the real one) are delivered while the wait
// lasts; timers, input and other queued calls wait for its end; a request to
// close still ends it at once.
#include "platform/BlockingWait.h"
#include "platform/ReaderBridge.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <future>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A widget that counts the mouse presses it is given.
class Pressed final : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

void postPress(QWidget& widget)
{
    QCoreApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
}

}  // namespace

// Meanwhile a ten-millisecond timer is due many times, a click and a queued
// call wait, and a reader asks one question after another, each once the last
// is answered, as a reader does.
TEST(BlockingWait, AReaderIsAnsweredMeanwhileAndNothingElseRuns)
{
    QObject bridge;
    QObject other;
    Pressed button;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    bool otherRan = false;
    QMetaObject::invokeMethod(&other, [&] { otherRan = true; }, Qt::QueuedConnection);
    postPress(button);

    constexpr std::size_t kQuestions = 20;
    std::size_t answered = 0;
    bool alwaysAnswering = true;
    std::atomic<bool> waitOver{false};
    std::promise<bool> allDuringWait;
    // Made here, before the reader starts: what the reader thread allocates
    // reaches this one only through Qt's queue, whose lock ThreadSanitizer
    // cannot see.
    std::vector<std::promise<void>> answers(kQuestions);
    std::vector<std::future<void>> futures(kQuestions);
    for (std::size_t i = 0; i < kQuestions; ++i)
        futures[i] = answers[i].get_future();
    std::thread reader([&] {
        std::this_thread::sleep_for(50ms);
        for (std::size_t i = 0; i < kQuestions; ++i) {
            QMetaObject::invokeMethod(
                &bridge,
                [&answered, &alwaysAnswering, &answers, i] {
                    ++answered;
                    alwaysAnswering = alwaysAnswering && platform::AnsweringDuringWait();
                    answers[i].set_value();
                },
                Qt::QueuedConnection);
            if (futures[i].wait_for(10s) != std::future_status::ready)
                break;
        }
        allDuringWait.set_value(!waitOver);
    });

    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(platform::BlockingWait(2000, &bridge));
    waitOver = true;
    EXPECT_GE(waited.elapsed(), 2000);
    reader.join();

    EXPECT_EQ(answered, kQuestions);
    EXPECT_TRUE(allDuringWait.get_future().get()) << "a reader that asks twenty things is answered within the wait";
    EXPECT_TRUE(alwaysAnswering);
    EXPECT_FALSE(platform::AnsweringDuringWait());
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(otherRan);
    EXPECT_EQ(button.presses, 0);

    QElapsedTimer after;
    after.start();
    while ((ticks == 0 || !otherRan || button.presses == 0) && after.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(otherRan);
    EXPECT_EQ(button.presses, 1) << "the click is handled after the wait";
    EXPECT_GE(ticks, 1) << "and the timer ticks again";
}

// A wait inside an answer (which no answer makes, but nothing may re-enter the
// reader's calls) only sleeps; the outer wait goes on answering.
TEST(BlockingWait, AWaitInsideAnAnswerOnlySleeps)
{
    QObject bridge;
    bool secondRan = false;
    bool secondRanInside = true;
    QMetaObject::invokeMethod(
        &bridge,
        [&] {
            QMetaObject::invokeMethod(&bridge, [&] { secondRan = true; }, Qt::QueuedConnection);
            platform::BlockingWait(30, &bridge);
            platform::BlockingWait(30);
            secondRanInside = secondRan;
        },
        Qt::QueuedConnection);
    platform::BlockingWait(300, &bridge);
    EXPECT_FALSE(secondRanInside);
    EXPECT_TRUE(secondRan);
}

// A wait finds the bridge through what the application handed it.
TEST(BlockingWait, AWaitAsksTheFinderItWasHanded)
{
    static QObject* bridge = nullptr;
    QObject standIn;
    bridge = &standIn;
    platform::AnswerReaderThrough([] { return bridge; });
    bool answered = false;
    QMetaObject::invokeMethod(&standIn, [&] { answered = platform::AnsweringDuringWait(); }, Qt::QueuedConnection);
    platform::BlockingWait(50);
    platform::AnswerReaderThrough(&platform::ReaderBridge);  // as the application has it
    EXPECT_TRUE(answered);
}

// With no reader (and the offscreen platform has no accessibility bridge) a
// wait is the plain sleep it always was: nothing is delivered.
TEST(BlockingWait, WithoutAReaderItOnlySleeps)
{
    EXPECT_EQ(platform::ReaderBridge(), nullptr);
    QObject somebody;
    bool ran = false;
    QMetaObject::invokeMethod(&somebody, [&] { ran = true; }, Qt::QueuedConnection);
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(platform::BlockingWait(100));
    EXPECT_FALSE(platform::BlockingWait(100, nullptr));
    EXPECT_GE(waited.elapsed(), 200);
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

// Last in this file: the request stays for the rest of the process.
TEST(BlockingWait, ACloseRequestEndsAWaitThatAnswersAReader)
{
    platform::CatchTerminationSignals();
    QObject bridge;
    std::thread requester([] {
        std::this_thread::sleep_for(100ms);
        ::kill(::getpid(), SIGTERM);
    });
    QElapsedTimer waited;
    waited.start();
    const bool ended = platform::BlockingWait(10000, &bridge);
    const qint64 took = waited.elapsed();
    requester.join();
    EXPECT_TRUE(ended);
    EXPECT_LT(took, 1000) << "ended by the request, long before its time";
    EXPECT_TRUE(platform::CloseRequested());
    EXPECT_TRUE(platform::BlockingWait(10000, &bridge)) << "a later wait ends at once";
}
