/*
 * Describes the game's own controls and its menu items to screen readers. InstallAccessibility
 * registers Factory with Qt, which calls it with a class name and an object and gets back a
 * matching adapter, or null for anything this code does not cover. The adapters keep no copy of
 * names, states or texts but read them from the control at each query. Actions on buttons,
 * pictures and menu items first pass through putOffDuringWait, which may queue them to run later
 * through the same doAction.
 */
#include "controls/ControlsAccessible.h"

#include "controls/GradBtn.h"
#include "controls/RxGIFAnimator.h"
#include "controls/SpokenText.h"
#include "controls/Zt_Title.h"
#include "platform/BlockingWait.h"
#include "platform/Cp1251.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>
#include <QStyle>

namespace controls {
namespace {

// An action a reader asks for during one of the game's blocking waits is done
// after the wait, as a click made during it would be, so that no game code
// runs inside a sound or a pause. True when it was put off; the object may be
// gone by the time it runs, and its action with it.
bool putOffDuringWait(QObject* object, const QString& name)
{
    // Outside such a wait the caller carries on and does the action at once.
    if (!platform::AnsweringDuringWait())
        return false;
    // The object is the context of the queued call, so Qt drops the call if the object is
    // destroyed first. The caller must return without acting when this function reports true, or
    // the action would be done twice.
    QMetaObject::invokeMethod(
        object,
        [object, name] {
            // The interface is looked up afresh because the one that queued the call may be gone.
            // Its doAction makes every check again, so a control disabled in the meantime is not
            // pressed, and a call that lands in another wait is queued once more.
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object))
                if (QAccessibleActionInterface* actions = iface->actionInterface())
                    actions->doAction(name);
        },
        Qt::QueuedConnection);
    return true;
}

// Presents a TGradBtn as a push button whose name and shortcut are both taken from its caption,
// and whose press goes through the button's own Click.
class GradBtnAccessible final : public QAccessibleWidget {
public:
    explicit GradBtnAccessible(TGradBtn* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the widget wins and is returned by the base class; the caption
        // only fills in when there is none.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return platform::FromCp1251(StripAccelerators(button()->Caption())).trimmed();
        // A caption "&Close" gives Alt+C where the platform uses mnemonics. Without a mark the
        // result is an empty string, which keyBindingsForAction relies on.
        if (t == QAccessible::Accelerator)
            return QKeySequence::mnemonic(platform::FromCp1251(button()->Caption())).toString(QKeySequence::NativeText);
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = !button()->IsUp();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // Press goes first in the list, ahead of the general widget actions, and is left out while
        // the button is disabled.
        if (widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override
    {
        if (putOffDuringWait(widget(), name))
            return;
        // Other names, such as setting the focus, are left to the base class.
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // Checked again here, since a reader may act on a list of actions it fetched before the
        // button was disabled.
        if (widget()->isEnabled())
            button()->Click();
    }

    QStringList keyBindingsForAction(const QString& name) const override
    {
        const QString accelerator = text(QAccessible::Accelerator);
        if (name == pressAction() && !accelerator.isEmpty())
            return {accelerator};
        return QAccessibleWidget::keyBindingsForAction(name);
    }

private:
    // The cast holds because the constructor accepts nothing but a TGradBtn.
    TGradBtn* button() const { return static_cast<TGradBtn*>(widget()); }
};

// Presents an animated picture as a graphic, named by its tool tip unless it has an accessible
// name. It offers a press only while a click on it would count.
class GifAccessible final : public QAccessibleWidget {
public:
    explicit GifAccessible(TRxGIFAnimator* picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->toolTip();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (clickable())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override
    {
        if (putOffDuringWait(widget(), name))
            return;
        // Emitting the signal runs whatever is connected to the picture's Click, without any mouse
        // events. A press on a picture that is not clickable falls through to the base class,
        // which has no such action.
        if (name == pressAction() && clickable())
            emit picture()->Click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    TRxGIFAnimator* picture() const { return static_cast<TRxGIFAnimator*>(widget()); }
    bool clickable() const
    {
        return widget()->isEnabled() && picture()->Clickable();
    }
};

// Text that can be read but not edited, selected or moved through with a
// caret: what a reader needs to speak a change and to read the whole on demand.
class ReadOnlyTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    ReadOnlyTextAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // Named by its text unless it was given a name.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return content();
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast must come before the conversion to void*: the text interface is a second base
        // class at another address, and a bare "this" would point the caller at the wrong part of
        // the object.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // An empty range at 0, in keeping with the selection count of 0.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        // The text is fetched once, so the limits and the slice refer to the same string even if
        // the control changes between queries.
        const QString all = content();
        startOffset = qBound(0, startOffset, int(all.size()));
        // A negative end means up to the end of the text, and an end before the start gives an
        // empty string. For "Game over", (5, -1) gives "over" and (5, 2) gives nothing.
        endOffset = endOffset < 0 ? int(all.size()) : qBound(startOffset, endOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(content().size()); }
    // Positions of single characters are not known here, so the rectangle is empty and
    // offsetAtPoint finds no character.
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

protected:
    // The whole text as it stands now. Name, length and slices are all derived from it, so a
    // subclass must return the same string for as long as the control's text is unchanged, or
    // offsets would not match.
    virtual QString content() const = 0;
};

class SpokenLabelAccessible final : public ReadOnlyTextAccessible {
public:
    explicit SpokenLabelAccessible(SpokenLabel* label) : ReadOnlyTextAccessible(label, QAccessible::Notification) {}

protected:
    QString content() const override { return static_cast<SpokenLabel*>(widget())->SpokenText(); }
};

class AlertAccessible final : public ReadOnlyTextAccessible {
public:
    explicit AlertAccessible(AlertWindow* window) : ReadOnlyTextAccessible(window, QAccessible::AlertMessage) {}

protected:
    QString content() const override { return static_cast<AlertWindow*>(widget())->Message(); }
};

// The titles are long: a reader gets their name and description, and reads
// the text itself when the listener asks for it.
class TitleAccessible final : public ReadOnlyTextAccessible {
public:
    explicit TitleAccessible(TZtTitle* title) : ReadOnlyTextAccessible(title, QAccessible::StaticText) {}

    using ReadOnlyTextAccessible::text;
    // Never named by the whole text.
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }

protected:
    QString content() const override
    {
        // Lines are converted one by one and joined with line breaks; trimming then drops blank
        // lines at both ends but keeps those between. The lines "", "A", "", "B" give "A", an
        // empty line and "B", with offset 0 at the "A".
        QStringList lines;
        for (const std::string& line : static_cast<TZtTitle*>(widget())->Titles())
            lines << platform::FromCp1251(line);
        return lines.join(QLatin1Char('\n')).trimmed();
    }
};

// A menu item. Qt's own interface for menu items is private to it, so every
// item gets this one, which behaves the same but in two things: an item whose
// caption has blanks at its ends (they stay on the screen) is named without
// them, and what a reader asks during a blocking wait is done after it.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QAction* action, QWidget* owner) : FAction(action), FOwner(owner) {}

    // Both are guarded pointers that turn null when the item or its menu is destroyed, so an
    // interface that outlives either reports itself invalid.
    bool isValid() const override { return FAction && FOwner; }
    QObject* object() const override { return FAction; }
    QWindow* window() const override { return FOwner ? FOwner->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FOwner); }
    // A submenu counts as the item's one child whether or not it is open.
    int childCount() const override { return submenu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && submenu() ? QAccessible::queryAccessibleInterface(submenu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Compares the objects behind the interfaces, not the interface pointers.
        return child && submenu() && child->object() == submenu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* menu = child(0);
        return menu && menu->rect().contains(x, y) ? menu : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return withoutMarks(FAction->text()).trimmed();
        if (t == QAccessible::Accelerator) {
            // A shortcut set on the item goes before the marked letter: "&Open" with Ctrl+O
            // reports Ctrl+O, and without a shortcut Alt+O.
            const QKeySequence key = FAction->shortcut().isEmpty() ? QKeySequence::mnemonic(FAction->text())
                                                                    : FAction->shortcut();
            return key.toString();
        }
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        QRect place;
        if (auto* bar = qobject_cast<QMenuBar*>(FOwner.data()))
            place = bar->actionGeometry(FAction);
        else if (auto* menu = qobject_cast<QMenu*>(FOwner.data()))
            place = menu->actionGeometry(FAction);
        // The geometry is relative to the menu, while readers expect screen coordinates. An item
        // at (10, 20) in a menu whose corner is at (300, 200) is reported at (310, 220).
        return FOwner ? place.translated(FOwner->mapToGlobal(QPoint(0, 0))) : place;
    }

    QAccessible::Role role() const override
    {
        return FAction->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !FOwner || !FOwner->isVisible() || !FAction->isVisible();
        // Menu items do not take the keyboard focus themselves; the highlighted item of the menu
        // stands for the focused one.
        s.focused = activeAction() == FAction;
        s.hotTracked = FOwner && FOwner->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, FOwner);
        s.disabled = FAction->isSeparator() || !FAction->isEnabled();
        s.checkable = FAction->isCheckable();
        s.checked = FAction->isChecked();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (FAction->isSeparator())
            return {};
        // An item has one action: opening its submenu if it has one, otherwise being pressed.
        return {submenu() ? showMenuAction() : pressAction()};
    }

    void doAction(const QString& name) override
    {
        // The order matters: the null test comes before the item is used, and putting off comes
        // before the enabled test, so a queued request is judged by the item's state when it runs.
        if (!FAction || putOffDuringWait(FAction, name) || !FAction->isEnabled())
            return;
        if (name == pressAction()) {
            FAction->trigger();
        } else if (name == showMenuAction() && submenu()) {
            // Asking for a submenu that is already open closes it, so the action works as a
            // toggle.
            if (submenu()->isVisible())
                submenu()->hide();
            else if (auto* bar = qobject_cast<QMenuBar*>(FOwner.data()))
                bar->setActiveAction(FAction);
            else if (auto* menu = qobject_cast<QMenu*>(FOwner.data()))
                menu->setActiveAction(FAction);
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // "&x" gives "x", "&&" gives "&".
    static QString withoutMarks(const QString& caption)
    {
        QString plain;
        for (qsizetype i = 0; i < caption.size(); ++i) {
            // The increment steps over the mark, and the character after it is copied whatever it
            // is: "A && B" becomes "A & B". A single mark at the very end has nothing after it and
            // is dropped.
            if (caption.at(i) == QLatin1Char('&') && ++i == caption.size())
                break;
            plain += caption.at(i);
        }
        return plain;
    }

    // The menu or menu bar that lists the item.
    static QWidget* ownerOf(QAction* action)
    {
        // An action may also be attached to other kinds of objects, which are passed over. If
        // several menus list it, the first one found counts as its owner.
        for (QObject* holder : action->associatedObjects()) {
            auto* widget = qobject_cast<QWidget*>(holder);
            if ((qobject_cast<QMenu*>(holder) || qobject_cast<QMenuBar*>(holder)) && widget->actions().contains(action))
                return widget;
        }
        return nullptr;
    }

private:
    QMenu* submenu() const { return FAction ? FAction->menu<QMenu*>() : nullptr; }
    QAction* activeAction() const
    {
        if (auto* bar = qobject_cast<QMenuBar*>(FOwner.data()))
            return bar->activeAction();
        if (auto* menu = qobject_cast<QMenu*>(FOwner.data()))
            return menu->activeAction();
        return nullptr;
    }

    QPointer<QAction> FAction;
    QPointer<QWidget> FOwner;
};

QAccessibleInterface* MenuItemFor(QAction* action)
{
    if (!action)
        return nullptr;
    QWidget* owner = MenuItemAccessible::ownerOf(action);
    // An action that no menu or menu bar lists gets no interface from here. A new one passes to
    // Qt, which keeps and deletes it.
    return owner ? new MenuItemAccessible(action, owner) : nullptr;
}

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (!object)
        return nullptr;
    // Has to come before the widget test, because an action is not a widget and would be turned
    // away there.
    if (className == QLatin1String("QAction"))
        return MenuItemFor(qobject_cast<QAction*>(object));
    if (!object->isWidgetType())
        return nullptr;
    // Only the exact classes: a subclass with an interface of its own is asked
    // for by its own name first.
    if (className == QLatin1String(TGradBtn::staticMetaObject.className()))
        return new GradBtnAccessible(static_cast<TGradBtn*>(object));
    if (className == QLatin1String(TRxGIFAnimator::staticMetaObject.className()))
        return new GifAccessible(static_cast<TRxGIFAnimator*>(object));
    if (className == QLatin1String(TZtTitle::staticMetaObject.className()))
        return new TitleAccessible(static_cast<TZtTitle*>(object));
    if (className == QLatin1String(SpokenLabel::staticMetaObject.className()))
        return new SpokenLabelAccessible(static_cast<SpokenLabel*>(object));
    if (className == QLatin1String(AlertWindow::staticMetaObject.className()))
        return new AlertAccessible(static_cast<AlertWindow*>(object));
    // Null is not an error: Qt goes on to look for another interface for the object.
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    // The initialiser of a local static runs once, so repeated calls install the factory only the
    // first time. Qt keeps the interface it has made for an object, so this should run before
    // readers ask about the controls.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace controls
