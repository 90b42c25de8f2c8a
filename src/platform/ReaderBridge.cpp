#include "platform/ReaderBridge.h"

#include <QAccessible>
#include <QDBusConnection>

namespace platform {

// Qt 6 names its connection to the accessibility bus "a11y" and registers the
// tree's one object at the root path of AT-SPI; an incoming call is posted to
// that object as a QEvent::MetaCall, on the user-interface thread. Another Qt,
// with other names, finds none, and its waits only sleep.
QObject* ReaderBridge()
{
    if (!QAccessible::isActive())
        return nullptr;
    const QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return nullptr;
    return bus.objectRegisteredAt(QStringLiteral("/org/a11y/atspi/accessible"));
}

}  // namespace platform
