#include "bestplayers/master.h"
#include "game/Game.h"
#include "game/ProgramServices.h"
#include "platform/Application.h"
#include "platform/Cp1251.h"
#include "platform/FirstFrame.h"
#include "platform/Services.h"
#include "platform/TerminationSignals.h"
#include "platform/WindowSystem.h"
#include "support/Zt_tools.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Read as PNG by name: left to guess the format, Qt would load every image
// plugin it has. (A name filter would compile a regular expression; the
// start-up has no other use for one.) Sizes up to 128 pixels: a window manager
// shows small ones, and a desktop wanting more takes the installed entry's icon.
QIcon programIcon()
{
    QIcon icon;
    const QDir icons(platform::FromCp1251(ExeDir() + "icons"));
    for (const QString& file : icons.entryList(QDir::Files)) {
        if (!file.startsWith(QLatin1String("brinmor-")) || !file.endsWith(QLatin1String(".png")))
            continue;
        QImageReader reader(icons.filePath(file), "png");
        if (reader.size().width() > 128)
            continue;
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// The file of "--words FILE" (or "--words=FILE"), as the file system names it;
// nullopt without the option. Other arguments are left alone, as they always were.
std::optional<std::string> wordsFile(int argc, char* argv[])
{
    constexpr std::string_view option = "--words";
    constexpr std::string_view withValue = "--words=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(withValue))
            return std::string(arg.substr(withValue.size()));
        if (arg == option) {
            if (i + 1 < argc)
                return std::string(argv[i + 1]);
            std::fprintf(stderr, "brinmor: --words needs a file: brinmor --words FILE\n");
            std::exit(2);
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Before anything a signal could cut short: from here on SIGTERM, SIGINT and
    // SIGHUP only ask for a close, up to the end of the process.
    platform::CatchTerminationSignals();
    // Before any window system is looked for: a wrong command line needs none.
    const std::optional<std::string> words = wordsFile(argc, argv);
    platform::ChooseWindowSystem();
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Тарквиль"));
    // Lets the desktop match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.zemtak.brinmor"));

    // A request while starting ends the start: at once while nothing is shown,
    // and through the box that start-up shows, if any.
    platform::TerminationSignals stopRequests;
    const QMetaObject::Connection whileStarting = QObject::connect(
        &stopRequests, &platform::TerminationSignals::Received, &app, [] { QCoreApplication::exit(0); });
    if (platform::CloseRequested())
        return 0;

    ProgramServices services;
    TForm1 form(services.Services());
    std::unique_ptr<TBestUser> BestUser;  // never shown: every showing of a table makes its own

    if (form.TerminateRequested() || platform::CloseRequested())
        return 0;
    QObject::disconnect(whileStarting);
    QObject::connect(&stopRequests, &platform::TerminationSignals::Received, &form, &TForm1::CloseOnSignal);
    if (const QScreen* screen = form.screen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    form.show();
    form.activateWindow();
    // Nothing the first sight of the window needs: the icon (pictures to decode
    // and hand to the window manager) and the hidden best-players window.
    platform::AfterFirstFrame(&form, [&form, &BestUser] {
        QApplication::setWindowIcon(programIcon());
        BestUser = std::make_unique<TBestUser>(&form);
    });
    // The report of the list comes over the window, once the window is up.
    if (words)
        platform::AfterFirstFrame(&form, [&form, file = *words] { form.ImportWords(file); });
    services.PrepareSoundOnFirstInput();
    return QApplication::exec();
}
