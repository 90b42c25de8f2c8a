#include "controls/RxGIFAnimator.h"

#include "controls/ControlsAccessible.h"
#include "controls/GifHeader.h"
#include "platform/Cp1251.h"

#include <QAccessible>
#include <QBuffer>
#include <QFile>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

namespace {

// Bytes the decoded frames of one picture may take when kept.
constexpr qint64 kFrameCacheBytes = 4 * 1024 * 1024;
// A frame without a delay would have the picture turn as fast as the machine
// can; it is shown for this long instead (ms).
constexpr int kShortestDelay = 10;
// Frames passed over at one tick at most, after the window's thread was held
// up; beyond that the animation goes on from the frame it has reached.
constexpr int kMostFramesAtATick = 64;

// Whether every frame may be kept once decoded. A looping picture decoded anew
// at each loop would be most of what an idle window does; but each kept frame
// costs a full canvas, and a small file can hold thousands of frames.
bool FramesFitCache(const QByteArray& bytes)
{
    const std::optional<TGifLayout> layout = ReadGifLayout(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return layout && qint64(layout->Width) * layout->Height * 4 * layout->Frames <= kFrameCacheBytes;
}

}  // namespace

TRxGIFAnimator::TRxGIFAnimator(QWidget* parent, const controls::IFrameClock* clock)
    : QWidget(parent), FClock(clock ? *clock : controls::SteadyFrameClock())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    controls::InstallAccessibility();
    FFrameTimer.setSingleShot(true);
    // The timer fires when the current frame's time is up, or a little before.
    connect(&FFrameTimer, &QTimer::timeout, this, [this] { advance(std::max(FClock.Now(), FDue)); });
}

TRxGIFAnimator::~TRxGIFAnimator()
{
    // The movie reads from the buffer: it must go first.
    FMovie.reset();
    FBuffer.reset();
}

bool TRxGIFAnimator::LoadFromFile(const std::string& path)
{
    QFile file(platform::FromCp1251(path));
    if (!file.open(QIODevice::ReadOnly)) {
        Clear();
        return false;
    }
    return LoadFromData(file.readAll());
}

bool TRxGIFAnimator::LoadFromData(const QByteArray& bytes)
{
    Clear();
    auto buffer = std::make_unique<QBuffer>();
    FData = bytes;
    buffer->setData(FData);
    buffer->open(QIODevice::ReadOnly);
    auto movie = std::make_unique<QMovie>(buffer.get(), QByteArrayLiteral("gif"), this);
    movie->setCacheMode(FramesFitCache(bytes) ? QMovie::CacheAll : QMovie::CacheNone);
    if (!movie->isValid() || !movie->jumpToFrame(0)) {
        FData.clear();
        update();
        return false;
    }
    FPictureSize = movie->currentPixmap().size();
    if (FPictureSize.isEmpty()) {
        FData.clear();
        FPictureSize = QSize(0, 0);
        update();
        return false;
    }
    FBuffer = std::move(buffer);
    FMovie = std::move(movie);
    connect(FMovie.get(), &QMovie::frameChanged, this, [this] { update(); });
    FFinished = false;
    FLeft = frameDelay();
    if (FAutoSize)
        resize(FPictureSize);
    applyAnimation();
    updateGeometry();
    update();
    return true;
}

void TRxGIFAnimator::Clear()
{
    FRunning = false;
    FFrameTimer.stop();
    FMovie.reset();
    FBuffer.reset();
    FData.clear();
    FPictureSize = QSize(0, 0);
    update();
}

bool TRxGIFAnimator::Empty() const
{
    return !FMovie;
}

QSize TRxGIFAnimator::PictureSize() const
{
    return FPictureSize;
}

void TRxGIFAnimator::SetAutoSize(bool on)
{
    if (FAutoSize == on)
        return;
    FAutoSize = on;
    if (FAutoSize && !Empty())
        resize(FPictureSize);
}

void TRxGIFAnimator::SetAnimate(bool on)
{
    if (FAnimate == on)
        return;
    FAnimate = on;
    // Switching it on plays a finished movie again, from its first frame.
    if (FAnimate && FFinished && FMovie) {
        FFinished = false;
        FMovie->jumpToFrame(0);
        FLeft = frameDelay();
    }
    applyAnimation();
}

void TRxGIFAnimator::SetClocked(bool on)
{
    FClocked = on;
    armTimer();
}

// The movie itself never runs: it decodes, keeps the frames and counts the
// loops, and is moved on a frame at a time when one is due.
void TRxGIFAnimator::applyAnimation()
{
    const bool run = FMovie && FAnimate && FShown && !FFinished;
    if (run != FRunning) {
        FRunning = run;
        const qint64 now = FClock.Now();
        if (run)
            FDue = now + FLeft;
        else
            FLeft = std::max<qint64>(0, FDue - now);
    }
    armTimer();
}

void TRxGIFAnimator::armTimer()
{
    if (FRunning && !FClocked)
        FFrameTimer.start(int(std::clamp<qint64>(FDue - FClock.Now(), 0, INT_MAX)));
    else
        FFrameTimer.stop();
}

int TRxGIFAnimator::frameDelay() const
{
    return std::max(FMovie->nextFrameDelay(), kShortestDelay);
}

void TRxGIFAnimator::Tick()
{
    advance(FClock.Now());
}

// Shows the frame due at `now`: the one whose time has begun and not run out.
void TRxGIFAnimator::advance(qint64 now)
{
    if (!FRunning)
        return;
    for (int passed = 0; FDue <= now; ++passed) {
        if (passed == kMostFramesAtATick) {
            FDue = now + frameDelay();
            break;
        }
        // The movie loops as the picture says; past its last loop it has finished.
        if (!FMovie->jumpToNextFrame()) {
            FFinished = true;
            FRunning = false;
            FLeft = 0;
            break;
        }
        FDue += frameDelay();
    }
    armTimer();
}

int TRxGIFAnimator::CurrentFrame() const
{
    return FMovie ? FMovie->currentFrameNumber() : -1;
}

void TRxGIFAnimator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FShown = true;
    applyAnimation();
}

void TRxGIFAnimator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FShown = false;
    applyAnimation();
}

void TRxGIFAnimator::SetHint(const std::string& hint)
{
    setToolTip(platform::FromCp1251(hint));
    // The hint names the picture for a screen reader.
    if (accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

bool TRxGIFAnimator::Clickable() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TRxGIFAnimator::Click));
}

void TRxGIFAnimator::Assign(const TRxGIFAnimator& other)
{
    if (&other == this)
        return;
    if (other.Empty())
        Clear();
    else
        LoadFromData(other.FData);
}

QSize TRxGIFAnimator::sizeHint() const
{
    return Empty() ? QSize(88, 31) : FPictureSize;
}

QSize TRxGIFAnimator::minimumSizeHint() const
{
    return QSize(0, 0);
}

void TRxGIFAnimator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(backgroundRole()));
    if (FMovie)
        painter.drawPixmap(0, 0, FMovie->currentPixmap());
}

void TRxGIFAnimator::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        FPressed = true;
    QWidget::mousePressEvent(event);
}

void TRxGIFAnimator::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = FPressed && event->button() == Qt::LeftButton;
    if (event->button() == Qt::LeftButton)
        FPressed = false;
    QWidget::mouseReleaseEvent(event);
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit Click();
}
