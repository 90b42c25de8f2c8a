#include "platform/WindowSystem.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

QtMessageHandler gEarlierHandler = nullptr;
bool gHandlerInstalled = false;
bool gChoiceIsOurs = false;
std::string gUserChoice;  // QT_QPA_PLATFORM as the user set it, if at all

// Qt ends the program after a fatal message. The one it gives while it is
// still looking for a window system (the application exists, its platform not
// yet) tells a player to reinstall, then aborts: say what is missing instead
// and leave with a plain failure.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg && QCoreApplication::instance() && QGuiApplication::platformName().isEmpty()) {
        if (gUserChoice.empty())
            std::fputs("brinmor: no window system to show the game on: neither a Wayland compositor"
                       " (with Qt's Wayland plugin, package qt6-wayland) nor an X server (DISPLAY)"
                       " could be reached\n",
                       stderr);
        else
            std::fprintf(stderr, "brinmor: Qt could not start the window system that QT_QPA_PLATFORM names (%s)\n",
                         gUserChoice.c_str());
        std::_Exit(kNoWindowSystemStatus);
    }
    if (gEarlierHandler)
        gEarlierHandler(type, context, message);
}

}  // namespace

std::string WindowSystemChoice(const std::function<std::string(const char*)>& env)
{
    if (!env("QT_QPA_PLATFORM").empty())
        return {};
    const bool x11 = !env("DISPLAY").empty();
    if (!env("WAYLAND_DISPLAY").empty() || env("XDG_SESSION_TYPE") == "wayland")
        return x11 ? "wayland;xcb" : "wayland";
    return x11 ? "xcb" : "";
}

void ChooseWindowSystem()
{
    const auto env = [](const char* name) { return qgetenv(name).toStdString(); };
    gUserChoice = env("QT_QPA_PLATFORM");
    const std::string choice = WindowSystemChoice(env);
    gChoiceIsOurs = !choice.empty();
    if (gChoiceIsOurs)
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice));
    gEarlierHandler = qInstallMessageHandler(OnQtMessage);
    gHandlerInstalled = true;
}

void WindowSystemChosen()
{
    if (gChoiceIsOurs)
        qunsetenv("QT_QPA_PLATFORM");
    gChoiceIsOurs = false;
    if (gHandlerInstalled)
        qInstallMessageHandler(gEarlierHandler);
    gHandlerInstalled = false;
}

bool CanPlaceOwnWindows(const QString& platformName)
{
    return !platformName.startsWith(QLatin1String("wayland"));
}

bool CanPlaceOwnWindows()
{
    return CanPlaceOwnWindows(QGuiApplication::platformName());
}

}  // namespace platform
