#pragma once

#include <QApplication>
#include <QTranslator>

namespace platform {

// The application object. An exception that escapes an event handler is shown in
// an error box captioned "Ошибка", and the program goes on. Qt's own texts (the
// buttons of the standard boxes, the edit menu of a text field) are in Russian.
// The game's blocking waits answer a screen reader through Qt's bridge.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The same report, for code that catches at its own boundary (timers, queued calls).
    static void ShowException(const std::exception& e);

private:
    QTranslator FQtTexts;
};

}  // namespace platform
