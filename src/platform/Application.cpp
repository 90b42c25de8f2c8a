#include "platform/Application.h"

#include "platform/BlockingWait.h"
#include "platform/Cp1251.h"
#include "platform/ReaderBridge.h"
#include "platform/Services.h"
#include "platform/WindowSystem.h"

#include <QLibraryInfo>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    WindowSystemChosen();  // Qt has found its window system by now
    // The whole game speaks Russian whatever the desktop's language; without
    // Debian's Qt translations the standard texts simply stay English.
    if (FQtTexts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&FQtTexts);
    // A screen reader is answered while the game blocks in a sound or a pause.
    AnswerReaderThrough(&ReaderBridge);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(std::runtime_error("Unknown error"));
    }
    return false;
}

void Application::ShowException(const std::exception& e)
{
    Dialogs().messageBox(e.what(), "Ошибка"_cp, MsgIcon::Error);
}

}  // namespace platform
