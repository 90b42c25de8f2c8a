/*
 * Builds the best-players dialog and shows it modally. ShowBestTable creates the window, sets the
 * title, adds one row for each entry, hands the window to the dialog service and destroys it
 * afterwards. Rows appear in the order they are added; nothing here sorts them. Strings come in as
 * Windows-1251 bytes and are converted where they enter a widget.
 */
#include "bestplayers/master.h"

#include "controls/Fonts.h"
#include "controls/GradBtn.h"
#include "engine/BestTable.h"
#include "platform/Cp1251.h"
#include "platform/QtColor.h"
#include "platform/Services.h"
#include "support/Zt_Str.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTreeWidget>

#include <memory>

namespace {

// Setting the palette alone would not show on a plain child widget; the automatic fill makes it
// paint its own Window colour.
void PaintBackground(QWidget* w, TColor color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, PlainColor(color));
    pal.setColor(QPalette::Base, PlainColor(color));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

}  // namespace

TBestUser::TBestUser(QWidget* owner) : QDialog(owner)
{
    using controls::PixelFont;
    setObjectName(QStringLiteral("BestUser"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(433, 291);
    setFont(PixelFont("MS Sans Serif", 11));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 433, 291);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    PaintBackground(Panel1, clMaroon);

    Label2 = new QLabel(Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(1, 1, 431, 16);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setFont(PixelFont("MS Sans Serif", 16, true));
    Label2->setStyleSheet(QStringLiteral("color: #00ff00;"));

    ListView1 = new QTreeWidget(Panel1);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(14, 23, 404, 217);
    ListView1->setRootIsDecorated(false);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setFont(PixelFont("MS Sans Serif", 13, true));
    ListView1->setHeaderLabels({QStringLiteral("Очки"), QStringLiteral("Игрок"), QStringLiteral("Дата")});
    ListView1->header()->setSectionsMovable(false);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The widths add up to 400 of the list's 404 pixels, and with stretching off the last column
    // stays at 100.
    const int widths[] = {65, 235, 100};
    for (int i = 0; i < 3; ++i)
        ListView1->setColumnWidth(i, widths[i]);
    QPalette pal = ListView1->palette();
    pal.setColor(QPalette::Base, PlainColor(clYellow));
    pal.setColor(QPalette::Text, PlainColor(clBlack));
    ListView1->setPalette(pal);

    GradBtn23 = new TGradBtn(Panel1);
    GradBtn23->setObjectName(QStringLiteral("GradBtn23"));
    GradBtn23->setGeometry(15, 250, 405, 26);
    GradBtn23->SetCaption("Закрыть"_cp);
    GradBtn23->setFont(PixelFont("MS Sans Serif", 13, true));
    GradBtn23->SetFontColor(clAqua);
    GradBtn23->SetBeginColor(clMaroon);
    GradBtn23->SetEndColor(clRed);
    GradBtn23->SetGradientStyle(gsHorizCenter);
    GradBtn23->SetTextStyle(tsNormal);
    GradBtn23->SetBtnFrameSize(0);
    GradBtn23->SetTxtHiliteClr(clWhite);
    GradBtn23->SetTxtShadowClr(clWhite);
    GradBtn23->SetShowFocus(false);
    connect(GradBtn23, &TGradBtn::OnClick, this, &TBestUser::GradBtn23Click);

    ZtStr1 = new TZtStr(this);
    ZtStr1->setObjectName(QStringLiteral("ZtStr1"));

    // The close button comes first, so Enter closes the window right away.
    setTabOrder(GradBtn23, ListView1);
}

void TBestUser::SetTitle(const std::string& title)
{
    Label2->setText(platform::FromCp1251(title));
    // The window has no title bar: a screen reader names it by the table's title.
    setAccessibleName(Label2->text().trimmed());
}

void TBestUser::AddRow(const std::string& score, const std::string& name, const std::string& date)
{
    // The parent given here appends the item to the list and makes the list its owner, so nothing
    // else has to delete it.
    auto* item = new QTreeWidgetItem(ListView1);
    item->setText(0, platform::FromCp1251(score));
    item->setText(1, platform::FromCp1251(name));
    item->setText(2, platform::FromCp1251(date));
}

void TBestUser::GradBtn23Click()
{
    // Ends the modal showing but does not delete the window; ShowBestTable still owns it.
    accept();
}

void TBestUser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // On a free area of 1920 x 1040 at the origin the two centres are (959, 519) and (216,
        // 145), so the window goes to (743, 374). Without a screen it keeps its position.
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    GradBtn23->setFocus(Qt::OtherFocusReason);
}

void ShowBestTable(platform::IDialogs& dialogs, const std::string& title, const std::vector<BestRow>& rows)
{
    // The active window may be null, which leaves the dialog without a parent. With a parent,
    // destroying the dialog also takes it off the parent's child list, so it is not deleted twice.
    auto window = std::make_unique<TBestUser>(QApplication::activeWindow());
    window->SetTitle(title);
    for (const BestRow& row : rows)
        window->AddRow(row.Score(), row.Name(), row.Date());
    // The window is destroyed as this function returns, so the call has to last until it is
    // closed.
    dialogs.showModal(*window);
}
