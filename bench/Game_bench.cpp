// Start-up to the first painted idle screen, and one letter try (sounds off) to
// the repainted window. Run under Xvfb for the figures that count; the offscreen
// platform works too.
#include "controls/GradBtn.h"
#include "game/Game.h"
#include "game/ProgramServices.h"
#include "platform/Application.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "platform/Services.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

namespace {

const char* const kChildFlag = "--first-paint-child";

long long processCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Watching the main window: reports the moment it has painted for the first
// time, and the processor time the child spent to get there (a figure a busy
// machine cannot stretch).
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Let the paint finish, then report and leave.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::cout << nowNs() << ' ' << processCpuNs() << std::endl;
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

// What the program's main() does, up to the first paint.
int runChild(int argc, char** argv)
{
    platform::Application app(argc, argv);
    ProgramServices services;
    TForm1 form(services.Services());
    FirstPaint probe;
    form.installEventFilter(&probe);
    form.show();
    return QApplication::exec();
}

void BM_StartToFirstPaint(benchmark::State& state)
{
    const QString self = QCoreApplication::applicationFilePath();
    double cpuMs = 0;
    for (auto _ : state) {
        QProcess child;
        const long long started = nowNs();
        child.start(self, {QString::fromLatin1(kChildFlag)});
        if (!child.waitForFinished(30000)) {
            state.SkipWithError("the window did not paint");
            break;
        }
        const QStringList report = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(u' ');
        if (report.size() != 2) {
            state.SkipWithError("the child reported nothing");
            break;
        }
        state.SetIterationTime(double(report[0].toLongLong() - started) / 1e9);
        cpuMs += double(report[1].toLongLong()) / 1e6;
    }
    state.counters["child_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

class Quiet final : public platform::ISoundPlayer, public platform::IDialogs {
public:
    bool play(const std::string&, bool) override { return true; }
    void messageBox(const std::string&, const std::string&, platform::MsgIcon) override {}
    bool inputBox(const std::string&, const std::string&, std::string&, int) override { return false; }
    int showModal(QDialog&) override { return 0; }
    bool question(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> openFile(const std::string&, const std::string&) override { return std::nullopt; }
};

// A found letter tried again and again: the button, the mask, the status text
// and now and then a run bonus, never the end of the game.
void BM_LetterTry(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString built = QCoreApplication::applicationDirPath();
    QFile::copy(built + QStringLiteral("/brinmor.dll"), dir.filePath(QStringLiteral("brinmor.dll")));
    QFile::copy(built + QStringLiteral("/brinmor.txt"), dir.filePath(QStringLiteral("brinmor.txt")));
    QDir(dir.path()).mkdir(QStringLiteral("DIC"));
    QFile words(dir.filePath(QStringLiteral("DIC/7.dic")));
    words.open(QIODevice::WriteOnly);
    words.write(platform::ToCp1251(u"колокол").c_str());
    words.close();
    Quiet quiet;
    platform::ScopedServices scope(&quiet, nullptr, nullptr);
    ProgramServices real({platform::ToCp1251(dir.path()) + "/", true});
    TForm1 form({{real.settings, real.data, real.best, quiet, platform::Clock(), real.ownWords}, quiet,
                 platform::Shell()});
    form.show();
    QCoreApplication::processEvents();
    form.N2Click();
    auto* letter = form.findChild<TGradBtn*>(QStringLiteral("AlphaButton12"));  // К
    if (!letter || form.Engine().Game().HiddenWord != "КОЛОКОЛ"_cp) {
        state.SkipWithError("no game of the bench word");
        return;
    }
    for (auto _ : state) {
        form.AlphaPanel1ValueChange(letter);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_LetterTry)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kChildFlag) == 0)
        return runChild(argc, argv);
    // Private settings, so the bench leaves the player's counters alone.
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8().constData(), 1);
    platform::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
