// The floor the game's start-up is measured against: an empty Qt main window
// with one menu, the size of the game's window, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Игра"))->addAction(QStringLiteral("Выход"), &app,
                                                                 &QApplication::quit);
    // The game's client area is 486 x 387 below its menu bar.
    window.setFixedSize(486, window.menuBar()->sizeHint().height() + 387);
    window.show();
    return QApplication::exec();
}
