#include "game/Game.h"

#include "controls/Fonts.h"
#include "controls/GradBtn.h"
#include "controls/SpokenText.h"
#include "engine/KeyboardLayout.h"
#include "platform/Cp1251.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

using keyboard::kKeys;
constexpr int kKeysPerRow = 11;
constexpr int kKeySize = 25;

// The settings the letter buttons and "Знаю слово!" share.
void setCommonLook(TGradBtn* button)
{
    button->SetBtnFrameSize(0);
    button->SetTxtHiliteClr(clWhite);
    button->SetTxtShadowClr(clWhite);
    button->SetShowFocus(false);
    button->SetGradientStyle(gsElliptic);
    button->SetTextStyle(tsNormal);
    button->SetTabStop(true);
    button->setFont(controls::PixelFont("MS Sans Serif", 13, true));
}

// A button of the game marks its input as arrived before it handles it: its
// click first lets the window handle what is pending, and input handled there
// must wait behind this one (see InputQueue).
class GameKey final : public TGradBtn {
public:
    GameKey(QWidget* parent, GameEngine& engine, int key) : TGradBtn(parent), FEngine(engine), FKey(key) {}

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        InputQueue::Arrival arrival = FEngine.Arrive(FKey);
        TGradBtn::mouseReleaseEvent(e);
        arrival.Leave();  // the button itself may be gone by now
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        InputQueue::Arrival arrival = FEngine.Arrive(FKey);
        TGradBtn::keyPressEvent(e);
        arrival.Leave();
    }

private:
    GameEngine& FEngine;
    int FKey;
};

}  // namespace

void TForm1::createKeyboard()
{
    for (int tag = 1; tag <= kKeys; ++tag) {
        auto* button = new GameKey(Panel2, FEngine, tag);
        const int row = (tag - 1) / kKeysPerRow;
        const int column = (tag - 1) % kKeysPerRow;
        button->setObjectName(QStringLiteral("AlphaButton%1").arg(tag));
        button->setGeometry(tag == 1 ? 1 : kKeySize * column, kKeySize * row, kKeySize, kKeySize);
        button->SetTag(tag);
        setCommonLook(button);
        button->SetFontColor(clWhite);
        if ((tag >= 1 && tag <= 6) || (tag >= 12 && tag <= 18))
            button->SetBtnShadowClr(clCaptionText);
        button->SetBeginColor(clBlack);
        button->SetEndColor(tag == 1 ? clBlue : clGray);
        button->SetCaption(std::string(1, keyboard::Letter(false, tag)));
        connect(button, &TGradBtn::OnClick, this, &TForm1::AlphaPanel1ValueChange);
        Letters[std::size_t(tag - 1)] = button;
    }

    GradButton1 = new GameKey(Panel2, FEngine, GameEngine::kWordKey);
    GradButton1->setObjectName(QStringLiteral("GradButton1"));
    GradButton1->setGeometry(1, 75, 275, 26);
    setCommonLook(GradButton1);
    GradButton1->SetCaption("Знаю слово!"_cp);
    GradButton1->SetBeginColor(clBlack);
    GradButton1->SetEndColor(clLime);
    GradButton1->SetSwapColors(false);
    GradButton1->SetFontColor(clBlack);
    connect(GradButton1, &TGradBtn::OnClick, this, &TForm1::GradButton1Click);
}

void TForm1::Btn(bool English)
{
    FEnglishKeys = English;
    for (TGradBtn* button : findChildren<TGradBtn*>()) {
        const int tag = button->Tag();
        if (tag >= 1 && tag <= kKeys)
            button->SetCaption(std::string(1, keyboard::Letter(English, tag)));
    }
}

void TForm1::BtnColor(int Tag, TColor BeginColor, TColor EndColor)
{
    for (TGradBtn* button : findChildren<TGradBtn*>()) {
        if (button->Tag() != Tag)
            continue;
        button->SetBeginColor(BeginColor);
        button->SetEndColor(EndColor);
    }
    RedrawNow();
}

// A reader hears the result with the letter's name: "А, нет в слове".
void TForm1::MarkLetter(int tag, bool found)
{
    if (tag >= 1 && tag <= kKeys)
        controls::SetDescription(Letters[std::size_t(tag - 1)],
                                 found ? QStringLiteral("есть в слове") : QStringLiteral("нет в слове"));
}

TGradBtn* TForm1::letterButton(char letter) const
{
    const int tag = keyboard::TagOf(FEnglishKeys, letter);
    return tag ? Letters[std::size_t(tag - 1)] : nullptr;
}

// A letter typed while the game screen is up clicks the button that carries it,
// through the same mouse events a click with the pointer sends.
bool TForm1::typeLetter(const QString& text)
{
    if (text.size() != 1 || !text.at(0).isLetter())
        return false;
    const std::string letter = platform::ToCp1251(text);
    TGradBtn* button = letterButton(platform::UpperChar(letter[0]));
    if (!button || !button->isEnabled())
        return false;
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    return true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QMainWindow::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // A held key repeats; a pointer cannot, so neither does typing.
    if (widget->window() == this && gameScreenUp() && !QApplication::activeModalWidget() &&
        !(key->modifiers() & chords) && !key->isAutoRepeat() && typeLetter(key->text()))
        return true;
    return QMainWindow::eventFilter(watched, event);
}
