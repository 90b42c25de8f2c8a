// Shared main for the engine's tests: an application without a window system
// and private settings and data folders. The engine shows nothing itself, so
// these programs link no widgets.
#include "TestHome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const TestHome home;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
