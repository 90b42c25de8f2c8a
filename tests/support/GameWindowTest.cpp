#include "GameWindowTest.h"

#include "banner/BannerGet.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

void GameWindowTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    QFile::remove(platform::FromCp1251(platform::ConfigDir() + "registry.reg"));
    platform::SetProgramDirForTesting(platform::ToCp1251(dir.path()) + "/");
    useLibrary(builtLibrary());
    writeFile("brinmor.txt", "Тарквиль\r\nигра в слова\r\n"_cp);
}

void GameWindowTest::TearDown()
{
    form.reset();
    platform::SetProgramDirForTesting(std::string());
}

TForm1& GameWindowTest::open()
{
    form = std::make_unique<TForm1>();
    if (auto* banner = form->findChild<TztBanner*>(QStringLiteral("ztBanner1")))
        banner->SetFetcher(&banners);
    else
        ADD_FAILURE() << "the window has no banner";
    return *form;
}

void GameWindowTest::writeFile(const std::string& name, const std::string& bytes)
{
    const QString path = dir.filePath(QString::fromStdString(name));
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
    ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size())) << name;
}

void GameWindowTest::useLibrary(const QString& source, qint64 keep)
{
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << source.toStdString();
    const QByteArray bytes = keep < 0 ? in.readAll() : in.read(keep);
    writeFile("brinmor.dll", bytes.toStdString());
}

QString GameWindowTest::builtLibrary()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/brinmor.dll");
}
