/*
 * Checks the reader that finds RCDATA resources inside PE libraries and the JPEG decoder that
 * turns their bytes into pictures. Library images are loaded whole into memory, looked up through
 * one helper and compared with a manifest of ids, offsets and sizes; copies are then cut or
 * patched at chosen header fields, where the lookup must give nothing. The JPEG part feeds good,
 * broken and oversized data to the decoder and looks at the picture, the reported fault and the
 * memory reserved. The last test joins both halves on the game's own library.
 */
#include "platform/Errors.h"
#include "platform/JpegImage.h"
#include "platform/PeResources.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened is recorded as a test failure, and the result is then empty.
Bytes readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    return Bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Expected {
    std::uint32_t id;
    std::size_t offset;
    std::size_t size;
};

// What python3-pefile found in the same library at build time.
std::vector<Expected> manifest(const std::string& path)
{
    // A manifest that cannot be opened gives an empty list, which the size check in
    // FindsWhatAnIndependentReaderFinds catches; the loops over it would otherwise pass without
    // checking anything.
    std::ifstream file(path);
    std::vector<Expected> result;
    Expected e{};
    while (file >> e.id >> e.offset >> e.size)
        result.push_back(e);
    return result;
}

// The result is a view into image, not a copy, so image must outlive it. The tests rely on this to
// work out file offsets by subtracting pointers.
std::optional<std::span<const std::uint8_t>> rcData(const Bytes& image, std::uint32_t id)
{
    return platform::FindPeResource(image, platform::kRtRcData, id);
}

// Writes the value lowest byte first, the byte order of PE fields, whatever the host's own order.
void put32(Bytes& image, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[at + i] = std::uint8_t(value >> (8 * i));
}

std::uint32_t get32(const Bytes& image, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, &image[at], 4);
    return value;
}

// Test libraries: id 1 red 6x10, id 2 gray 12x4 (and a Russian blue one behind it),
// id 3 a JPEG cut short, id 4 plain text, id 5 noise 64x64, a named RCDATA and a
// resource of another type with id 7.
class PeLibrary : public ::testing::TestWithParam<const char*> {
protected:
    std::string base() const { return std::string(BRINMOR_TEST_PE_DIR) + GetParam(); }
    // Read anew for each test, since gtest builds a fresh fixture every time; the tests still
    // patch copies, not this one.
    Bytes image = readFile(base() + ".dll");
    std::vector<Expected> expected = manifest(base() + ".txt");
};

TEST_P(PeLibrary, FindsWhatAnIndependentReaderFinds)
{
    ASSERT_EQ(expected.size(), 5u);
    for (const Expected& e : expected) {
        const auto found = rcData(image, e.id);
        ASSERT_TRUE(found) << "id " << e.id;
        EXPECT_EQ(std::size_t(found->data() - image.data()), e.offset) << "id " << e.id;
        EXPECT_EQ(found->size(), e.size) << "id " << e.id;
    }
}

TEST_P(PeLibrary, AbsentIdsAndOtherTypesGiveNothing)
{
    // Id 7 does exist in the library, but under type 300, so finding it here would mean the type
    // was ignored.
    for (std::uint32_t id : {0u, 6u, 7u, 12u, 0xFFFFu})
        EXPECT_FALSE(rcData(image, id)) << "id " << id;
    EXPECT_TRUE(platform::FindPeResource(image, 300, 7));
    EXPECT_FALSE(platform::FindPeResource(image, 300, 1));
}

TEST_P(PeLibrary, TheFirstLanguageIsTaken)
{
    const QImage picture = platform::DecodeJpeg(*rcData(image, 2));
    EXPECT_EQ(picture.size(), QSize(12, 4));  // the English gray one, not the blue 3x3
}

// Cutting the file anywhere may lose a resource but never gives a different one.
TEST_P(PeLibrary, TruncatedLibraryNeverReadsPastItsEnd)
{
    for (const Expected& e : expected) {
        // The step of 61 bytes is odd, so the cuts fall at changing alignments, inside fields as
        // well as between them.
        for (std::size_t length = 0; length < image.size(); length += 61) {
            const Bytes cut(image.begin(), image.begin() + long(length));
            const auto found = rcData(cut, e.id);
            // With any byte of the resource missing the lookup must fail. Once all its bytes are
            // there it may still fail, so a hit is checked but not required.
            if (length < e.offset + e.size) {
                EXPECT_FALSE(found) << "id " << e.id << " cut at " << length;
            } else if (found) {
                EXPECT_EQ(std::size_t(found->data() - cut.data()), e.offset);
                EXPECT_EQ(found->size(), e.size);
            }
        }
    }
}

TEST_P(PeLibrary, DamagedHeadersGiveNothing)
{
    // The field at 0x3C holds the offset of the PE signature. The optional header follows 4
    // signature bytes and a 20-byte file header, hence 24. Its magic 0x010B, stored as 0B 01,
    // marks PE32 with data directories at 96; PE32+ has them at 112.
    const std::size_t pe = get32(image, 0x3C);
    const std::size_t optional = pe + 24;
    const std::size_t dataDirs = optional + (image[optional] == 0x0B && image[optional + 1] == 0x01 ? 96 : 112);
    struct Damage {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    // Each case overwrites four bytes, so fields of two bytes keep their neighbour by masking. The
    // resource directory is entry 2 of 8-byte entries, at dataDirs + 16; a directory count of 2,
    // stored just before the table, covers entries 0 and 1 and leaves it out. The section count is
    // the upper half of the word at pe + 4.
    const Damage cases[] = {
        {"no MZ", 0, 0x00005A4Eu | (get32(image, 0) & 0xFFFF0000u)},
        {"PE header past the end", 0x3C, std::uint32_t(image.size() - 8)},
        {"PE header far away", 0x3C, 0xFFFFFFF0u},
        {"no PE signature", pe, 0x00004550u ^ 0x20u},
        {"unknown optional header", optional, (get32(image, optional) & 0xFFFF0000u) | 0x0107u},
        {"too few data directories", dataDirs - 4, 2},
        {"resource directory outside every section", dataDirs + 16, 0x7FFF0000u},
        {"no resource directory", dataDirs + 16, 0},
        {"section table past the end", pe + 4, (get32(image, pe + 4) & 0xFFFFu) | (0xFFFFu << 16)},
    };
    for (const Damage& d : cases) {
        Bytes damaged = image;
        put32(damaged, d.at, d.value);
        EXPECT_FALSE(rcData(damaged, 1)) << d.what;
    }
}

// Resource 1's data entry is found by its size followed by code page 0 and
// reserved 0; shortening it by one byte proves it is the right one.
TEST_P(PeLibrary, DataEntriesPointingOutsideTheFileGiveNothing)
{
    ASSERT_EQ(expected.front().id, 1u);
    const Expected red = expected.front();
    std::size_t entry = 0;
    // A data entry is four 32-bit fields: address, size, code page, reserved. Here `at` stands on
    // the size, so the entry starts 4 bytes earlier and the reserved field lies 8 bytes later. The
    // last match wins.
    for (std::size_t at = 4; at + 4 <= red.offset; at += 4) {
        if (get32(image, at) == red.size && get32(image, at + 8) == 0)
            entry = at - 4;
    }
    ASSERT_NE(entry, 0u);
    Bytes shorter = image;
    put32(shorter, entry + 4, red.size - 1);
    ASSERT_TRUE(rcData(shorter, 1));
    EXPECT_EQ(rcData(shorter, 1)->size(), red.size - 1);

    // Added to a 32-bit start, 0xFFFFFFFF wraps to one less than that start, so a plain sum would
    // look in range. The image's own size runs past the end from any start above zero.
    for (std::uint32_t size : {0xFFFFFFFFu, std::uint32_t(image.size())}) {
        Bytes damaged = image;
        put32(damaged, entry + 4, size);
        EXPECT_FALSE(rcData(damaged, 1)) << size;
    }
    Bytes damaged = image;
    // An address this high also wraps when the size is added: 0xFFFFFF00 plus 634 gives 0x17A.
    put32(damaged, entry, 0xFFFFFF00u);
    EXPECT_FALSE(rcData(damaged, 1));
}

// Runs every PeLibrary test twice, as the two formats place the data directories differently.
INSTANTIATE_TEST_SUITE_P(Pe32AndPe32Plus, PeLibrary, ::testing::Values("test32", "test64"));

TEST(PeResources, ReadsAResourceFromAFile)
{
    const auto red = platform::ReadRcDataResource(std::string(BRINMOR_TEST_PE_DIR) + "test32.dll", 1);
    ASSERT_TRUE(red);
    EXPECT_EQ(red->size(), 634u);
    EXPECT_FALSE(platform::ReadRcDataResource(std::string(BRINMOR_TEST_PE_DIR) + "test32.dll", 9));
    EXPECT_THROW(platform::ReadRcDataResource(std::string(BRINMOR_TEST_PE_DIR) + "absent.dll", 1),
                 platform::Error);
}

TEST(PeResources, NonPeInputGivesNothing)
{
    // From empty input through a bare "MZ" to 4096 bytes of 0xFF, where any offset read from the
    // header is huge.
    const std::vector<Bytes> inputs = {{}, {'M'}, {'M', 'Z'}, Bytes(64, 0), Bytes(4096, 0xFF)};
    for (const Bytes& input : inputs)
        EXPECT_FALSE(rcData(input, 1)) << input.size();
}

TEST(JpegImage, DecodesPicturesAtTheirSizeAndColour)
{
    const std::string dir = BRINMOR_TEST_PE_DIR;
    const QImage red = platform::DecodeJpeg(readFile(dir + "red.jpg"));
    ASSERT_EQ(red.size(), QSize(6, 10));
    // JPEG is lossy, so colours are compared within a tolerance, at a pixel in the middle of the
    // picture.
    const QColor pixel = red.pixelColor(3, 5);
    EXPECT_NEAR(pixel.red(), 200, 6);
    EXPECT_NEAR(pixel.green(), 30, 6);
    EXPECT_NEAR(pixel.blue(), 30, 6);

    const QImage gray = platform::DecodeJpeg(readFile(dir + "gray.jpg"));
    ASSERT_EQ(gray.size(), QSize(12, 4));
    EXPECT_NEAR(qGray(gray.pixel(0, 0)), 128, 3);
    EXPECT_EQ(platform::DecodeJpeg(readFile(dir + "noise.jpg")).size(), QSize(64, 64));
}

TEST(JpegImage, BrokenDataIsInvalidAndNeverEndsTheProcess)
{
    const std::string dir = BRINMOR_TEST_PE_DIR;
    const Bytes noise = readFile(dir + "noise.jpg");
    Bytes flipped = noise;
    // Flips bits at offsets 700, 797, 894 and so on, leaving the first 700 bytes as they were.
    for (std::size_t i = 700; i < flipped.size(); i += 97)
        flipped[i] ^= 0x5A;
    // libjpeg by default only warns about data that ends early and fills in the rest; a null
    // picture is required here, so such warnings have to count as failures.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"text", readFile(dir + "text.bin")},
        {"ends early", readFile(dir + "cut.jpg")},
        {"only the start marker", {0xFF, 0xD8}},
        {"headers only", Bytes(noise.begin(), noise.begin() + 200)},
        {"scan without its end", Bytes(noise.begin(), noise.end() - 2)},
        {"damaged scan", flipped},
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_TRUE(platform::DecodeJpeg(bytes).isNull()) << what;
}

namespace {

// The headers of a three-component JPEG up to its first scan, then a little
// scan data: enough for libjpeg to size its buffers, never a whole picture.
Bytes jpegHeader(std::uint16_t width, std::uint16_t height, bool progressive)
{
    const auto hi = [](std::uint16_t v) { return std::uint8_t(v >> 8); };
    const auto lo = [](std::uint16_t v) { return std::uint8_t(v & 0xFF); };
    // The start marker, then a quantisation table segment: its length 0x43 is 67, for 2 length
    // bytes, 1 table id and the 64 ones added next.
    Bytes bytes = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    bytes.insert(bytes.end(), 64, 1);
    // The frame length 0x11 is 17: 8 fixed bytes and 3 for each of three components. Height comes
    // before width, and 0x22 gives the first component twice the resolution of the others both
    // ways.
    const Bytes frame = {0xFF, std::uint8_t(progressive ? 0xC2 : 0xC0), 0x00, 0x11, 8, hi(height), lo(height),
                         hi(width), lo(width), 3, 1, 0x22, 0, 2, 0x11, 0, 3, 0x11, 0};
    // A progressive first scan carries only coefficient 0, so its range ends at 0; a baseline scan
    // must cover 0 to 63.
    const Bytes scan = {0xFF, 0xDA, 0x00, 0x0C, 3, 1, 0, 2, 0, 3, 0, 0, std::uint8_t(progressive ? 0 : 63), 0};
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    bytes.insert(bytes.end(), scan.begin(), scan.end());
    bytes.insert(bytes.end(), 32, 0x00);
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

// The most address space this process has held at once, in bytes.
std::uint64_t peakAddressSpace()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The kernel gives the figure in kB after the label; stoull skips the blanks before the
        // number.
        if (line.starts_with("VmPeak:"))
            return std::stoull(line.substr(7)) * 1024;
    }
    return 0;
}

}  // namespace

TEST(JpegImage, OversizedHeadersAreRefusedBeforeDecoding)
{
    using platform::JpegFault;
    struct Case {
        std::uint16_t width, height;
        bool progressive;
        JpegFault fault;
    };
    // Sides are judged separately: 65500x16 is refused for its width, and 16x2049 for being one
    // above the limit, though both have few pixels compared with the accepted 2048x2048.
    const Case cases[] = {
        {65500, 65500, true, JpegFault::TooLarge},
        {65500, 65500, false, JpegFault::TooLarge},
        {65500, 16, true, JpegFault::TooLarge},
        {16, 2049, false, JpegFault::TooLarge},
        // At the limit the header is accepted; the missing picture data then fails.
        {2048, 2048, true, JpegFault::Invalid},
        {166, 368, false, JpegFault::Invalid},
    };
    for (const Case& c : cases) {
        // Starts as None here, and as Invalid before the good picture below, so the decoder has to
        // write the fault in both outcomes.
        JpegFault fault = JpegFault::None;
        EXPECT_TRUE(platform::DecodeJpeg(jpegHeader(c.width, c.height, c.progressive), &fault).isNull());
        EXPECT_EQ(fault, c.fault) << c.width << "x" << c.height << (c.progressive ? " progressive" : "");
    }

    JpegFault fault = JpegFault::Invalid;
    EXPECT_FALSE(platform::DecodeJpeg(readFile(std::string(BRINMOR_TEST_PE_DIR) + "red.jpg"), &fault).isNull());
    EXPECT_EQ(fault, JpegFault::None);
}

// A huge progressive header once had libjpeg reserve tens of gigabytes for its
// coefficients before anything refused it.
TEST(JpegImage, HugeProgressiveHeaderReservesNoMemory)
{
    const Bytes header = jpegHeader(65500, 65500, true);
    // The peak never falls, so the difference is what decoding added beyond the earlier maximum.
    // It counts address space reserved but not touched, which resident memory would not show. The
    // header is built beforehand to stay out of the measure, and growth must remain under 64 MiB.
    const std::uint64_t before = peakAddressSpace();
    ASSERT_GT(before, 0u);
    EXPECT_TRUE(platform::DecodeJpeg(header).isNull());
    EXPECT_LT(peakAddressSpace() - before, 64u << 20);
}

// The library delivered with the game holds the twelve stages, each fitting Image1.
TEST(PeResources, TheGameLibraryHoldsTwelvePictures)
{
    // The library is looked for beside the test executable, which needs a running
    // QCoreApplication.
    const std::string path = QCoreApplication::applicationDirPath().toStdString() + "/brinmor.dll";
    for (std::uint32_t stage = 1; stage <= 12; ++stage) {
        const auto bytes = platform::ReadRcDataResource(path, stage);
        ASSERT_TRUE(bytes) << stage;
        const QImage picture = platform::DecodeJpeg(*bytes);
        ASSERT_FALSE(picture.isNull()) << stage;
        EXPECT_LE(picture.width(), 166);
        EXPECT_LE(picture.height(), 368);
    }
    EXPECT_FALSE(platform::ReadRcDataResource(path, 13));
}

}  // namespace
