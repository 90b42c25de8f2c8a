#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// SIGTERM, SIGINT and SIGHUP as a Qt signal on the user-interface thread, so
// that the program can end through its normal close. The handler itself only
// writes the signal's number to a socket. Each signal is caught once: sent a
// second time it ends the process at once, as if nothing had caught it, so a
// program stuck in its close can still be stopped. One instance at a time.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    void Received(int signalNumber);

private:
    void readPending();

    QSocketNotifier* FNotifier = nullptr;
};

}  // namespace platform
