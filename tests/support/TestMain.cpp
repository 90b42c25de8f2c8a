// Shared main for every test executable: a Qt application on the offscreen
// platform and private settings, Windows-directory and runtime folders, so that
// no test touches the user's files; and a watch on modal windows, so that no
// test can wait for one forever.
#include "platform/Application.h"
#include "TestHome.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Tests show the program's modal windows through the fake dialogs; the few that
// show a real one close it themselves within moments. A modal window still up
// after this long was forgotten: it fails the test and is closed, so that the
// run goes on instead of hanging until the test's timeout.
constexpr int kModalDeadlineMs = 5000;

class ModalWatch final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->isModal())
                watch(widget);
        }
        return false;
    }

private:
    static void watch(QWidget* window)
    {
        const QPointer<QWidget> guarded(window);
        QTimer::singleShot(kModalDeadlineMs, window, [guarded] {
            if (!guarded || !guarded->isVisible())
                return;
            ADD_FAILURE() << "A modal window was left open for " << kModalDeadlineMs / 1000 << " s: "
                          << guarded->metaObject()->className() << " \""
                          << guarded->objectName().toStdString() << "\"";
            if (auto* dialog = qobject_cast<QDialog*>(guarded.data()))
                dialog->reject();
            else
                guarded->close();
        });
    }
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // No test plays to a real sound card; SDL plays in real time on its dummy driver.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const TestHome home;
    platform::Application app(argc, argv);
    ModalWatch modalWatch;
    app.installEventFilter(&modalWatch);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
