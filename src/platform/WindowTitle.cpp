#include "platform/WindowTitle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {
namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Qt never sends an empty title to the X server: it puts the application's
// name there. Write the window's name properties ourselves once Qt has made the
// native window; calling winId() early would make native child windows.
void BlankX11Title(QWidget& window)
{
    // The offscreen platform answers to the X11 interface too, with no connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.windowHandle())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const auto id = xcb_window_t(window.windowHandle()->winId());
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    if (netName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netName, utf8, 8, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
}

// Blanks the title every time the window is shown: the show event comes after
// the native window exists and before it is mapped.
class BlankTitleKeeper final : public QObject {
public:
    explicit BlankTitleKeeper(QWidget& window) : QObject(&window)
    {
        setObjectName(QLatin1String(kName));
        window.installEventFilter(this);
    }
    static constexpr const char* kName = "brinmor_blank_title";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            BlankX11Title(*static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

void SetWindowCaption(QWidget& window, const QString& caption)
{
    window.setWindowTitle(caption);
    auto* keeper = window.findChild<QObject*>(QLatin1String(BlankTitleKeeper::kName), Qt::FindDirectChildrenOnly);
    if (!caption.isEmpty() || !window.isWindow()) {
        delete keeper;
        return;
    }
    if (!keeper)
        new BlankTitleKeeper(window);
    if (window.isVisible())
        BlankX11Title(window);
}

}  // namespace platform
