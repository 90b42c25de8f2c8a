#include "Paths.h"

#include "Cp1251.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace platform {
namespace {

std::string& programDirOverride()
{
    static std::string dir;
    return dir;
}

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

}  // namespace

std::string ProgramDir()
{
    if (!programDirOverride().empty())
        return programDirOverride();
    QString dir;
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    else
        dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    return fromNative(dir);
}

void SetProgramDirForTesting(const std::string& dir)
{
    programDirOverride() = dir.empty() ? std::string() : withSlash(dir);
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

std::string NativePath(const std::string& path)
{
    QString text = FromCp1251(path);
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QByteArray bytes = QFile::encodeName(text);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace platform
