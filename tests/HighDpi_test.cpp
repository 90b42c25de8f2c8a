// The custom-painted surfaces on a scaled screen. The whole executable runs at
// one device pixel ratio: 2 unless QT_SCALE_FACTOR says otherwise (ctest also
// runs it at 1.5).
#include "banner/ubannerfrm.h"
#include "controls/Fonts.h"
#include "controls/GradBtn.h"
#include "controls/GradFill.h"
#include "platform/Cp1251.h"
#include "platform/QtColor.h"
#include "platform/TColor.h"
#include "support/Zt_toolsDesktop.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QtMath>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs before the shared main makes the application.
const bool kScaleChosen = [] { return setenv("QT_SCALE_FACTOR", "2", 0) == 0; }();

qreal Ratio()
{
    return qApp->devicePixelRatio();
}

int Device(int logical)
{
    return qCeil(logical * Ratio());
}

QImage Grab(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// True when the image could be a nearest-neighbour enlargement of one at a
// ratio of 1: every aligned block of ratio x ratio pixels is of one colour.
// Only whole ratios can say so.
bool LooksUpscaled(const QImage& img)
{
    const int r = qRound(Ratio());
    for (int y = 0; y + r <= img.height(); y += r)
        for (int x = 0; x + r <= img.width(); x += r)
            for (int dy = 0; dy < r; ++dy)
                for (int dx = 0; dx < r; ++dx)
                    if (img.pixel(x + dx, y + dy) != img.pixel(x, y))
                        return false;
    return true;
}

bool WholeRatio()
{
    return Ratio() == qRound(Ratio());
}

QRect InkBox(const QImage& img, QRgb ink)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (ink & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

void FlatLook(TGradBtn& b, const char* caption)
{
    b.SetCaption(platform::ToCp1251(QString::fromUtf8(caption)));
    b.SetBtnFrameSize(0);
    b.SetTextStyle(tsNormal);
    b.SetShowFocus(false);
    b.SetFontColor(RGBColor(0, 250, 0));
    b.setFont(controls::PixelFont("MS Sans Serif", 13, true));
}

class HighDpi : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(Ratio(), 1.0) << "the scale factor did not take"; }
};

}  // namespace

TEST_F(HighDpi, GradientIsComputedOnTheDevicePixels)
{
    for (const QSize size : {QSize(25, 25), QSize(75, 25), QSize(275, 26)}) {
        for (const TGradientStyle style :
             {gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter}) {
            TGradBtn b;
            FlatLook(b, "");
            b.resize(size);
            b.SetGradientStyle(style);
            b.SetBeginColor(clBlack);
            b.SetEndColor(RGBColor(0, 250, 250));
            const QImage face = Grab(b);

            const QSize device(Device(size.width()), Device(size.height()));
            EXPECT_EQ(b.Bitmap().size(), device);
            EXPECT_EQ(b.Bitmap().devicePixelRatio(), Ratio());
            QImage expected(device, QImage::Format_RGB32);
            gradfill::Fill(expected, style, clBlack, RGBColor(0, 250, 250));
            // The grab rounds where the bitmap rounds up; compare what both hold.
            const QRect shared = face.rect() & expected.rect();
            EXPECT_EQ(face.copy(shared), expected.copy(shared)) << "style " << style << " " << size.width();
            if (WholeRatio()) {
                EXPECT_FALSE(LooksUpscaled(face)) << "style " << style << " " << size.width();
            }
        }
    }
}

TEST_F(HighDpi, CaptionIsDrawnAtTheDeviceFontSize)
{
    const char* const captions[] = {"Ж", "Знаю слово!"};
    for (const char* caption : captions) {
        TGradBtn b;
        FlatLook(b, caption);
        b.resize(275, 26);
        b.SetBeginColor(clBlack);
        b.SetEndColor(clBlack);
        const QImage face = Grab(b);
        const QRect ink = InkBox(face, qRgb(0, 250, 0));
        ASSERT_FALSE(ink.isEmpty()) << caption;

        // The same caption at a ratio of 1, drawn the way the button draws it.
        QImage plain(275, 26, QImage::Format_RGB32);
        plain.fill(Qt::black);
        {
            QPainter p(&plain);
            QFont f = b.font();
            f.setStyleStrategy(QFont::NoAntialias);
            p.setFont(f);
            p.setPen(QColor(0, 250, 0));
            p.drawText(plain.rect(), Qt::AlignCenter, QString::fromUtf8(caption));
        }
        const QRect small = InkBox(plain, qRgb(0, 250, 0));
        // The device font's size is rounded to whole pixels, and glyphs hint apart.
        EXPECT_NEAR(ink.height(), small.height() * Ratio(), 2.5) << caption;
        EXPECT_NEAR(ink.width(), small.width() * Ratio(), 2.5 + small.width() * Ratio() * 0.05) << caption;
        EXPECT_NEAR(ink.center().x(), face.width() / 2.0, 2.5 * Ratio()) << caption;
        if (WholeRatio()) {
            EXPECT_FALSE(LooksUpscaled(face.copy(ink))) << caption;
        }
    }
}

TEST_F(HighDpi, FrameCaptionAndFocusOffsetsScaleWithTheScreen)
{
    QWidget top;
    top.resize(200, 100);
    auto* b = new TGradBtn(&top);
    b->setGeometry(10, 10, 75, 25);
    b->SetBeginColor(RGBColor(100, 100, 100));
    b->SetEndColor(RGBColor(100, 100, 100));
    b->SetBtnHiliteClr(clWhite);
    b->SetBtnShadowClr(clBlack);
    b->SetCaption("");
    b->SetBtnFrameSize(1);
    const int ring = qRound(Ratio());
    QImage face = Grab(*b);
    const int mid = face.height() / 2;
    EXPECT_EQ(face.pixel(ring - 1, mid), qRgb(255, 255, 255));
    EXPECT_EQ(face.pixel(ring, mid), qRgb(100, 100, 100));
    EXPECT_EQ(face.pixel(b->Bitmap().width() - ring, mid), qRgb(0, 0, 0));

    // The raised caption's highlight layer and the press move by a logical pixel.
    b->SetBtnFrameSize(0);
    b->SetCaption("Ок"_cp);
    b->SetTextStyle(tsRaised);
    b->SetFontColor(RGBColor(0, 250, 0));
    b->SetTxtHiliteClr(RGBColor(250, 250, 0));
    face = Grab(*b);
    const QRect main = InkBox(face, qRgb(0, 250, 0));
    ASSERT_FALSE(main.isEmpty());
    EXPECT_EQ(InkBox(face, qRgb(250, 250, 0)).topLeft(), main.topLeft() - QPoint(ring, ring));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &press);
    EXPECT_EQ(InkBox(Grab(*b), qRgb(0, 250, 0)), main.translated(ring, ring));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-5, -5), b->mapToGlobal(QPointF(-5, -5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &release);
    b->SetCaption("");

    // The focus outline: a logical pixel thick, two logical pixels in.
    top.show();
    QApplication::setActiveWindow(&top);
    b->SetBtnFrameSize(0);
    b->setFocus();
    face = Grab(*b);
    const QRgb inverted = qRgb(155, 155, 155);
    const int in = qRound(2 * Ratio());
    EXPECT_EQ(face.pixel(in, in), inverted);
    EXPECT_EQ(face.pixel(in + ring - 1, in + ring - 1), inverted);
    EXPECT_EQ(face.pixel(in + ring, in + ring), qRgb(100, 100, 100));
    EXPECT_EQ(face.pixel(in - 1, in), qRgb(100, 100, 100));
}

TEST_F(HighDpi, BannerStripEdgesCoverWholeDevicePixels)
{
    TLqBannerFrm frm;
    frm.resize(98, 60);
    const QImage strip = Grab(*frm.Dragger);
    EXPECT_EQ(strip.size(), QSize(Device(10), Device(174)));
    // The middle device pixel of each logical column of the strip.
    const auto column = [&](int logical) {
        return strip.pixel(qFloor((logical + 0.5) * Ratio()), strip.height() / 2);
    };
    EXPECT_EQ(column(0), ResolveColor(clBtnFace).rgb());
    EXPECT_EQ(column(1), ResolveColor(clBtnHighlight).rgb());
    EXPECT_EQ(column(5), ResolveColor(clBtnFace).rgb());
    EXPECT_EQ(column(8), ResolveColor(clBtnShadow).rgb());
    EXPECT_EQ(column(9), QColor(Qt::black).rgb());
    // The highlight is a logical pixel wide (the old one-device-pixel line left
    // a face-coloured gap beside it); edges round to the nearest device pixel.
    for (int x = qRound(Ratio()); x < qRound(2 * Ratio()); ++x)
        EXPECT_EQ(strip.pixel(x, strip.height() / 2), ResolveColor(clBtnHighlight).rgb()) << x;
}

TEST_F(HighDpi, MessageWindowTextIsSharp)
{
    ShowMsgWindow("", "Игра окончена, Вы выиграли!"_cp, clRed, clWhite);
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("EFD_Msg"))
            window = w;
    ASSERT_NE(window, nullptr);
    const QImage shot = Grab(*window);
    EXPECT_EQ(shot.size(), QSize(Device(window->width()), Device(window->height())));
    // Right of the icon: the text, which starts 55 pixels in.
    const int left = qFloor(50 * Ratio());
    const QImage textArea = shot.copy(left, 0, shot.width() - left, shot.height());
    const QRect text = InkBox(textArea, qRgb(255, 255, 255));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_NEAR(text.left() + left, 55 * Ratio(), 2 * Ratio());
    if (WholeRatio()) {
        EXPECT_FALSE(LooksUpscaled(textArea.copy(text)));
    }
    CloseMsgWindow();
}
