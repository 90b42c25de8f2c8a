#include "FirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

// Waits for the native window, then for its first exposure. Qt paints and
// flushes an exposed window while it handles the exposure, so work queued from
// there runs after the frame is out.
class FirstFrameWatch final : public QObject {
public:
    FirstFrameWatch(QWidget* window, std::function<void()> work) : QObject(window), FWork(std::move(work))
    {
        if (QWindow* handle = window->windowHandle())
            watch(handle);
        else
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WinIdChange && watched == parent()) {
            if (QWindow* handle = static_cast<QWidget*>(watched)->windowHandle()) {
                watched->removeEventFilter(this);
                watch(handle);
            }
        } else if (event->type() == QEvent::Expose && watched == FHandle && FHandle->isExposed()) {
            FHandle->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                const std::function<void()> work = std::move(FWork);
                deleteLater();
                work();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QWindow* handle)
    {
        FHandle = handle;
        handle->installEventFilter(this);
    }

    std::function<void()> FWork;
    QPointer<QWindow> FHandle;
};

}  // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> work)
{
    new FirstFrameWatch(window, std::move(work));  // owned by the window; deletes itself once done
}

}  // namespace platform
