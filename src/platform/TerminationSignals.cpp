#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kCaught[] = {SIGTERM, SIGINT, SIGHUP};

// [0] is written by the handler, [1] read by the notifier.
int sockets[2] = {-1, -1};

extern "C" void onSignal(int number)
{
    const int saved = errno;
    const char byte = char(number);
    // A full socket drops the byte; the first one already asks for the close.
    [[maybe_unused]] const ssize_t written = ::write(sockets[0], &byte, 1);
    errno = saved;
}

void setHandler(int number, void (*handler)(int), int flags)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(number, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return;
    ::fcntl(sockets[0], F_SETFL, O_NONBLOCK);
    FNotifier = new QSocketNotifier(sockets[1], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
    for (const int number : kCaught)
        setHandler(number, onSignal, SA_RESTART | SA_RESETHAND);
}

TerminationSignals::~TerminationSignals()
{
    if (!FNotifier)
        return;
    for (const int number : kCaught)
        setHandler(number, SIG_DFL, 0);
    delete FNotifier;
    ::close(sockets[0]);
    ::close(sockets[1]);
    sockets[0] = sockets[1] = -1;
}

void TerminationSignals::readPending()
{
    char byte = 0;
    if (::read(sockets[1], &byte, 1) == 1)
        emit Received(int(static_cast<unsigned char>(byte)));
}

}  // namespace platform
