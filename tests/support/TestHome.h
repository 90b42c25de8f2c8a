#pragma once

#include <QTemporaryDir>

// Private settings, data and runtime folders for a test program, named in the
// environment before anything reads it, so that no test touches the player's
// files. They go when the object does.
class TestHome {
public:
    TestHome();

private:
    QTemporaryDir FHome;
};
