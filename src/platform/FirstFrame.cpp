#include "platform/FirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

// A window shown but never exposed (started minimised) gets its work all the same.
constexpr int kUnexposedMs = 1000;

// Waits for the window's first exposure. Qt paints and flushes an exposed
// window while it handles the exposure, so work queued from there runs after
// the frame is out.
class FirstFrameWatch final : public QObject {
public:
    FirstFrameWatch(QWidget* window, std::function<void()> work) : QObject(window), FWork(std::move(work))
    {
        window->installEventFilter(this);
        if (QWindow* handle = window->windowHandle())
            watch(handle);
        FFallback.setSingleShot(true);
        connect(&FFallback, &QTimer::timeout, this, &FirstFrameWatch::run);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent()) {
            if (event->type() == QEvent::WinIdChange && !FHandle)
                watch(static_cast<QWidget*>(watched)->windowHandle());
            else if (event->type() == QEvent::Show && !FFallback.isActive())
                FFallback.start(kUnexposedMs);
        } else if (watched == FHandle && event->type() == QEvent::Expose && FHandle->isExposed()) {
            QTimer::singleShot(0, this, &FirstFrameWatch::run);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QWindow* handle)
    {
        if (!handle)
            return;
        FHandle = handle;
        handle->installEventFilter(this);
    }

    void run()
    {
        if (!FWork)
            return;
        parent()->removeEventFilter(this);
        if (FHandle)
            FHandle->removeEventFilter(this);
        FFallback.stop();
        const std::function<void()> work = std::move(FWork);
        FWork = nullptr;
        deleteLater();
        work();
    }

    std::function<void()> FWork;
    QPointer<QWindow> FHandle;
    QTimer FFallback;
};

}  // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> work)
{
    new FirstFrameWatch(window, std::move(work));  // owned by the window; deletes itself once done
}

}  // namespace platform
