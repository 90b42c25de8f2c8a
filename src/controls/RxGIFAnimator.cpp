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

#include <optional>
#include <string_view>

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

}  // namespace

TRxGIFAnimator::TRxGIFAnimator(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    controls::InstallAccessibility();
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
    return FMovie && FMovie->state() == QMovie::Running;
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
