#pragma once

#include "game/Game.h"
#include "game/ProgramServices.h"
#include "platform/Paths.h"
#include "FakeBannerFetcher.h"
#include "Fakes.h"
#include "ProgramFolderTest.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The main window over a program folder of its own: fresh settings, the fake
// services, the build's picture library and a titles file of two lines, and a
// banner that fetches nothing unless the test answers. A test adds the
// dictionaries and question files it needs, then opens the window.
class GameWindowTest : public ProgramFolderTest {
protected:
    FakeServices fakes;
    FakeBannerFetcher banners;
    // Where the window finds its data: the test's folder, as a build folder.
    platform::DataLocation location;
    std::unique_ptr<ProgramServices> real;  // settings, data folder and tables, as the program has them
    std::unique_ptr<TForm1> form;

    void SetUp() override;
    void TearDown() override;

    // A new window over the folder as it is now.
    TForm1& open();
    // The picture library copied from source, cut after keep bytes when keep >= 0.
    void useLibrary(const QString& source, qint64 keep = -1);
    // The picture library the build delivers.
    static QString builtLibrary();

    // A control of the window, found by its object name.
    template <typename T>
    T* control(const char* name) const
    {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};
