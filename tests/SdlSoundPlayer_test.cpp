#include "platform/SdlSoundPlayer.h"

#include "platform/Cp1251.h"
#include "platform/Paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace {

// SDL's dummy driver plays in real time without a sound card.
class SdlSoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

void put16(std::ofstream& out, std::uint16_t v) { out.put(char(v & 0xFF)).put(char(v >> 8)); }
void put32(std::ofstream& out, std::uint32_t v)
{
    put16(out, std::uint16_t(v & 0xFFFF));
    put16(out, std::uint16_t(v >> 16));
}

// A mono 16-bit PCM tone of the given length.
std::string writeWave(const QTemporaryDir& dir, const char* name, int milliseconds)
{
    const std::string path = platform::ToCp1251(dir.path()) + "/" + name;
    const std::uint32_t rate = 22050;
    const std::uint32_t samples = rate * std::uint32_t(milliseconds) / 1000;
    std::ofstream out(platform::NativePath(path), std::ios::binary);
    out << "RIFF";
    put32(out, 36 + samples * 2);
    out << "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out << "data";
    put32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        put16(out, (i / 25) % 2 ? 0x2000 : 0xE000);
    return path;
}

// SDL's audio thread runs while the device is open; it is named SDLAudioP<n>.
bool audioThreadRuns()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("SDLAudioP"))
            return true;
    }
    return false;
}

}  // namespace

TEST_F(SdlSoundPlayerTest, SyncReturnsAfterTheEndAndNewSoundStopsTheOld)
{
    QTemporaryDir dir;
    const std::string longSound = writeWave(dir, "long.wav", 5000);
    const std::string shortSound = writeWave(dir, "Короткий.wav", 100);
    platform::SdlSoundPlayer player;

    ASSERT_TRUE(player.play(longSound, false));
    EXPECT_TRUE(player.playing());  // async: still playing when the call returns

    // The short sound replaces the long one; once it has ended nothing plays,
    // so the long one was stopped rather than queued or mixed.
    ASSERT_TRUE(player.play(shortSound, true));
    EXPECT_FALSE(player.playing());
}

TEST_F(SdlSoundPlayerTest, PreparedInTheBackgroundThenPlays)
{
    QTemporaryDir dir;
    const std::string sound = writeWave(dir, "short.wav", 100);
    platform::SdlSoundPlayer player;
    player.prepare();
    player.prepare();  // once is enough; a second call changes nothing
    ASSERT_TRUE(player.play(sound, false));
    EXPECT_TRUE(player.playing());
}

TEST_F(SdlSoundPlayerTest, UnplayableFilesAreRefused)
{
    QTemporaryDir dir;
    const std::string garbage = platform::ToCp1251(dir.path()) + "/garbage.wav";
    std::ofstream(garbage, std::ios::binary) << "RIFF this is not a wave at all";
    const std::string good = writeWave(dir, "good.wav", 3000);
    platform::SdlSoundPlayer player;

    EXPECT_FALSE(player.play(platform::ToCp1251(dir.path()) + "/missing.wav", true));
    EXPECT_FALSE(player.play(garbage, false));
    EXPECT_FALSE(player.playing());

    // A refused file leaves the current sound alone.
    ASSERT_TRUE(player.play(good, false));
    EXPECT_FALSE(player.play(garbage, false));
    EXPECT_TRUE(player.playing());
}

TEST_F(SdlSoundPlayerTest, WithoutAudioDeviceEverySoundIsRefused)
{
    QTemporaryDir dir;
    const std::string good = writeWave(dir, "good.wav", 100);
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    const std::string previous = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    {
        platform::SdlSoundPlayer player;
        EXPECT_FALSE(player.play(good, true));
        EXPECT_FALSE(player.play(good, false));
        EXPECT_FALSE(player.playing());
    }
    if (saved)
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// The stream is closed once nothing has played for a while, so the machine's
// device may sleep, and the next sound opens it again; a sound played without
// waiting keeps it open until it has ended.
TEST_F(SdlSoundPlayerTest, TheDeviceRestsWhenNothingPlaysAndWakesForTheNextSound)
{
    QTemporaryDir dir;
    const std::string shortSound = writeWave(dir, "short.wav", 100);
    constexpr int kRestAfterMs = 300;
    const std::string longSound = writeWave(dir, "long.wav", kRestAfterMs + 700);
    platform::SdlSoundPlayer player(kRestAfterMs);

    ASSERT_TRUE(player.play(shortSound, true));
    QElapsedTimer quiet;
    quiet.start();
    EXPECT_TRUE(QTest::qWaitFor(audioThreadRuns, 200)) << "the thread names itself once it runs";
    ASSERT_TRUE(QTest::qWaitFor([] { return !audioThreadRuns(); }, kRestAfterMs + 3000));
    EXPECT_GE(quiet.elapsed(), kRestAfterMs - 100) << "rested too early";

    ASSERT_TRUE(player.play(longSound, false));
    EXPECT_TRUE(QTest::qWaitFor(audioThreadRuns, 2000)) << "the thread names itself once it runs";
    QTest::qWait(kRestAfterMs + 300);
    EXPECT_TRUE(player.playing()) << "a sound still playing is not cut by the rest";
    ASSERT_TRUE(QTest::qWaitFor([] { return !audioThreadRuns(); }, kRestAfterMs + 3000));

    ASSERT_TRUE(player.play(shortSound, true)) << "woken for the next sound";
    EXPECT_FALSE(player.playing());
}
