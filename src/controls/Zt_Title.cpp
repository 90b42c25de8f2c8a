#include "Zt_Title.h"

#include "Cp1251.h"
#include "Fonts.h"

#include <QMetaMethod>
#include <QPainter>
#include <QTimer>

#include <algorithm>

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
    Invalidate();
}

void TZtTitle::Invalidate()
{
    update(contentsRect());
}

void TZtTitle::paintEvent(QPaintEvent*)
{
    Paint();
    QPainter p(this);
    const QRect client = contentsRect();
    p.drawImage(client.topLeft(), FBitmap, QRect(0, 0, client.width(), client.height()));
    drawFrame(&p);
}

void TZtTitle::Paint()
{
    const QRect client = contentsRect();
    const int cw = client.width();
    const int ch = client.height();
    const int h = height();
    const int w = width();
    if (FBitmap.size() != QSize(cw + 1, ch + 1))
        FBitmap = QImage(cw + 1, ch + 1, QImage::Format_RGB32);
    const QColor background = ResolveColor(FColor);

    QPainter p(&FBitmap);
    p.fillRect(QRect(0, 0, cw, ch), background);

    const bool before = isSignalConnected(QMetaMethod::fromSignal(&TZtTitle::PaintBefore));
    if (before) {
        FCanvas = &p;
        emit PaintBefore(this);
        FCanvas = nullptr;
        p.setBackgroundMode(Qt::TransparentMode);
    } else {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(background);
    }

    p.setFont(font());
    const QFontMetrics fm = p.fontMetrics();
    const int lh = fm.height();
    const qint64 textHeight = qint64(lh) * qint64(FTitles.size());
    if (textHeight + h < FOffset)
        FOffset = 0;

    // Lines are drawn from H - offset down, clipped to the text rectangle.
    const QRect textRect(QPoint(2, h - FOffset), QPoint(w - 3 - 1, ch - 1 - 1));
    if (textRect.width() > 0 && textRect.height() > 0) {
        p.setClipRect(textRect);
        p.setPen(ResolveColor(FFontColor));
        int flags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs;
        flags |= FAlignment == taLeftJustify ? Qt::AlignLeft
               : FAlignment == taRightJustify ? Qt::AlignRight : Qt::AlignHCenter;
        // Only lines that reach into the rectangle can show.
        const int first = lh > 0 ? std::max(0, (textRect.top() < 0 ? -textRect.top() : 0) / lh) : 0;
        for (std::size_t i = std::size_t(first); i < FTitles.size(); ++i) {
            const int top = textRect.top() + int(i) * lh;
            if (top > textRect.bottom())
                break;
            const QRect lineRect(textRect.left(), top, textRect.width(), lh);
            p.drawText(lineRect, flags, platform::FromCp1251(FTitles[i]));
        }
        p.setClipping(false);
    }
    p.setBackgroundMode(Qt::TransparentMode);

    if (isSignalConnected(QMetaMethod::fromSignal(&TZtTitle::PaintAfter))) {
        FCanvas = &p;
        emit PaintAfter(this);
        FCanvas = nullptr;
    }
}
