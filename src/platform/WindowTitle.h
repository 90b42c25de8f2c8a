#pragma once

class QString;
class QWidget;

namespace platform {

// Sets a top-level window's caption. An empty caption leaves the title bar
// really empty: on X11 Qt would put the application's name there instead.
void SetWindowCaption(QWidget& window, const QString& caption);

}  // namespace platform
