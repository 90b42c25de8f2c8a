#include "banner/ubannerfrm.h"

#include "controls/RxGIFAnimator.h"
#include "platform/Cp1251.h"
#include "platform/QtColor.h"
#include "platform/TColor.h"
#include "platform/Text.h"
#include "support/Zt_Ini.h"
#include "support/Zt_toolsDesktop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

const std::string kPositionFile = "temp.ini";
constexpr int kStripWidth = 10;

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(0, 0);
}

// The paint box at the left edge: a narrow raised button over the window's height.
class TDragger : public QWidget {
public:
    explicit TDragger(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Presses go to the window, which decides about dragging.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override { DraggerPaint(); }

private:
    void DraggerPaint()
    {
        QPainter painter(this);
        const QRect r(0, 0, width(), height());
        painter.fillRect(r, ResolveColor(clBtnFace));
        // A raised edge: light outer and white inner line at the top and left,
        // dark outer and grey inner line at the bottom and right. Lines are
        // one-pixel rectangles, so at any scale each covers whole device pixels
        // and the two rings meet without a gap.
        const auto frame = [&](const QRect& box, const QColor& light, const QColor& dark) {
            painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), light);
            painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), light);
            painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), dark);
            painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), dark);
        };
        frame(r, ResolveColor(clBtnFace), QColor(Qt::black));
        frame(r.adjusted(1, 1, -1, -1), ResolveColor(clBtnHighlight), ResolveColor(clBtnShadow));
    }
};

}  // namespace

TRect KeepOnScreen(TRect r, QSize window, QSize screen)
{
    if (r.Left < 0) {
        r.Left = 0;
        r.Right = window.width();
    }
    if (r.Top < 0) {
        r.Top = 0;
        r.Bottom = window.height();
    }
    if (r.Bottom > screen.height()) {
        r.Bottom = screen.height();
        r.Top = screen.height() - window.height();
    }
    if (r.Right > screen.width()) {
        r.Right = screen.width();
        r.Left = screen.width() - window.width();
    }
    return r;
}

bool IsWebLink(const std::string& link)
{
    std::size_t prefix = 0;
    if (platform::StartsWithNoCase(link, "http://"))
        prefix = 7;
    else if (platform::StartsWithNoCase(link, "https://"))
        prefix = 8;
    if (prefix == 0 || link.size() == prefix)
        return false;
    for (const unsigned char c : link) {
        if (c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

void OpenBannerLink(const std::string& link)
{
    if (IsWebLink(link))
        ShellOpen(link);
}

TLqBannerFrm::TLqBannerFrm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The game keeps the keyboard: the banner never becomes the active window,
    // neither when it appears nor when it is clicked or dragged.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    // Where a platform or window manager activates it all the same, the
    // keyboard goes back to the window that had it.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window && window != windowHandle())
            FKeyboardOwner = window;
    });
    setObjectName(QStringLiteral("LqBannerFrm"));
    setWindowTitle(QStringLiteral("LqBannerFrm"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, PlainColor(clBlue));
    setPalette(colours);
    resize(148, 68);

    Banner = new TRxGIFAnimator(this);
    Banner->setObjectName(QStringLiteral("Banner"));
    Banner->setGeometry(kStripWidth, 0, 468, 60);
    Banner->SetAutoSize(true);
    Banner->SetAnimate(true);
    Banner->setCursor(Qt::PointingHandCursor);
    Banner->installEventFilter(this);
    connect(Banner, &TRxGIFAnimator::Click, this, &TLqBannerFrm::BannerClick);

    Dragger = new TDragger(this);
    Dragger->setObjectName(QStringLiteral("Dragger"));
    // Taller than any banner the component lets through, so it spans the window.
    Dragger->setGeometry(0, 0, kStripWidth, 174);
}

TLqBannerFrm::~TLqBannerFrm() = default;

std::string TLqBannerFrm::PositionSection()
{
    return platform::ToCp1251(QCoreApplication::applicationFilePath());
}

bool TLqBannerFrm::DragColumn(int clientX) const
{
    return !Dragger->isHidden() && clientX >= 0 && clientX <= kStripWidth;
}

void TLqBannerFrm::FormActivate()
{
    const int defaultLeft = (ScreenSize().width() - width()) / 2;
    const int left = IniReadInt(kPositionFile, PositionSection(), "Left", defaultLeft);
    const int top = IniReadInt(kPositionFile, PositionSection(), "Top", 0);
    move(left, top);
}

void TLqBannerFrm::FormDeactivate()
{
    IniWriteInt(kPositionFile, PositionSection(), "Left", x());
    IniWriteInt(kPositionFile, PositionSection(), "Top", y());
}

void TLqBannerFrm::BannerClick()
{
    OpenBannerLink(FLink);
}

bool TLqBannerFrm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
        // After the activation has been delivered, not inside it.
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow() && FKeyboardOwner && FKeyboardOwner->isVisible())
                FKeyboardOwner->requestActivate();
        });
    } else if (event->type() == QEvent::WindowDeactivate) {
        FormDeactivate();
    }
    return QWidget::event(event);
}

void TLqBannerFrm::showEvent(QShowEvent* event)
{
    // Placed before it appears: it is never activated, so this is where the
    // stored place is applied.
    if (!event->spontaneous())
        FormActivate();
    QWidget::showEvent(event);
}

bool TLqBannerFrm::beginDrag(const QPoint& clientPos, const QPoint& globalPos)
{
    if (!DragColumn(clientPos.x()))
        return false;
    FDragging = true;
    FGrab = globalPos - pos();
    return true;
}

void TLqBannerFrm::dragTo(const QPoint& globalPos)
{
    const QPoint topLeft = globalPos - FGrab;
    const TRect proposed{topLeft.x(), topLeft.y(), topLeft.x() + width(), topLeft.y() + height()};
    const TRect kept = KeepOnScreen(proposed, size(), ScreenSize());
    move(kept.Left, kept.Top);
}

void TLqBannerFrm::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && beginDrag(event->position().toPoint(), event->globalPosition().toPoint()))
        return;
    QWidget::mousePressEvent(event);
}

void TLqBannerFrm::mouseMoveEvent(QMouseEvent* event)
{
    if (FDragging)
        dragTo(event->globalPosition().toPoint());
    else
        QWidget::mouseMoveEvent(event);
}

void TLqBannerFrm::endDrag()
{
    FDragging = false;
    // The window is never deactivated, so the new place is stored here.
    FormDeactivate();
}

void TLqBannerFrm::mouseReleaseEvent(QMouseEvent* event)
{
    if (FDragging && event->button() == Qt::LeftButton)
        endDrag();
    else
        QWidget::mouseReleaseEvent(event);
}

// The picture's first column belongs to the drag area; there a press must move
// the window rather than become a click on the picture.
bool TLqBannerFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Banner)
        return QWidget::eventFilter(watched, event);
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse)
        return false;
    const QPoint client = Banner->mapTo(this, mouse->position().toPoint());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return mouse->button() == Qt::LeftButton && beginDrag(client, mouse->globalPosition().toPoint());
    case QEvent::MouseMove:
        if (FDragging)
            dragTo(mouse->globalPosition().toPoint());
        return FDragging;
    case QEvent::MouseButtonRelease:
        if (FDragging && mouse->button() == Qt::LeftButton) {
            endDrag();
            return true;
        }
        return false;
    default:
        return false;
    }
}
