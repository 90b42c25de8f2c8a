#pragma once

#include <functional>

class QWidget;

namespace platform {

// Runs work once on the user-interface thread, right after the window has put
// its first frame on the screen (or a second after it was shown, if it is not
// exposed by then, as when it starts minimised). Start-up work that the first
// sight of the window does not need goes there, so the window paints as soon
// as it can. Nothing runs if the window goes before it is shown.
void AfterFirstFrame(QWidget* window, std::function<void()> work);

}  // namespace platform
