// Paint cost of the game's buttons and of one scroller frame. The keyboard of 33
// letter buttons should repaint in well under 2 ms, a scroller frame under 1 ms.
#include "controls/Fonts.h"
#include "controls/GradBtn.h"
#include "controls/Zt_Title.h"
#include "platform/Cp1251.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sets only what the benched buttons share; gradient, colours and caption are left to each caller.
void GameLook(TGradBtn& b, int w, int h)
{
    b.resize(w, h);
    b.setFont(controls::PixelFont("MS Sans Serif", 13, true));
    b.SetBtnFrameSize(0);
    b.SetTextStyle(tsNormal);
    b.SetShowFocus(false);
}

// Paint into an image through the widget's own paint path (compose + copy).
void Render(QWidget& w, QImage& target)
{
    // Empty flags drop Qt's defaults, DrawWindowBackground and DrawChildren, so the figure holds
    // the widget's own painting and no background fill.
    w.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
}

// Exposes the composing step alone, without Qt's paint-event machinery.
struct Composer : TGradBtn {
    using TGradBtn::Paint;
};

// One iteration composes the whole row of 32 buttons, so divide the result by 32 for the cost of
// one.
void BM_LetterKeyboardCompose(benchmark::State& state)
{
    // The loop below takes one char as one letter, which holds in CP1251; in UTF-8 each of these
    // letters would be two chars.
    const std::string letters = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_cp;
    // Widgets can be neither copied nor moved, so the vector holds pointers and can grow freely.
    std::vector<std::unique_ptr<Composer>> buttons;
    for (char c : letters) {
        auto b = std::make_unique<Composer>();
        GameLook(*b, 25, 25);
        b->SetGradientStyle(gsElliptic);
        b->SetBeginColor(clBlack);
        b->SetEndColor(clGray);
        b->SetFontColor(clWhite);
        b->SetCaption(std::string(1, c));
        buttons.push_back(std::move(b));
    }
    for (auto _ : state) {
        for (auto& b : buttons)
            b->Paint();
    }
}
BENCHMARK(BM_LetterKeyboardCompose)->Unit(benchmark::kMicrosecond);

// The same buttons as in BM_LetterKeyboardCompose, but sent through Render; the gap between the
// two results is what Qt's paint route and the copy add. Keep both set-ups alike, or that
// comparison is lost.
void BM_LetterKeyboard(benchmark::State& state)
{
    const std::string letters = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_cp;
    std::vector<std::unique_ptr<TGradBtn>> buttons;
    for (char c : letters) {
        auto b = std::make_unique<TGradBtn>();
        GameLook(*b, 25, 25);
        b->SetGradientStyle(gsElliptic);
        b->SetBeginColor(clBlack);
        b->SetEndColor(clGray);
        b->SetFontColor(clWhite);
        b->SetCaption(std::string(1, c));
        buttons.push_back(std::move(b));
    }
    // One button in size and shared by them all: each paints over the one before.
    QImage target(25, 25, QImage::Format_RGB32);
    for (auto _ : state) {
        for (auto& b : buttons)
            Render(*b, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_LetterKeyboard)->Unit(benchmark::kMicrosecond);

void BM_CloseButton(benchmark::State& state)
{
    TGradBtn b;
    GameLook(b, 405, 26);
    b.SetGradientStyle(gsHorizCenter);
    b.SetBeginColor(clMaroon);
    b.SetEndColor(clRed);
    b.SetCaption("Закрыть"_cp);
    QImage target(405, 26, QImage::Format_RGB32);
    for (auto _ : state) {
        Render(b, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_CloseButton)->Unit(benchmark::kMicrosecond);

void BM_TitleFrame(benchmark::State& state)
{
    TZtTitle t;
    t.SetInterval(0);
    t.resize(486, 282);
    t.setFont(controls::PixelFont("MS Sans Serif", 16, true));
    std::vector<std::string> lines;
    for (int i = 1; i <= 60; ++i)
        lines.push_back("Строка титров номер "_cp + std::to_string(i));
    t.SetTitles(lines);
    // Untimed ticks first, so that timing starts with the titles already under way and not from
    // the state SetTitles leaves.
    for (int i = 0; i < 400; ++i)
        t.ScrollTick();
    QImage target(486, 282, QImage::Format_RGB32);
    for (auto _ : state) {
        t.ScrollTick();
        Render(t, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

// One tick of the idle screen's scroller as it runs: the move, the rows
// coming in and Qt's repaint of them (offscreen, so without the X server).
void BM_TitleTick(benchmark::State& state)
{
    TZtTitle t;
    t.SetInterval(0);
    t.SetBorderStyle(TBorderStyle::bsNone);
    t.resize(486, 282);
    t.setFont(controls::PixelFont("MS Sans Serif", 16));
    std::vector<std::string> lines;
    for (int i = 1; i <= 60; ++i)
        lines.push_back("Строка титров номер "_cp + std::to_string(i));
    t.SetTitles(lines);
    // Qt drops repaint requests for a hidden widget, so without this the ticks would be timed with
    // no painting.
    t.show();
    // Takes the events of showing the window, its first full paint among them, out of the timed
    // loop.
    QCoreApplication::processEvents();
    for (auto _ : state) {
        t.ScrollTick();
        // Repaints asked for with update() wait in the event queue; running it here puts them
        // inside the measured time.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TitleTick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform on construction. The last 0 keeps a
    // value already set, so the caller can choose another platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
