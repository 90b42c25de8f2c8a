#include "controls/RxGIFAnimator.h"

#include "controls/ControlsAccessible.h"
#include "controls/GifHeader.h"
#include "controls/WindowImage.h"
#include "platform/Cp1251.h"
#include "platform/XScrollSurface.h"

#include <QAccessible>
#include <QBuffer>
#include <QFile>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// Bytes the decoded frames of one picture may take when kept.
constexpr qint64 kFrameCacheBytes = 4 * 1024 * 1024;

// Whether every frame may be kept once decoded. A looping picture decoded anew
// at each loop would be most of what an idle window does; but each kept frame
// costs a full canvas, and a small file can hold thousands of frames.
bool FramesFitCache(const QByteArray& bytes)
{
    const std::optional<TGifLayout> layout = ReadGifLayout(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return layout && qint64(layout->Width) * layout->Height * 4 * layout->Frames <= kFrameCacheBytes;
}

// Frames queued ahead for the X server, and how few left call for more.
constexpr std::size_t kPagesAhead = 60;
constexpr std::size_t kPagesLow = 30;

// Shorter delays are left to the movie, which times them as it always has.
constexpr int kShortestHold = 20;

}  // namespace

TRxGIFAnimator::TRxGIFAnimator(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    controls::InstallAccessibility();
}

TRxGIFAnimator::~TRxGIFAnimator()
{
    FSurface.reset();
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
    FFitsCache = FramesFitCache(bytes);
    movie->setCacheMode(FFitsCache ? QMovie::CacheAll : QMovie::CacheNone);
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
    connect(FMovie.get(), &QMovie::frameChanged, this, [this] {
        update();
        // The window shows now: the X server can take over from the next turn.
        if (std::exchange(FSurfaceLater, false))
            QMetaObject::invokeMethod(this, &TRxGIFAnimator::applyAnimation, Qt::QueuedConnection);
    });
    connect(FMovie.get(), &QMovie::finished, this, [this] { FFinished = true; });
    FFinished = false;
    if (FAutoSize)
        resize(FPictureSize);
    applyAnimation();
    updateGeometry();
    update();
    return true;
}

void TRxGIFAnimator::Clear()
{
    stopSurface();
    FPages.clear();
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
    if (FAnimate)
        FFinished = false;  // switching it on plays a finished movie again
    applyAnimation();
}

void TRxGIFAnimator::applyAnimation()
{
    if (!FMovie)
        return;
    if (FAnimate && FShown && playOnSurface())
        return;
    stopSurface();
    if (FAnimate && FShown) {
        if (FMovie->state() == QMovie::Paused)
            FMovie->setPaused(false);
        else if (FMovie->state() == QMovie::NotRunning && !FFinished)
            FMovie->start();
    } else if (FMovie->state() == QMovie::Running) {
        FMovie->setPaused(true);
    }
}

bool TRxGIFAnimator::Playing() const
{
    return FMovie && (FMovie->state() == QMovie::Running || (FSurface && FSurface->Playing()));
}

int TRxGIFAnimator::CurrentFrame() const
{
    if (FSurface && FSurface->Playing())
        return FSurface->Shown().value_or(FPlayedFrom);
    return FMovie ? FMovie->currentFrameNumber() : -1;
}

// Hands the frames to the X server when it can show them: the movie holds
// still meanwhile. True when the surface plays.
bool TRxGIFAnimator::playOnSurface()
{
    if (FSurface && FSurface->Playing())
        return true;
    QWindow* window = this->window()->windowHandle();
    const qreal ratio = devicePixelRatioF();
    if (!FFitsCache || FMovie->loopCount() != -1 || FMovie->frameCount() < 2 || ratio != qRound(ratio) || !window ||
        window == FNoSurfaceOn || size().isEmpty())
        return false;
    // Not before the window's first frame, which this is not needed for.
    if (!window->isExposed()) {
        FSurfaceLater = true;
        return false;
    }
    if (!FSurface || !FSurface->On(window)) {
        FSurface = platform::XScrollSurface::Create(window);
        if (!FSurface) {
            FNoSurfaceOn = window;
            return false;
        }
    }
    if (FPages.empty() && !makeFlipbook()) {
        FFitsCache = false;  // the movie times this picture, not asked again
        FSurface.reset();
        return false;
    }
    FSurface->SetGeometry(QRect(mapTo(this->window(), QPoint(0, 0)) * ratio, size() * ratio));
    if (FMovie->state() == QMovie::Running)
        FMovie->setPaused(true);
    FPlayedFrom = std::max(0, FMovie->currentFrameNumber()) % int(FPages.size());
    FNextPage = (FPlayedFrom + 1) % int(FPages.size());
    const Page& page = FPages[std::size_t(FPlayedFrom)];
    FSurface->Put(page.picture, QPoint(0, 0));
    FSurface->Show();
    FSurface->Play(page.hold, kPagesLow,
                   [this] { QMetaObject::invokeMethod(this, &TRxGIFAnimator::feedSurface, Qt::QueuedConnection); });
    feedSurface();
    return true;
}

void TRxGIFAnimator::feedSurface()
{
    if (!FSurface || !FSurface->Playing())
        return;
    while (FSurface->Queued() < kPagesAhead) {
        const Page& page = FPages[std::size_t(FNextPage)];
        FSurface->Queue({page.picture, true, FNextPage, page.hold});
        FNextPage = (FNextPage + 1) % int(FPages.size());
    }
}

// The movie goes on from the frame on the screen, and the widget shows it again.
void TRxGIFAnimator::stopSurface()
{
    if (!FSurface)
        return;
    if (FSurface->Playing() && FMovie)
        FMovie->jumpToFrame(FSurface->Stop().value_or(FPlayedFrom));
    FSurface.reset();
    update();
}

// Every frame as paintEvent draws it, in the window's pixels; false when a
// frame cannot be read or a delay is too short to be left to a thread.
bool TRxGIFAnimator::makeFlipbook()
{
    const int current = FMovie->currentFrameNumber();
    const qreal ratio = devicePixelRatioF();
    std::vector<Page> pages;
    for (int i = 0; i < FMovie->frameCount(); ++i) {
        if (!FMovie->jumpToFrame(i) || FMovie->nextFrameDelay() < kShortestHold)
            break;
        QImage picture = controls::BlankWindowImage(*this, size(), ratio);
        if (picture.isNull())
            break;
        {
            QPainter painter(&picture);
            painter.fillRect(rect(), palette().color(backgroundRole()));
            painter.drawPixmap(0, 0, FMovie->currentPixmap());
        }
        pages.push_back({std::move(picture), std::chrono::milliseconds(FMovie->nextFrameDelay())});
    }
    FMovie->jumpToFrame(std::max(0, current));
    if (int(pages.size()) != FMovie->frameCount() || pages.front().picture.depth() != 32)
        return false;
    FPages = std::move(pages);
    return true;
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

// The surface sits where the widget was: it starts again at the new place.
void TRxGIFAnimator::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    replaySurface();
}

// The frames were drawn at the old size.
void TRxGIFAnimator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FPages.clear();
    replaySurface();
}

// The frames were drawn over the old background colour.
void TRxGIFAnimator::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    FPages.clear();
    replaySurface();
}

// A surface in play starts again from the frame on the screen, as things now are.
void TRxGIFAnimator::replaySurface()
{
    if (!FSurface)
        return;
    stopSurface();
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
