// Checks the delivered sounds, the picture library, the logo and the icons as
// they lie beside the executable.
#include "platform/SdlSoundPlayer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace {

// The build copies the data beside every executable, tests included.
std::string DataDir()
{
    return QCoreApplication::applicationDirPath().toStdString() + "/";
}

QByteArray ReadData(const std::string& name)
{
    QFile file(QString::fromStdString(DataDir() + name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Little-endian reads that fail instead of running past the end.
std::optional<uint32_t> U32(const QByteArray& b, int64_t at)
{
    if (at < 0 || at + 4 > b.size())
        return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::optional<uint16_t> U16(const QByteArray& b, int64_t at)
{
    if (at < 0 || at + 2 > b.size())
        return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return uint16_t(p[0] | p[1] << 8);
}

// ---- WAV -----------------------------------------------------------------

struct WaveInfo {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    double seconds = 0;
    double peak = 0;  // largest sample magnitude, 1.0 = full scale
};

// Reads a RIFF WAVE file of 16-bit PCM; nullopt for anything else.
std::optional<WaveInfo> ReadWave(const QByteArray& b)
{
    if (!b.startsWith("RIFF") || b.mid(8, 4) != "WAVE" || U32(b, 4) != uint32_t(b.size() - 8))
        return std::nullopt;
    WaveInfo info;
    bool haveFormat = false;
    for (int64_t at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const uint32_t size = *U32(b, at + 4);
        const int64_t body = at + 8;
        if (body + size > b.size())
            return std::nullopt;
        if (id == "fmt ") {
            if (U16(b, body) != 1)
                return std::nullopt;  // not plain PCM
            info.channels = *U16(b, body + 2);
            info.rate = int(*U32(b, body + 4));
            info.bits = *U16(b, body + 14);
            haveFormat = info.bits == 16 && info.channels > 0 && info.rate > 0;
        } else if (id == "data" && haveFormat) {
            const int64_t samples = size / 2;
            info.seconds = double(samples / info.channels) / info.rate;
            for (int64_t i = 0; i < samples; ++i) {
                const auto v = int16_t(*U16(b, body + 2 * i));
                info.peak = std::max(info.peak, std::abs(double(v)) / 32768.0);
            }
            return info;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// Sounds that hold up the game while they play have a ceiling; 0 = none.
struct SoundCase {
    const char* name;
    double maxSeconds;
};

constexpr SoundCase kSounds[] = {
    {"click_1", 0.080}, {"Prelestn", 0}, {"net", 0.700},     {"Opiat", 0},
    {"Slovo", 0},       {"Zhevat", 0},   {"Meste", 0},       {"Chto", 0},
    {"Povezlo", 2.5},   {"Bublgum", 2.5}, {"kto-tam", 2.5},  {"Bog", 0},
    {"zahodi", 1.5},    {"Oshibkoy", 1.5},
};

TEST(DataMedia, EverySoundIsPcmWaveWithinItsDurationAndLevel)
{
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.name);
        const auto wave = ReadWave(ReadData(std::string(c.name) + ".wav"));
        ASSERT_TRUE(wave.has_value()) << "missing or not a 16-bit PCM RIFF WAVE";
        EXPECT_GT(wave->seconds, 0.02);
        EXPECT_LE(wave->seconds, c.maxSeconds > 0 ? c.maxSeconds : 3.0);
        // Normalised: clearly audible, never clipped.
        EXPECT_GE(wave->peak, 0.25);
        EXPECT_LT(wave->peak, 0.99);
    }
}

TEST(DataMedia, GamePlayerAcceptsEverySound)
{
    // Started without waiting: this checks the mixer loads each file, not its length.
    // The silent driver keeps machines without a sound card (CI) in the test.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::SdlSoundPlayer player;
    for (const SoundCase& c : kSounds)
        EXPECT_TRUE(player.play(DataDir() + c.name + ".wav", false)) << c.name;
}

TEST(DataMedia, WaveReaderRejectsBrokenFiles)
{
    QByteArray good = ReadData("net.wav");
    ASSERT_TRUE(ReadWave(good).has_value());
    QByteArray truncated = good.left(good.size() - 10);
    QByteArray notRiff = good;
    notRiff[0] = 'X';
    QByteArray oversizedChunk = good;
    oversizedChunk[16] = char(0xFF);  // size of "fmt " runs past the end
    for (const QByteArray& bad : {truncated, notRiff, oversizedChunk, QByteArray()})
        EXPECT_FALSE(ReadWave(bad).has_value());
}

// ---- PE resources ----------------------------------------------------------

constexpr uint32_t kRcData = 10;

// The raw data of every resource of one type in a 32-bit PE file, by numeric
// identifier (first language found). Empty map for a damaged file.
std::map<uint32_t, QByteArray> PeResources(const QByteArray& pe, uint32_t type)
{
    std::map<uint32_t, QByteArray> found;
    const auto peAt = U32(pe, 0x3C);
    if (pe.left(2) != "MZ" || !peAt || pe.mid(*peAt, 4) != QByteArray("PE\0\0", 4))
        return found;
    const int64_t coff = *peAt + 4;
    const auto sections = U16(pe, coff + 2);
    const auto optSize = U16(pe, coff + 16);
    const int64_t opt = coff + 20;
    if (!sections || !optSize || U16(pe, opt) != 0x10B)
        return found;
    const auto resRva = U32(pe, opt + 96 + 2 * 8);
    const int64_t table = opt + *optSize;
    auto toOffset = [&](uint32_t rva) -> std::optional<int64_t> {
        for (int i = 0; i < *sections; ++i) {
            const int64_t s = table + 40 * i;
            const auto vsize = U32(pe, s + 8), va = U32(pe, s + 12), raw = U32(pe, s + 20);
            if (vsize && va && raw && rva >= *va && rva < *va + *vsize)
                return int64_t(*raw) + (rva - *va);
        }
        return std::nullopt;
    };
    const auto root = resRva ? toOffset(*resRva) : std::nullopt;
    if (!root)
        return found;
    // Entries of the directory at `dir` (offset from the resource root).
    auto entries = [&](uint32_t dir) {
        std::map<uint32_t, uint32_t> out;  // id -> offset field
        const auto named = U16(pe, *root + dir + 12), ids = U16(pe, *root + dir + 14);
        if (!named || !ids)
            return out;
        for (int i = 0; i < *named + *ids; ++i) {
            const auto id = U32(pe, *root + dir + 16 + 8 * i);
            const auto to = U32(pe, *root + dir + 20 + 8 * i);
            if (id && to && !(*id & 0x80000000u))
                out.emplace(*id, *to);
        }
        return out;
    };
    const auto types = entries(0);
    const auto typeDir = types.find(type);
    if (typeDir == types.end() || !(typeDir->second & 0x80000000u))
        return found;
    for (const auto& [id, to] : entries(typeDir->second & 0x7FFFFFFFu)) {
        if (!(to & 0x80000000u))
            continue;
        const auto langs = entries(to & 0x7FFFFFFFu);
        if (langs.empty() || (langs.begin()->second & 0x80000000u))
            continue;
        const int64_t entry = *root + langs.begin()->second;
        const auto rva = U32(pe, entry), size = U32(pe, entry + 4);
        const auto at = rva ? toOffset(*rva) : std::nullopt;
        if (at && size && *at + *size <= pe.size())
            found.emplace(id, pe.mid(*at, *size));
    }
    return found;
}

TEST(DataMedia, LibraryIs32BitDllWithTwelveJpegStages)
{
    const QByteArray dll = ReadData("brinmor.dll");
    ASSERT_FALSE(dll.isEmpty());
    const auto coff = U32(dll, 0x3C).value_or(0) + 4;
    EXPECT_EQ(U16(dll, coff).value_or(0), 0x14C);  // i386
    EXPECT_TRUE(U16(dll, coff + 18).value_or(0) & 0x2000);  // a DLL

    const auto pictures = PeResources(dll, kRcData);
    ASSERT_EQ(pictures.size(), 12u);
    for (uint32_t stage = 1; stage <= 12; ++stage) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(pictures.count(stage));
        const QByteArray& jpeg = pictures.at(stage);
        EXPECT_TRUE(jpeg.startsWith("\xFF\xD8\xFF"));
        QImage image;
        ASSERT_TRUE(image.loadFromData(jpeg, "JPEG"));
        EXPECT_EQ(image.size(), QSize(166, 368));
        // Drawn on the window's black: the top-left corner stays dark.
        EXPECT_LT(qGray(image.pixel(2, 2)), 16);
        if (stage > 1) {
            EXPECT_NE(jpeg, pictures.at(stage - 1)) << "a stage that adds nothing";
        }
    }
}

TEST(DataMedia, ResourceReaderSurvivesDamagedLibraries)
{
    const QByteArray dll = ReadData("brinmor.dll");
    ASSERT_EQ(PeResources(dll, kRcData).size(), 12u);
    EXPECT_TRUE(PeResources(dll, 3).empty());  // no icons in it
    QByteArray badSignature = dll;
    badSignature[U32(dll, 0x3C).value_or(0)] = 'X';
    // Cut anywhere, the reader returns what it can prove, never reads past the end.
    for (int cut : {0, 64, 300, 600, int(dll.size() / 2), int(dll.size() - 1)})
        EXPECT_LE(PeResources(dll.left(cut), kRcData).size(), 12u) << cut;
    EXPECT_TRUE(PeResources(badSignature, kRcData).empty());
    EXPECT_TRUE(PeResources(dll.left(600), kRcData).empty());
}

// ---- Logo and icons ---------------------------------------------------------

TEST(DataMedia, LogoIsAnimatedGifOfBannerSize)
{
    QImageReader reader(QString::fromStdString(DataDir() + "logo.gif"));
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.format(), "gif");
    EXPECT_TRUE(reader.supportsAnimation());
    EXPECT_GT(reader.imageCount(), 1);
    EXPECT_EQ(reader.loopCount(), -1);  // loops for ever
    int frames = 0;
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read(), ++frames)
        EXPECT_EQ(frame.size(), QSize(88, 31));
    EXPECT_EQ(frames, reader.imageCount());
}

TEST(DataMedia, IconsHaveTheSizeTheirNameSays)
{
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        QImage icon(QString::fromStdString(DataDir() + "icons/brinmor-" +
                                           std::to_string(size) + ".png"));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
    }
}

}  // namespace
