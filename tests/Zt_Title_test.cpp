#include "Zt_Title.h"

#include <gtest/gtest.h>

TEST(ZtTitle, ConstructorDefaults)
{
    TZtTitle t;
    EXPECT_EQ(t.width(), 50);
    EXPECT_EQ(t.height(), 50);
    EXPECT_EQ(t.Interval(), 50);
    EXPECT_EQ(t.Step(), 1);
    EXPECT_EQ(t.Alignment(), taCenter);
    EXPECT_EQ(t.BorderStyle(), bsSingle);
    EXPECT_EQ(t.Color(), clBlack);
    EXPECT_EQ(t.FontColor(), clLime);
    EXPECT_EQ(t.Offset(), 0);
    EXPECT_TRUE(t.Titles().empty());
}
