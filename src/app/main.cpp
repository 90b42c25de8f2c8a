#include "Application.h"
#include "Cp1251.h"
#include "Game.h"
#include "TerminationSignals.h"
#include "master.h"
#include "Zt_tools.h"

#include <QDir>
#include <QIcon>
#include <QScreen>

#include <cstdlib>

namespace {

// A Wayland client cannot place its own windows (the centred main window, the
// banner's remembered place), so prefer X11, through XWayland where need be.
// An explicit choice in QT_QPA_PLATFORM is left alone.
void preferX11()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsSet("DISPLAY"))
        return;
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ? "xcb;wayland" : "xcb");
}

QIcon programIcon()
{
    QIcon icon;
    const QDir icons(platform::FromCp1251(ExeDir() + "icons"));
    for (const QString& file : icons.entryList({QStringLiteral("brinmor-*.png")}, QDir::Files))
        icon.addFile(icons.filePath(file));
    return icon;
}

}  // namespace

int main(int argc, char* argv[])
{
    preferX11();
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Тарквиль"));
    // Lets the desktop match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.zemtak.brinmor"));
    QApplication::setWindowIcon(programIcon());

    TForm1 form;
    TBestUser BestUser(&form);  // never shown: every showing of a table makes its own

    if (form.TerminateRequested())
        return 0;
    platform::TerminationSignals stopRequests;
    QObject::connect(&stopRequests, &platform::TerminationSignals::Received, &form, &TForm1::CloseOnSignal);
    if (const QScreen* screen = form.screen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    form.show();
    form.activateWindow();
    return QApplication::exec();
}
