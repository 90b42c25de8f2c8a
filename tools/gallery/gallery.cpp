// Draws the gradient button in every fill style, caption look and state, the
// presets and a scroller frame, and writes them as PNG sheets for a person to
// look at. Usage: gallery [OUTDIR]   (run with QT_QPA_PLATFORM=offscreen)
#include "controls/Fonts.h"
#include "controls/GradBtn.h"
#include "controls/Zt_Title.h"
#include "platform/Cp1251.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kGap = 6;

struct Cell {
    QImage image;
};

// Lays the images out in rows of `columns` on a grey sheet.
QImage Sheet(const std::vector<QImage>& images, int columns)
{
    // All cells share the largest width and height, so pictures of mixed sizes still line up; a
    // smaller one sits in the top left corner of its cell.
    int cw = 0, ch = 0;
    for (const QImage& img : images) {
        cw = std::max(cw, img.width());
        ch = std::max(ch, img.height());
    }
    // Rounds up, so a part-filled last row still gets its space: 10 images in 4 columns make (10 +
    // 3) / 4 = 3 rows.
    const int rows = (int(images.size()) + columns - 1) / columns;
    // One gap comes before the first cell and one after each cell: four columns of 120 pixels need
    // 6 + 4 * 126 = 510.
    QImage sheet(kGap + columns * (cw + kGap), kGap + rows * (ch + kGap), QImage::Format_RGB32);
    sheet.fill(QColor(192, 192, 192));
    QPainter p(&sheet);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int col = int(i) % columns, row = int(i) / columns;
        p.drawImage(kGap + col * (cw + kGap), kGap + row * (ch + kGap), images[i]);
    }
    return sheet;
}

// Delivers the press at once, before the call returns, and sends no release, so the picture taken
// next shows the button as the press left it.
void Press(TGradBtn& b)
{
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, b.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&b, &press);
}

// A button in a window of its own, so that focus can be given to it.
struct Shown {
    // The window owns the button as its child and deletes it, so the raw pointer is good only as
    // long as this object lives.
    QWidget window;
    TGradBtn* button;
    explicit Shown(int w, int h)
    {
        window.resize(w + 20, h + 20);
        button = new TGradBtn(&window);
        button->setGeometry(10, 10, w, h);
    }
    // Grabbing renders the widget even when its window was never shown, which is the case for
    // plain and disabled buttons.
    QImage Grab() { return button->grab().toImage(); }
};

// Builds a fresh button for each picture, so no state carries over from one to the next. The setup
// runs first, then focus, press and disabling, and the grab comes last.
QImage Button(int w, int h, const std::function<void(TGradBtn&)>& setup, bool press = false, bool focus = false,
              bool disable = false)
{
    Shown s(w, h);
    setup(*s.button);
    // Focus takes effect only in an active window, so the window is shown and activated before
    // setFocus. A press alone goes the same way.
    if (focus || press) {
        s.window.show();
        s.window.activateWindow();
        QApplication::setActiveWindow(&s.window);
        if (focus)
            s.button->setFocus();
    }
    if (press)
        Press(*s.button);
    // Activation or the press may have put focus on the button; clearing it keeps a focus mark out
    // of pictures that did not ask for one.
    if (!focus)
        s.button->clearFocus();
    // Comes after focus and press because Qt gives a disabled widget neither.
    if (disable)
        s.button->setEnabled(false);
    return s.Grab();
}

// The file name's suffix selects the image format. A failed write is reported on stderr and the
// run goes on to the next sheet.
void Save(const QImage& img, const QString& dir, const char* name)
{
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    if (!img.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// The look shared by the game buttons below. Their setups call it first and then set their own
// fill, colours and caption.
void GameLook(TGradBtn& b)
{
    b.setFont(controls::PixelFont("MS Sans Serif", 13, true));
    b.SetBtnFrameSize(0);
    b.SetTxtHiliteClr(clWhite);
    b.SetTxtShadowClr(clWhite);
    b.SetShowFocus(false);
    b.SetTextStyle(tsNormal);
}

}  // namespace

int main(int argc, char** argv)
{
    // Must exist before the first widget is made.
    QApplication app(argc, argv);
    // Without an argument the sheets go to a folder named gallery under the current directory.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    QDir().mkpath(dir);

    // Every fill style, up and down, on a wide button and a letter-sized one.
    std::vector<QImage> styles;
    // Walks the enum by number, so it relies on the styles having consecutive values; one added
    // after gsHorizCenter is drawn only if this bound moves too.
    for (int s = gsHorizontal; s <= gsHorizCenter; ++s) {
        for (bool down : {false, true}) {
            auto setup = [s](TGradBtn& b) {
                b.SetGradientStyle(TGradientStyle(s));
                b.SetCaption("Стиль &"_cp + std::to_string(s));
            };
            // Each style adds wide up, small up, wide down and small down, in that order, which
            // fills exactly one row of the four-column sheet.
            styles.push_back(Button(120, 40, setup, down));
            styles.push_back(Button(25, 25, [s](TGradBtn& b) { b.SetGradientStyle(TGradientStyle(s)); }, down));
        }
    }
    Save(Sheet(styles, 4), dir, "styles.png");

    // Caption looks and shades, each up, down, focused and disabled.
    std::vector<QImage> texts;
    for (int t = tsNormal; t <= tsInset; ++t) {
        for (int shade = stLight; shade <= stHeavy; ++shade) {
            auto setup = [t, shade](TGradBtn& b) {
                b.SetTextStyle(TTextStyle(t));
                b.SetTextShadeType(TShadeType(shade));
                b.SetBeginColor(RGBColor(206, 206, 206));
                b.SetEndColor(RGBColor(95, 95, 95));
                b.setFont(controls::PixelFont("MS Sans Serif", 16, true));
                // Holds both a single and a doubled ampersand, so each row shows how the two are
                // drawn.
                b.SetCaption("&Знаю && слово"_cp);
            };
            // Up, down, focused, disabled: four pictures for each pair of look and shade, again
            // one row of the sheet.
            texts.push_back(Button(140, 34, setup));
            texts.push_back(Button(140, 34, setup, true));
            texts.push_back(Button(140, 34, setup, false, true));
            texts.push_back(Button(140, 34, setup, false, false, true));
        }
    }
    Save(Sheet(texts, 4), dir, "texts.png");

    // The game's own buttons: letters, "Знаю слово!", "Закрыть", with frames and justification.
    std::vector<QImage> game;
    // The three buttons are all drawn up first and then all down, so the two states of one button
    // are three rows apart.
    for (bool down : {false, true}) {
        game.push_back(Button(25, 25, [](TGradBtn& b) {
            GameLook(b);
            b.SetGradientStyle(gsElliptic);
            b.SetBeginColor(clBlack);
            b.SetEndColor(clGray);
            b.SetFontColor(clWhite);
            b.SetCaption("Ж"_cp);
        }, down));
        game.push_back(Button(275, 26, [](TGradBtn& b) {
            GameLook(b);
            b.SetGradientStyle(gsElliptic);
            b.SetBeginColor(clBlack);
            b.SetEndColor(clLime);
            b.SetSwapColors(false);
            b.SetCaption("Знаю слово!"_cp);
        }, down));
        game.push_back(Button(405, 26, [](TGradBtn& b) {
            GameLook(b);
            b.SetGradientStyle(gsHorizCenter);
            b.SetBeginColor(clMaroon);
            b.SetEndColor(clRed);
            b.SetFontColor(clAqua);
            b.SetCaption("Закрыть"_cp);
        }, down));
    }
    // Only the last justification is drawn pressed.
    for (int j = jLeft; j <= jRight; ++j) {
        game.push_back(Button(160, 40, [j](TGradBtn& b) {
            b.SetJustification(TJustification(j));
            b.SetBtnFrameSize(3);
            b.SetCaption("Рамка 3"_cp);
        }, j == jRight));
    }
    // A single column as wide as the longest button, 405 pixels, which makes the sheet 6 + 411 =
    // 417 wide.
    Save(Sheet(game, 1), dir, "game.png");

    // The presets as a form designer would apply them.
    std::vector<QImage> presets;
    for (int p = int(TPreset::None); p <= int(TPreset::BrassedOff); ++p) {
        for (bool down : {false, true}) {
            presets.push_back(Button(120, 40, [p](TGradBtn& b) {
                // Design mode goes on first, so that SetPresets already runs with it set.
                b.SetDesignMode(true);
                b.SetPresets(TPreset(p));
                b.SetCaption("Preset "_cp + std::to_string(p));
            }, down));
        }
    }
    // Two columns put the up and down pictures of a preset side by side.
    Save(Sheet(presets, 2), dir, "presets.png");

    // One scroller frame, sunken border, halfway through a few lines.
    TZtTitle title;
    // Size, font and lines are all in place before the first tick.
    title.resize(486, 282);
    title.setFont(controls::PixelFont("MS Sans Serif", 16, true));
    title.SetInterval(0);
    std::vector<std::string> lines;
    for (int i = 1; i <= 60; ++i)
        lines.push_back("Строка\tномер "_cp + std::to_string(i) + (i % 7 == 0 ? " очень длинная строка, которая не помещается в ширину окна и обрезается"_cp : std::string()));
    title.SetTitles(lines);
    // The ticks are called by hand and no event loop runs, so the picture depends on the count of
    // 400 and not on elapsed time.
    for (int i = 0; i < 400; ++i)
        title.ScrollTick();
    Save(title.grab().toImage(), dir, "title.png");
    return 0;
}
