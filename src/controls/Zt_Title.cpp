#include "controls/Zt_Title.h"

#include "controls/Fonts.h"
#include "platform/Cp1251.h"
#include "platform/QtColor.h"

#include <QBackingStore>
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
}

void TZtTitle::SetTitles(const std::vector<std::string>& lines)
{
    FTitles = lines;
    Invalidate();
}

void TZtTitle::SetInterval(int value)
{
    FInterval = value;
    // A Qt timer with interval 0 would fire continuously; here 0 means stopped.
    if (value > 0)
        FTimer->start(value);
    else
        FTimer->stop();
    emit IntervalChanged(value);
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
    // Hidden, it is painted in full when it shows again.
    if (isVisible()) {
        if (!canMovePixels())
            Invalidate();
        else if (!textOutOfSight(FOffset - FStep) || !textOutOfSight(FOffset))
            scroll(0, -FStep, textClip().translated(contentsRect().topLeft()));
    }
    emit Ticked();
}

void TZtTitle::Invalidate()
{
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
    const int ch = contentsRect().height();
    const int h = height();
    const int w = width();
    p.setFont(font());
    const int lh = p.fontMetrics().height();
    FLineHeight = lh;
    const qint64 textHeight = qint64(lh) * qint64(FTitles.size());
    if (textHeight + h < FOffset)
        FOffset = 0;

    // Lines are drawn from H - offset down, clipped to the text rectangle.
    const QRect textRect(QPoint(2, h - FOffset), QPoint(w - 3 - 1, ch - 1 - 1));
    const QRect wanted = region.boundingRect() & textRect;
    if (wanted.isEmpty() || lh <= 0)
        return;
    // The lines whose top lies in the rectangle or less than a line above it,
    // and of those only the ones near the rows being painted: a glyph stays
    // within a line's height of its own line.
    const int lowest = std::max(-lh + 1, wanted.top() - 2 * lh);
    const int first = lowest <= textRect.top() ? 0 : (lowest - textRect.top() + lh - 1) / lh;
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

// Paints the rows `wanted` from images of the lines, when every line that
// could reach them is known not to spill; false (nothing painted) otherwise.
bool TZtTitle::paintFromLineImages(QPainter& p, const QRect& textRect, const QRect& wanted, int first, int lh)
{
    const qreal ratio = p.device()->devicePixelRatioF();
    const LineLook look{lh, ratio, contentsRect().width(), QRect(textRect.left(), 0, textRect.width(), 1),
                        font(), FColor, FFontColor, FAlignment};
    if (!(look == FLineLook)) {
        FLineLook = look;
        FLineImages.clear();
        FSpills.clear();
    }
    FSpills.resize(FTitles.size(), -1);
    std::vector<std::pair<int, QImage>> copies;  // line top, image (shared, not copied)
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
    for (const auto& [top, image] : copies) {
        p.save();
        p.setClipRect(QRect(textRect.left(), top, textRect.width(), lh) & wanted, Qt::IntersectClip);
        p.drawImage(QPoint(0, top - lh), image);
        p.restore();
    }
    return true;
}

const QImage* TZtTitle::lineImage(std::size_t index, const QRect& textRect, int lh)
{
    for (const LineImage& line : FLineImages) {
        if (line.index == index)
            return &line.image;
    }
    // The same kind of picture as the window's, so that the text comes out the same.
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    if (QBackingStore* store = backingStore()) {
        QPaintDevice* device = store->paintDevice();
        if (device && device->devType() == QInternal::Image)
            format = static_cast<QImage*>(device)->format();
    }
    const qreal ratio = FLineLook.ratio;
    const QColor background = ResolveColor(FColor);
    const int width = contentsRect().width();
    QImage image(QSize(width, 3 * lh) * ratio, format);
    if (image.isNull())
        return nullptr;
    image.setDevicePixelRatio(ratio);
    image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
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
