#include "platform/BlockingWait.h"

#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>

#include <algorithm>

namespace platform {
namespace {

// How often a wait looks for a reader's calls. A reader asks one thing after
// another, each once the last is answered, some twenty for one event, so the
// delay adds up: at 5 ms Orca fell a second behind in the win's pause.
constexpr int kAnswerEveryMs = 1;

bool answering = false;

struct Answering {
    Answering() { answering = true; }
    ~Answering() { answering = false; }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;
};

ReaderBridgeFinder finder = nullptr;

}  // namespace

void AnswerReaderThrough(ReaderBridgeFinder find)
{
    finder = find;
}

bool BlockingWait(int milliseconds)
{
    return BlockingWait(milliseconds, finder ? finder() : nullptr);
}

bool BlockingWait(int milliseconds, QObject* answerer)
{
    if (!answerer || answering)
        return SleepUnlessCloseRequested(milliseconds);
    const QPointer<QObject> bridge(answerer);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (bridge) {  // with no receiver, Qt would deliver every call posted to anyone
            const Answering scope;
            QCoreApplication::sendPostedEvents(bridge, QEvent::MetaCall);
        }
        const qint64 left = milliseconds - waited.elapsed();
        if (left <= 0)
            return false;
        if (SleepUnlessCloseRequested(int(std::min<qint64>(left, kAnswerEveryMs))))
            return true;
    }
}

bool AnsweringDuringWait()
{
    return answering;
}

}  // namespace platform
