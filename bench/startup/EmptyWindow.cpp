// The floor the game's start-up is measured against: an empty Qt main window
// with one menu, the size of the game's window, and nothing else.
//
// With --scrolling, the floor of the idle screen instead: the same window with
// a panel the size of the game's titles that moves its pixels up one row every
// 50 ms (QWidget::scroll) and paints the row coming in.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

#include <cstring>

namespace {

class ScrollingPanel : public QWidget {
public:
    explicit ScrollingPanel(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            ++FTicks;
            scroll(0, -1, rect());
        });
        FTimer.start(50);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), (FTicks / 20) % 2 ? Qt::black : QColor(0, 96, 0));
    }

private:
    QTimer FTimer;
    int FTicks = 0;
};

}  // namespace

int main(int argc, char* argv[])
{
    const bool scrolling = argc > 1 && std::strcmp(argv[1], "--scrolling") == 0;
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Игра"))->addAction(QStringLiteral("Выход"), &app,
                                                                 &QApplication::quit);
    if (scrolling) {
        auto* client = new QWidget(&window);
        (new ScrollingPanel(client))->setGeometry(0, 84, 486, 282);
        window.setCentralWidget(client);
    }
    // The game's client area is 486 x 387 below its menu bar.
    window.setFixedSize(486, window.menuBar()->sizeHint().height() + 387);
    window.show();
    return QApplication::exec();
}
