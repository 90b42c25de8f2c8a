#include "platform/Paths.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1251.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <cstdlib>
#include <optional>

// Set by the build from the install folders: the data folder as seen from the
// executable's folder.
#ifndef BRINMOR_INSTALLED_DATA_FROM_BINDIR
#define BRINMOR_INSTALLED_DATA_FROM_BINDIR "../share/games/brinmor"
#endif

namespace platform {
namespace {

std::string withSlash(std::string dir)
{
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

// An XDG base directory: the variable when it holds an absolute path, else the
// fallback below the home directory.
QString xdgDir(const char* variable, const char* fallback)
{
    const QString value = QFile::decodeName(qgetenv(variable));
    if (value.startsWith(QLatin1Char('/')))
        return value;
    return QDir::homePath() + QLatin1Char('/') + QLatin1String(fallback);
}

std::string fromNative(const QString& path)
{
    return withSlash(ToCp1251(path));
}

QString toQt(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(NativePath(path)));
}

std::string executableDir()
{
    if (QCoreApplication::instance())
        return fromNative(QCoreApplication::applicationDirPath());
    return fromNative(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2));
}

bool writable(const std::string& dir)
{
    return ::access(NativePath(dir).c_str(), W_OK) == 0;
}

}  // namespace

// A folder holds the game's files when it has the picture library or the
// dictionaries; either alone is enough, so that a copy missing one of them
// still gets the game's own message about it.
DataLocation LocateData(const std::string& exeDir)
{
    const QDir beside(toQt(exeDir));
    if (beside.exists(QStringLiteral("brinmor.dll")) || beside.exists(QStringLiteral("DIC")))
        return {withSlash(exeDir), true};
    const QString installed = QDir::cleanPath(beside.absolutePath() + QLatin1Char('/')
                                              + QLatin1String(BRINMOR_INSTALLED_DATA_FROM_BINDIR));
    return {fromNative(installed), false};
}

const DataLocation& ProgramData()
{
    static const DataLocation real = LocateData(executableDir());
    return real;
}

std::string ProgramDir()
{
    return ProgramData().dir;
}

std::string ConfigDir()
{
    return fromNative(xdgDir("XDG_CONFIG_HOME", ".config") + QStringLiteral("/Zemtak"));
}

std::string WindowsDir()
{
    const QString dir = xdgDir("XDG_DATA_HOME", ".local/share") + QStringLiteral("/Zemtak");
    QDir().mkpath(dir);
    return fromNative(dir);
}

std::string PlayerDataDir()
{
    return fromNative(xdgDir("XDG_DATA_HOME", ".local/share") + QStringLiteral("/Zemtak/Brinmor"));
}

std::string WritableDir(const DataLocation& data)
{
    if (data.besideExecutable && writable(data.dir))
        return data.dir;
    const std::string dir = PlayerDataDir();
    QDir().mkpath(toQt(dir));
    return dir;
}

std::string KeptFile(const DataLocation& data, const std::string& name)
{
    const std::string kept = WritableDir(data) + name;
    const std::string beside = data.dir + name;
    if (kept == beside || QFileInfo::exists(toQt(kept)))
        return kept;
    if (const auto old = ReadWholeFile(NativePath(beside))) {
        // Under the folder lock, so a second copy of the game carrying the same
        // file over at the same moment changes nothing.
        UpdateFile(NativePath(kept), [&](const std::optional<std::string>& current) {
            return current ? std::nullopt : old;
        });
    }
    return kept;
}

std::string NativePath(const std::string& path)
{
    QString text = FromCp1251(path);
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QByteArray bytes = QFile::encodeName(text);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace platform
