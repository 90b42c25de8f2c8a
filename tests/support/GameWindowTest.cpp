/*
 * Prepares a program folder for window tests and opens the main window over it. Set-up points the
 * data location at the folder, then adds the picture library and the titles file; opening builds
 * the real settings and data services there, combines them with the fake ones and gives the banner
 * its fake fetcher.
 */
#include "GameWindowTest.h"

#include "banner/BannerGet.h"
#include "platform/Cp1251.h"

#include <QCoreApplication>
#include <QFile>

void GameWindowTest::SetUp()
{
    ProgramFolderTest::SetUp();
    // A fatal assertion in the base set-up only returns from that function, so it has to be
    // checked before the folder is used.
    if (HasFatalFailure())
        return;
    location = {platform::ToCp1251(dir.path()) + "/", true};
    useLibrary(builtLibrary());
    writeFile("brinmor.txt", "Тарквиль\r\nигра в слова\r\n"_cp);
}

void GameWindowTest::TearDown()
{
    form.reset();
}

TForm1& GameWindowTest::open()
{
    // The old window goes first, because it was built over the services replaced on the next line.
    form.reset();
    real = std::make_unique<ProgramServices>(location);
    const WindowServices services{{real->settings, real->data, real->best, fakes.sound, fakes.clock, real->ownWords},
                                  fakes.dialogs, fakes.shell};
    form = std::make_unique<TForm1>(services);
    if (auto* banner = form->findChild<TztBanner*>(QStringLiteral("ztBanner1")))
        banner->SetFetcher(&banners);
    else
        ADD_FAILURE() << "the window has no banner";
    return *form;
}

void GameWindowTest::useLibrary(const QString& source, qint64 keep)
{
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << source.toStdString();
    // A keep of 0 gives an empty library; only a negative one copies the whole file.
    const QByteArray bytes = keep < 0 ? in.readAll() : in.read(keep);
    writeFile("brinmor.dll", bytes.toStdString());
}

QString GameWindowTest::builtLibrary()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/brinmor.dll");
}
