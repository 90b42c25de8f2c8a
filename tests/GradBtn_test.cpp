#include "GradBtn.h"
#include "GradFill.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QImage Face(TGradBtn& b)
{
    return b.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb Grey(int v)
{
    return qRgb(v, v, v);
}

}  // namespace

TEST(GradFill, HorizontalOn75PixelsStartsAtStep3)
{
    QImage img(75, 25, QImage::Format_RGB32);
    gradfill::Fill(img, gsHorizontal, clBlack, clWhite);
    EXPECT_EQ(img.pixel(0, 10), Grey(3));
    EXPECT_EQ(img.pixel(1, 10), Grey(6));
    EXPECT_EQ(img.pixel(74, 10), Grey(255));
}

TEST(GradBtn, ConstructorDefaults)
{
    TGradBtn b;
    EXPECT_EQ(b.width(), 75);
    EXPECT_EQ(b.height(), 25);
    EXPECT_EQ(b.DisabledColor(), clGrayText);
    EXPECT_EQ(b.BeginColor(), clNavy);
    EXPECT_EQ(b.EndColor(), clAqua);
    EXPECT_EQ(b.GradientStyle(), gsVertCenter);
    EXPECT_EQ(b.TextStyle(), tsRaised);
    EXPECT_EQ(b.BtnFrameSize(), 1);
    EXPECT_TRUE(b.IsUp());
    const QImage img = Face(b);
    EXPECT_EQ(img.size(), QSize(75, 25));
}
