#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kCaught[] = {SIGTERM, SIGINT, SIGHUP};

// [0] is written by the handler, [1] read on the user-interface thread. Never
// closed: the handler may run until the very end, and a closed number could be
// reused by a file that would then receive its byte.
int sockets[2] = {-1, -1};

// User-interface thread only.
int firstSignal = 0;        // of the request read from the socket, 0 before one
bool delivered = false;     // Received has been emitted for it
TerminationSignals* deliverer = nullptr;

extern "C" void onSignal(int number)
{
    const int saved = errno;
    const char byte = char(number);
    // A full socket drops the byte; the first one already asks for the close.
    [[maybe_unused]] const ssize_t written = ::write(sockets[0], &byte, 1);
    errno = saved;
}

bool waitReadable(int milliseconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    pollfd watch{sockets[1], POLLIN, 0};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        const int ready = ::poll(&watch, 1, int(left > 0 ? left : 0));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Empties the socket; later signals are the same request.
void readPending()
{
    char bytes[64];
    ssize_t count = 0;
    while ((count = ::read(sockets[1], bytes, sizeof bytes)) > 0) {
        if (firstSignal == 0)
            firstSignal = static_cast<unsigned char>(bytes[0]);
    }
}

void deliverPending()
{
    readPending();
    if (firstSignal == 0 || delivered || !deliverer)
        return;
    delivered = true;
    emit deliverer->Received(firstSignal);
}

}  // namespace

void CatchTerminationSignals()
{
    if (sockets[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets) != 0) {
        sockets[0] = sockets[1] = -1;
        return;
    }
    for (const int number : kCaught) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(number, &action, nullptr);
    }
}

bool CloseRequested()
{
    return firstSignal != 0 || (sockets[1] >= 0 && waitReadable(0));
}

bool SleepUnlessCloseRequested(int milliseconds)
{
    if (firstSignal != 0)
        return true;
    if (sockets[1] < 0) {
        ::usleep(useconds_t(milliseconds) * 1000);
        return false;
    }
    if (!waitReadable(milliseconds))
        return false;
    deliverPending();
    return true;
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    CatchTerminationSignals();
    if (sockets[1] < 0)
        return;
    deliverer = this;
    FNotifier = new QSocketNotifier(sockets[1], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [] { deliverPending(); });
    // Read by a wait before there was anyone to tell.
    if (firstSignal != 0 && !delivered)
        QMetaObject::invokeMethod(this, [] { deliverPending(); }, Qt::QueuedConnection);
}

TerminationSignals::~TerminationSignals()
{
    if (deliverer == this)
        deliverer = nullptr;
}

}  // namespace platform
