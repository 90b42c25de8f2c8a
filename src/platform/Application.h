#pragma once

#include <QApplication>

namespace platform {

// The application object. An exception that escapes an event handler is shown in
// an error box captioned "Ошибка", and the program goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The same report, for code that catches at its own boundary (timers, queued calls).
    static void ShowException(const std::exception& e);
};

}  // namespace platform
