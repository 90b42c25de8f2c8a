#pragma once

#include <QString>

#include <functional>
#include <string>

namespace platform {

// What QT_QPA_PLATFORM should say for the session that env describes (env
// gives "" for a variable that is not set); empty to leave Qt's choice alone.
// - QT_QPA_PLATFORM already set: the user's choice, kept.
// - A Wayland session (WAYLAND_DISPLAY, or XDG_SESSION_TYPE "wayland"): Qt's
//   Wayland platform, drawn at the output's own scale; then X11, where an X
//   display is named, for a machine without Qt's Wayland plugin (qt6-wayland)
//   or a compositor Qt cannot reach. Qt tries the entries in turn.
// - An X display alone: X11.
std::string WindowSystemChoice(const std::function<std::string(const char*)>& env);

// Before the application is made: sets QT_QPA_PLATFORM as WindowSystemChoice
// says for this process. Until the application has a window system, Qt's
// failure to reach any (which would abort) becomes one line on stderr and the
// exit status kNoWindowSystemStatus.
void ChooseWindowSystem();
// Once the application has its window system: the choice is not handed on to
// the programs the game starts, and Qt's messages go where they went before.
// Nothing to do when ChooseWindowSystem was not called.
void WindowSystemChosen();

inline constexpr int kNoWindowSystemStatus = 1;

// Whether a window may place itself on the screen. Not under Wayland, where the
// compositor places every window and a window never learns where it is.
bool CanPlaceOwnWindows(const QString& platformName);
bool CanPlaceOwnWindows();  // on the platform this application runs on

}  // namespace platform
