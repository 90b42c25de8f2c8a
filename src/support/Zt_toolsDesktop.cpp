// The routines of Zt_tools that need the desktop: the transient message
// window, the file copy that reports through the information box, and the
// shell's open.
#include "support/Zt_toolsDesktop.h"

#include "controls/SpokenText.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "platform/QtColor.h"
#include "platform/Services.h"
#include "platform/WindowTitle.h"
#include "support/Zt_Msg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool copyContent(std::FILE* from, std::FILE* to)
{
    char buffer[64 * 1024];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, from);
        if (n > 0 && std::fwrite(buffer, 1, n, to) != n)
            return false;
        if (n < sizeof buffer)
            return !std::ferror(from);
    }
}

// The transient message window: it paints its one text and the application
// icon, and nothing else. A screen reader hears it as an alert.
class MsgWindow final : public controls::AlertWindow {
public:
    MsgWindow(const QString& text, const QColor& textColor, int textTop)
        : AlertWindow(text), FTextColor(textColor), FTextTop(textTop)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(FTextColor);
        painter.setFont(font());
        const QFontMetrics metrics(font());
        painter.drawText(55, FTextTop + metrics.ascent(), Message());
        const QIcon icon = QApplication::windowIcon();
        if (!icon.isNull())
            painter.drawPixmap(10, 10, icon.pixmap(QSize(32, 32), devicePixelRatioF()));
    }

private:
    QColor FTextColor;
    int FTextTop;
};

QPointer<QWidget>& openMsgWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// The window that was active when the message came up: it is active again
// when the message goes, as the window system would make it (X11 with no
// window manager would leave no window active, and the keyboard with none).
QPointer<QWidget>& activeBeforeMsg()
{
    static QPointer<QWidget> window;
    return window;
}

// Waits (briefly) until the window is on screen and painted, and then until it
// is active: the caller blocks in a sound right after, with no event loop
// running, and a screen reader speaks the message as the window becomes
// active, which Qt tells only once it has handled the activation.
void paintNow(QWidget& window)
{
    QElapsedTimer timer;
    timer.start();
    while (window.windowHandle() && !window.windowHandle()->isExposed() && timer.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    timer.start();
    while (!window.isActiveWindow() && timer.elapsed() < 200)  // a window manager may refuse
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    window.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void CopyFileTo(const std::string& source, const std::string& dest)
{
    const File from(std::fopen(platform::NativePath(source).c_str(), "rb"));
    bool ok = false;
    if (from) {
        const File to(std::fopen(platform::NativePath(dest).c_str(), "wb"));
        ok = to && copyContent(from.get(), to.get());
    }
    if (!ok)
        InfoBox("Ошибка копирования файла "_cp + source);
}

void ShowMsgWindow(const std::string& caption, const std::string& text, TColor windowColor, TColor textColor)
{
    CloseMsgWindow();  // one such window at a time

    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(11);
    const QString message = platform::FromCp1251(text);
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(message);
    const int h = metrics.height();

    auto* window = new MsgWindow(message, ResolveColor(textColor), h);
    window->setObjectName(QStringLiteral("EFD_Msg"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::SetWindowCaption(*window, platform::FromCp1251(caption));
    window->setFont(font);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, ResolveColor(windowColor));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFixedSize(w + 100, 5 * h);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());

    openMsgWindow() = window;
    activeBeforeMsg() = QApplication::activeWindow();
    // Shown as the active window, as a new window is: a screen reader speaks it
    // as it becomes active (and only once, with a window manager or without).
    window->show();
    window->activateWindow();
    paintNow(*window);
    window->Announce();
}

void CloseMsgWindow()
{
    QPointer<QWidget>& window = openMsgWindow();
    const bool open = window;
    delete window.data();
    window = nullptr;
    if (QWidget* before = activeBeforeMsg(); open && before && before->isVisible())
        before->activateWindow();
    activeBeforeMsg() = nullptr;
}

void ShellOpen(const std::string& target)
{
    platform::Shell().open(target);
}
