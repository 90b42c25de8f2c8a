#include "Application.h"
#include "Cp1251.h"

#include <QMainWindow>

int main(int argc, char* argv[])
{
    platform::Application app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Тарквиль"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Игра \"Тарквиль\""));
    window.show();
    return QApplication::exec();
}
