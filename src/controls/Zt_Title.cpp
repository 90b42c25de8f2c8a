#include "controls/Zt_Title.h"

#include "controls/Fonts.h"
#include "controls/WindowImage.h"
#include "platform/Cp1251.h"
#include "platform/XScrollSurface.h"

#include <QMetaMethod>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstring>

TZtTitle::TZtTitle(QWidget* owner) : QFrame(owner)
{
    SetBorderStyle(bsSingle);
    resize(50, 50);
    setFont(controls::PixelFont("MS Sans Serif", 11));
    // Every frame covers the whole client area: no background erase, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    FTimer = new QTimer(this);
    connect(FTimer, &QTimer::timeout, this, &TZtTitle::ScrollTick);
    FTimer->start(FInterval);
}

TZtTitle::~TZtTitle()
{
    // Stop ticking before the lines go.
    FTimer->stop();
    FSurface.reset();
}

void TZtTitle::SetTitles(const std::vector<std::string>& lines)
{
    FTitles = lines;
    Invalidate();
}

void TZtTitle::SetInterval(int value)
{
    stopPlaying();
    FInterval = value;
    // A Qt timer with interval 0 would fire continuously; here 0 means stopped.
    if (value > 0)
        FTimer->start(value);
    else
        FTimer->stop();
}

void TZtTitle::SetStep(int value)
{
    if (value == FStep || value < 1)
        return;
    FStep = value;
    Invalidate();
}

void TZtTitle::SetAlignment(TAlignment value)
{
    if (value == FAlignment)
        return;
    FAlignment = value;
    Invalidate();
}

void TZtTitle::SetBorderStyle(TBorderStyle value)
{
    FBorderStyle = value;
    if (value == bsSingle) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    } else {
        setFrameStyle(QFrame::NoFrame);
        setLineWidth(0);
    }
    update();
}

void TZtTitle::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Invalidate();
}

void TZtTitle::SetFontColor(TColor value)
{
    if (value == FFontColor)
        return;
    FFontColor = value;
    Invalidate();
}

QSize TZtTitle::sizeHint() const
{
    return QSize(50, 50);
}

void TZtTitle::ScrollTick()
{
    FOffset += FStep;
    if (!isVisible())
        return;  // painted in full when it shows again
    if (!canMovePixels()) {
        Invalidate();
        return;
    }
    if (textOutOfSight(FOffset - FStep) && textOutOfSight(FOffset))
        return;
    switch (placeSurface()) {
    case Surface::None:
        scroll(0, -FStep, textClip().translated(contentsRect().topLeft()));
        break;
    case Surface::Fresh:
        break;  // shows this frame whole already
    case Surface::Ready:
        // The rows' picture is kept from tick to tick with its paint engine.
        drawIncomingRows(FRows);
        FSurface->ScrollUp(qRound(FStep * devicePixelRatioF()), FRows);
        if (FTimer->isActive())
            play();
        break;
    }
}

// The rows a tick brings in at the bottom of the text rectangle, at the
// window's ratio, into `picture` (made anew when its size does not fit).
void TZtTitle::drawIncomingRows(QImage& picture)
{
    const QRect clip = textClip();
    const QRect rows(clip.left(), clip.bottom() - FStep + 1, clip.width(), FStep);
    const qreal ratio = devicePixelRatioF();
    if (picture.size() != rows.size() * ratio)
        picture = controls::BlankWindowImage(*this, rows.size(), ratio);
    if (!copyFromLineImages(rows, picture))
        renderClient(rows, picture);
}

namespace {

// Frames made ahead while the surface plays, and how few left call for more:
// the event loop then wakes once per (kAhead - kLow) ticks.
constexpr std::size_t kAhead = 100;
constexpr std::size_t kLow = 50;

}  // namespace

// The timer stops: from here on the surface shows the ticks, and the event
// loop only wakes to make more of them.
void TZtTitle::play()
{
    FTimer->stop();
    FPlayedFrom = FOffset;
    FSurface->Play(std::chrono::milliseconds(FInterval), kLow,
                   [this] { QMetaObject::invokeMethod(this, &TZtTitle::refill, Qt::QueuedConnection); });
    refill();
}

void TZtTitle::refill()
{
    if (!FSurface || !FSurface->Playing())
        return;
    while (FSurface->Queued() < kAhead) {
        bool whole = false;
        QImage picture = nextFrame(whole);
        FSurface->Queue({std::move(picture), whole, FOffset, {}});
        if (whole)
            break;  // a whole picture is big; the rest when it has been shown
    }
}

// The offset goes back to the frame on the screen, the frames made ahead are
// dropped and the timer ticks again.
void TZtTitle::stopPlaying()
{
    if (!FSurface || !FSurface->Playing())
        return;
    FOffset = FSurface->Stop().value_or(FPlayedFrom);
    if (FInterval > 0)
        FTimer->start(FInterval);
}

// The next tick's change to the surface, as ScrollTick makes it: the rows
// coming in, the whole picture when the text starts again, or nothing.
QImage TZtTitle::nextFrame(bool& whole)
{
    FOffset += FStep;
    whole = !canMovePixels();
    if (whole) {
        FLineImages.clear();
        FSpills.clear();
        return renderClient(textClip());
    }
    if (textOutOfSight(FOffset - FStep) && textOutOfSight(FOffset))
        return QImage();
    QImage picture;
    drawIncomingRows(picture);
    return picture;
}

// Makes, moves or drops the X server's surface for the text rectangle as the
// window now needs: Fresh when it has just been given the whole frame.
TZtTitle::Surface TZtTitle::placeSurface()
{
    QWindow* window = this->window()->windowHandle();
    const qreal ratio = devicePixelRatioF();
    const QRect clip = textClip();
    if (!isVisible() || hooked() || ratio != qRound(ratio) || clip.isEmpty() || !window || window == FNoSurfaceOn) {
        if (FSurface) {
            stopPlaying();
            FSurface.reset();
            update();  // the window's own pixels show again
        }
        return Surface::None;
    }
    if (!FSurface || !FSurface->On(window)) {
        FSurface = platform::XScrollSurface::Create(window);
        if (!FSurface) {
            FNoSurfaceOn = window;
            return Surface::None;
        }
    }
    const QPoint at = mapTo(this->window(), contentsRect().topLeft() + clip.topLeft());
    const QRect device(at * ratio, clip.size() * ratio);
    if (FSurface->Geometry() == device)
        return Surface::Ready;
    FSurface->SetGeometry(device);
    FSurface->Put(renderClient(clip), QPoint(0, 0));
    FSurface->Show();
    return Surface::Fresh;
}

void TZtTitle::hideEvent(QHideEvent* e)
{
    QFrame::hideEvent(e);
    stopPlaying();
    FSurface.reset();
}

// A hook draws at every frame: the widget paints them all from now on.
void TZtTitle::connectNotify(const QMetaMethod& signal)
{
    QFrame::connectNotify(signal);
    if (signal == QMetaMethod::fromSignal(&TZtTitle::PaintBefore) ||
        signal == QMetaMethod::fromSignal(&TZtTitle::PaintAfter))
        stopPlaying();
}

void TZtTitle::Invalidate()
{
    stopPlaying();
    FLineImages.clear();
    FSpills.clear();
    update(contentsRect());
}

// Whether the frame at that offset shows no text at all (with a line's height
// to spare for glyphs that reach beyond their line).
bool TZtTitle::textOutOfSight(int offset) const
{
    const qint64 top = qint64(height()) - offset;
    const qint64 bottom = top + qint64(FLineHeight) * qint64(FTitles.size());
    return bottom + FLineHeight <= 0 || top - FLineHeight > contentsRect().height() - 2;
}

bool TZtTitle::hooked() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TZtTitle::PaintBefore)) ||
           isSignalConnected(QMetaMethod::fromSignal(&TZtTitle::PaintAfter));
}

// The rows of the text rectangle that can hold text, in client coordinates:
// the columns from 2 to W - 4 and every row but the last.
QRect TZtTitle::textClip() const
{
    const QRect client = contentsRect();
    return QRect(QPoint(2, 0), QPoint(width() - 4, client.height() - 2)) & QRect(QPoint(0, 0), client.size());
}

// Whether the next frame is this one moved up by Step, but for the rows that
// come in at the bottom. Not so when the text starts again from the bottom,
// when a hook may draw anything, or when a logical pixel is not a whole
// number of device pixels.
bool TZtTitle::canMovePixels() const
{
    const qreal ratio = devicePixelRatioF();
    if (FLineHeight <= 0 || hooked() || ratio != qRound(ratio) || FStep >= textClip().height())
        return false;
    return qint64(FLineHeight) * qint64(FTitles.size()) + height() >= FOffset;
}

void TZtTitle::paintEvent(QPaintEvent* e)
{
    stopPlaying();
    QPainter p(this);
    const QRect client = contentsRect();
    const QRegion region = e->region() & client;
    if (!region.isEmpty()) {
        p.save();
        p.translate(client.topLeft());
        Paint(p, region.translated(-client.topLeft()));
        p.restore();
    }
    // The border, when there is one and this paint reaches it.
    if (FBorderStyle == bsSingle && !client.contains(e->region().boundingRect()))
        drawFrame(&p);
    p.end();
    // Rows the X server shows itself get the same pixels.
    const QRect rows = region.boundingRect().translated(-client.topLeft()) & textClip();
    if (FSurface && !rows.isEmpty() && placeSurface() == Surface::Ready)
        FSurface->Put(renderClient(rows), (rows.topLeft() - textClip().topLeft()) * devicePixelRatioF());
}

void TZtTitle::Paint(QPainter& p, const QRegion& region)
{
    const QRect client = contentsRect();
    const QColor background = ResolveColor(FColor);

    p.setClipRegion(region);
    p.fillRect(QRect(QPoint(0, 0), client.size()), background);

    if (isSignalConnected(QMetaMethod::fromSignal(&TZtTitle::PaintBefore))) {
        FCanvas = &p;
        emit PaintBefore(this);
        FCanvas = nullptr;
        p.setBackgroundMode(Qt::TransparentMode);
    } else {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(background);
    }

    // At the start of a pass the text is still below the rectangle: nothing to
    // lay out, and no font to load yet (the window's first frame is such a one).
    if (FOffset >= height() - client.height() + 2)
        paintText(p, region);
    p.setBackgroundMode(Qt::TransparentMode);

    if (isSignalConnected(QMetaMethod::fromSignal(&TZtTitle::PaintAfter))) {
        FCanvas = &p;
        emit PaintAfter(this);
        FCanvas = nullptr;
    }
}

void TZtTitle::paintText(QPainter& p, const QRegion& region)
{
    p.setFont(font());
    const int lh = p.fontMetrics().height();
    FLineHeight = lh;
    const qint64 textHeight = qint64(lh) * qint64(FTitles.size());
    if (textHeight + height() < FOffset)
        FOffset = 0;

    const QRect textRect = textRectAt(FOffset);
    const QRect wanted = region.boundingRect() & textRect;
    if (wanted.isEmpty() || lh <= 0)
        return;
    const int first = firstLine(textRect, wanted, lh);
    // A few rows coming in at the bottom: copied from the lines' images.
    if (wanted.height() <= lh && !hooked() && paintFromLineImages(p, textRect, wanted, first, lh))
        return;
    p.save();
    p.setClipRect(textRect, Qt::IntersectClip);
    p.setPen(ResolveColor(FFontColor));
    const int flags = textFlags();
    for (std::size_t i = std::size_t(first); i < FTitles.size(); ++i) {
        const int top = textRect.top() + int(i) * lh;
        if (top > textRect.bottom() || top > wanted.bottom() + lh)
            break;
        const QRect lineRect(textRect.left(), top, textRect.width(), lh);
        p.drawText(lineRect, flags, platform::FromCp1251(FTitles[i]));
    }
    p.restore();
}

int TZtTitle::textFlags() const
{
    const int align = FAlignment == taLeftJustify ? Qt::AlignLeft
                    : FAlignment == taRightJustify ? Qt::AlignRight : Qt::AlignHCenter;
    return Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs | align;
}

// The lines are drawn from H - offset down, clipped to the text rectangle.
QRect TZtTitle::textRectAt(int offset) const
{
    return QRect(QPoint(2, height() - offset), QPoint(width() - 3 - 1, contentsRect().height() - 1 - 1));
}

// The lines whose top lies in the rectangle or less than a line above it,
// and of those only the ones near the rows `wanted`: a glyph stays within a
// line's height of its own line.
int TZtTitle::firstLine(const QRect& textRect, const QRect& wanted, int lh)
{
    const int lowest = std::max(-lh + 1, wanted.top() - 2 * lh);
    return lowest <= textRect.top() ? 0 : (lowest - textRect.top() + lh - 1) / lh;
}

// Paints the rows `wanted` from images of the lines, when every line that
// could reach them is known not to spill; false (nothing painted) otherwise.
bool TZtTitle::paintFromLineImages(QPainter& p, const QRect& textRect, const QRect& wanted, int first, int lh)
{
    std::vector<std::pair<int, QImage>> copies;
    if (!lineCopies(p.device()->devicePixelRatioF(), textRect, wanted, first, lh, copies))
        return false;
    for (const auto& [top, image] : copies) {
        p.save();
        p.setClipRect(QRect(textRect.left(), top, textRect.width(), lh) & wanted, Qt::IntersectClip);
        p.drawImage(QPoint(0, top - lh), image);
        p.restore();
    }
    return true;
}

// The images of the lines that reach the rows `wanted`, each with its line's
// top (shared, not copied); false when a line that could reach them spills.
bool TZtTitle::lineCopies(qreal ratio, const QRect& textRect, const QRect& wanted, int first, int lh,
                          std::vector<std::pair<int, QImage>>& copies)
{
    const LineLook look{lh, ratio, contentsRect().width(), QRect(textRect.left(), 0, textRect.width(), 1),
                        font(), FColor, FFontColor, FAlignment};
    if (!(look == FLineLook)) {
        FLineLook = look;
        FLineImages.clear();
        FSpills.clear();
    }
    FSpills.resize(FTitles.size(), -1);
    for (std::size_t i = std::size_t(first); i < FTitles.size(); ++i) {
        const int top = textRect.top() + int(i) * lh;
        if (top > textRect.bottom() || top > wanted.bottom() + lh)
            break;
        if (top + lh > wanted.top() && top <= wanted.bottom()) {
            const QImage* image = lineImage(i, textRect, lh);
            if (!image)
                return false;
            copies.emplace_back(top, *image);
        }
        if (FSpills[i] != 0)
            return false;
    }
    return true;
}

// The rows `rows` of the client area into `out` (of their size, at the
// window's ratio), byte for byte what paintFromLineImages would paint over
// the background; false when it would not paint them.
bool TZtTitle::copyFromLineImages(const QRect& rows, QImage& out)
{
    const int lh = FLineHeight;
    const int ratio = qRound(out.devicePixelRatio());
    if (lh <= 0 || hooked() || out.depth() != 32 || FOffset < height() - contentsRect().height() + 2)
        return false;
    const QRect textRect = textRectAt(FOffset);
    const QRect wanted = rows & textRect;
    if (wanted.height() > lh)
        return false;
    std::vector<std::pair<int, QImage>> copies;
    if (!wanted.isEmpty() && !lineCopies(ratio, textRect, wanted, firstLine(textRect, wanted, lh), lh, copies))
        return false;
    out.fill(ResolveColor(FColor));
    for (const auto& [top, image] : copies) {
        if (image.format() != out.format())
            return false;
        const QRect clip = QRect(textRect.left(), top, textRect.width(), lh) & wanted;
        const std::size_t bytes = std::size_t(clip.width() * ratio) * 4;
        for (int y = clip.top() * ratio; y < (clip.bottom() + 1) * ratio; ++y) {
            std::memcpy(out.scanLine(y - rows.top() * ratio) + (clip.left() - rows.left()) * ratio * 4,
                        image.constScanLine(y - (top - lh) * ratio) + clip.left() * ratio * 4, bytes);
        }
    }
    return true;
}

const QImage* TZtTitle::lineImage(std::size_t index, const QRect& textRect, int lh)
{
    for (const LineImage& line : FLineImages) {
        if (line.index == index)
            return &line.image;
    }
    const QColor background = ResolveColor(FColor);
    QImage image = controls::BlankWindowImage(*this, QSize(contentsRect().width(), 3 * lh), FLineLook.ratio);
    if (image.isNull())
        return nullptr;
    image.fill(background);
    {
        QPainter q(&image);
        q.setBackgroundMode(Qt::OpaqueMode);
        q.setBackground(background);
        q.setFont(font());
        q.setPen(ResolveColor(FFontColor));
        q.setClipRect(QRect(textRect.left(), 0, textRect.width(), 3 * lh));
        q.drawText(QRect(textRect.left(), lh, textRect.width(), lh), textFlags(), platform::FromCp1251(FTitles[index]));
    }
    // Any ink in the margins above or below: the line spills into its neighbours.
    // A margin row without ink is byte for byte a row of plain background.
    QImage plain(image.width(), 1, image.format());
    plain.fill(background);
    const std::size_t rowBytes = (std::size_t(image.width()) * std::size_t(image.depth()) + 7) / 8;
    const int band = image.height() / 3;
    bool spills = false;
    for (int y = 0; y < image.height() && !spills; ++y) {
        if (y == band)
            y = 2 * band;
        spills = std::memcmp(image.constScanLine(y), plain.constScanLine(0), rowBytes) != 0;
    }
    FSpills[index] = spills ? 1 : 0;
    if (FLineImages.size() >= 2)
        FLineImages.erase(FLineImages.begin());
    FLineImages.push_back({index, std::move(image)});
    return &FLineImages.back().image;
}

// The rows `rect` of the client area (client coordinates), as a frame shows them.
QImage TZtTitle::renderClient(const QRect& rect)
{
    QImage image = controls::BlankWindowImage(*this, rect.size(), devicePixelRatioF());
    renderClient(rect, image);
    return image;
}

void TZtTitle::renderClient(const QRect& rect, QImage& image)
{
    if (image.isNull())
        return;
    QPainter p(&image);
    p.translate(-rect.topLeft());
    Paint(p, QRegion(rect));
}
