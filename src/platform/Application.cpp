#include "Application.h"

#include "Cp1251.h"
#include "Services.h"

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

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
