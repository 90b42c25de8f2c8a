// Shared main for every test executable: a Qt application on the offscreen
// platform and private settings and Windows-directory folders, so that no test
// touches the user's files.
#include "Application.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // No test plays to a real sound card; SDL plays in real time on its dummy driver.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8().constData(), 1);
    platform::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
