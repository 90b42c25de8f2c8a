#include "TestHome.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

TestHome::TestHome()
{
    setenv("XDG_CONFIG_HOME", (FHome.path() + QStringLiteral("/config")).toUtf8().constData(), 1);
    setenv("XDG_DATA_HOME", (FHome.path() + QStringLiteral("/data")).toUtf8().constData(), 1);
    // Qt wants a runtime folder that only its user may enter; a test run has none
    // of the desktop session's.
    const QString runtime = FHome.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime).constData(), 1);
}
