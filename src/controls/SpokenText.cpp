#include "controls/SpokenText.h"

#include "controls/ControlsAccessible.h"

#include <QAccessible>

namespace controls {

SpokenLabel::SpokenLabel(QWidget* parent) : QLabel(parent)
{
    InstallAccessibility();
}

void SpokenLabel::SetText(const QString& text)
{
    const QString before = SpokenText();
    setText(text);
    const QString after = SpokenText();
    if (before == after)
        return;
    if (before.isEmpty()) {
        QAccessibleTextInsertEvent event(this, 0, after);
        QAccessible::updateAccessibility(&event);
    } else if (after.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, 0, before);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, 0, before, after);
        QAccessible::updateAccessibility(&event);
    }
    if (!after.isEmpty() && isVisible()) {  // hidden, showing it later tells it
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

void SetDescription(QWidget* widget, const QString& description)
{
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

AlertWindow::AlertWindow(const QString& message, QWidget* parent) : QWidget(parent), FMessage(message)
{
    InstallAccessibility();
}

// Qt's AT-SPI bridge (6.4) passes the alert event on to no one: a reader
// learns of the window as it becomes the active one, and asks for its name
// then (answered even while the game blocks in the sound that follows, see
// BlockingWait.h). The message also goes out as text put in, which carries the
// text itself, for a listener that does not ask.
void AlertWindow::Announce()
{
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    if (!FMessage.isEmpty()) {
        QAccessibleTextInsertEvent shown(this, 0, FMessage);
        QAccessible::updateAccessibility(&shown);
    }
}

}  // namespace controls
