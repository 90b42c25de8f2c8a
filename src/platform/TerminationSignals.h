#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// SIGTERM, SIGINT and SIGHUP ask the program to close. The handler only writes
// the signal's number to a socket. It is installed first thing in main, before
// anything a signal could interrupt, and stays until the process has ended: any
// number of signals, at any moment, make one request and never end the process
// by themselves. Calls after the first change nothing.
void CatchTerminationSignals();

// True once a request has arrived, delivered or not.
bool CloseRequested();

// Blocks the calling (user-interface) thread for up to the given time, as a
// synchronous sound or the silent pause does, but returns as soon as a request
// is there (true). A request first seen here is delivered (Received) before the
// call returns, so the caller finds the program closing.
bool SleepUnlessCloseRequested(int milliseconds);

// Delivers the request on the user-interface thread: Received, once, from the
// event loop or from a wait above. One instance at a time; destroying it stops
// the delivery, not the catching.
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
    QSocketNotifier* FNotifier = nullptr;
};

}  // namespace platform
