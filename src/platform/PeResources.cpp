/*
 * Pulls one resource, chosen by numeric type and id, out of a Windows PE file held in memory.
 * ReadRcDataResource loads the file and asks FindPeResource, which has PeImage parse the headers
 * into a section list and the resource root, then walk the directory tree down to the data.
 * Addresses in the tree are relative to the loaded image, so fileOffset maps them to file
 * positions through the sections. Malformed input gives an empty result; a file that cannot be
 * opened throws.
 */
#include "platform/PeResources.h"

#include "platform/Errors.h"
#include "platform/Paths.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Little-endian, as PE files are, on any host. Neither reader checks bounds: callers first prove
// the range with fits or fileOffset.
std::uint16_t u16(Bytes b, std::uint64_t at)
{
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}

std::uint32_t u32(Bytes b, std::uint64_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}

// Subtracts instead of adding at and size, so that huge values from a damaged file cannot wrap
// round and pass.
bool fits(Bytes b, std::uint64_t at, std::uint64_t size)
{
    return at <= b.size() && size <= b.size() - at;
}

struct Section {
    std::uint32_t virtualAddress;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
};

class PeImage {
public:
    explicit PeImage(Bytes image) : FImage(image) {}

    // Parses the headers; false for anything that is not a well-formed PE file.
    bool parse();
    std::optional<Bytes> resource(std::uint32_t type, std::uint32_t id) const;

private:
    // The file bytes behind [rva, rva + size), which must lie within what one
    // section holds in the file.
    std::optional<std::uint64_t> fileOffset(std::uint64_t rva, std::uint64_t size) const;
    // The entry with this numeric id in the directory at dirOffset (relative to
    // the resource root); its raw OffsetToData field.
    std::optional<std::uint32_t> findEntry(std::uint32_t dirOffset, std::optional<std::uint32_t> id) const;

    Bytes FImage;
    std::vector<Section> FSections;
    std::uint32_t FResourceRva = 0;
    std::uint32_t FResourceSize = 0;
};

constexpr std::uint32_t kSubdirectoryBit = 0x80000000u;
constexpr std::uint32_t kNameBit = 0x80000000u;
constexpr int kResourceDirectoryIndex = 2;

bool PeImage::parse()
{
    if (!fits(FImage, 0, 0x40) || FImage[0] != 'M' || FImage[1] != 'Z')
        return false;
    const std::uint64_t pe = u32(FImage, 0x3C);
    // 24 bytes cover the four-byte signature and the 20-byte file header, from which the section
    // count and optional header size are read next.
    if (!fits(FImage, pe, 24) || std::memcmp(FImage.data() + pe, "PE\0\0", 4) != 0)
        return false;
    const std::uint16_t sectionCount = u16(FImage, pe + 6);
    const std::uint16_t optionalSize = u16(FImage, pe + 20);
    const std::uint64_t optional = pe + 24;
    if (!fits(FImage, optional, optionalSize) || optionalSize < 2)
        return false;

    // The data directories sit at a different place in PE32 and PE32+.
    std::uint64_t countField = 0;
    switch (u16(FImage, optional)) {
    case 0x10B: countField = 92; break;
    case 0x20B: countField = 108; break;
    default: return false;
    }
    if (countField + 4 > optionalSize)
        return false;
    const std::uint32_t dirCount = u32(FImage, optional + countField);
    // Each directory entry takes 8 bytes, so the resource entry starts at 92 + 4 + 16 = 112 in
    // PE32 and at 128 in PE32+.
    const std::uint64_t resourceDir = countField + 4 + 8 * kResourceDirectoryIndex;
    if (dirCount <= kResourceDirectoryIndex || resourceDir + 8 > optionalSize)
        return false;
    FResourceRva = u32(FImage, optional + resourceDir);
    FResourceSize = u32(FImage, optional + resourceDir + 4);

    // The section table starts where the optional header's declared size ends, so that size is
    // used and not a fixed one.
    const std::uint64_t table = optional + optionalSize;
    if (!fits(FImage, table, std::uint64_t(sectionCount) * 40))
        return false;
    for (std::uint64_t i = 0; i < sectionCount; ++i) {
        const std::uint64_t s = table + i * 40;
        FSections.push_back({u32(FImage, s + 12), u32(FImage, s + 16), u32(FImage, s + 20)});
    }
    // An image without resources fails here too, so its caller sees the same empty result as for
    // an absent id.
    return FResourceRva != 0 && FResourceSize != 0;
}

std::optional<std::uint64_t> PeImage::fileOffset(std::uint64_t rva, std::uint64_t size) const
{
    for (const Section& s : FSections) {
        if (rva < s.virtualAddress || rva - s.virtualAddress > s.rawSize)
            continue;
        const std::uint64_t within = rva - s.virtualAddress;
        if (size > s.rawSize - within)
            continue;
        // With a section at address 0x1000 whose data starts at file offset 0x400, address 0x1010
        // maps to 0x410.
        const std::uint64_t at = std::uint64_t(s.rawOffset) + within;
        if (fits(FImage, at, size))
            return at;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> PeImage::findEntry(std::uint32_t dirOffset, std::optional<std::uint32_t> id) const
{
    const auto dir = fileOffset(std::uint64_t(FResourceRva) + dirOffset, 16);
    if (!dir)
        return std::nullopt;
    const std::uint32_t named = u16(FImage, *dir + 12);
    const std::uint32_t numbered = u16(FImage, *dir + 14);
    // The entries follow the 16-byte directory header, named ones first; both kinds are checked as
    // one block of 8 bytes each before any is read.
    const auto entries = fileOffset(std::uint64_t(FResourceRva) + dirOffset + 16, 8ull * (named + numbered));
    if (!entries)
        return std::nullopt;
    for (std::uint64_t i = 0; i < named + numbered; ++i) {
        const std::uint32_t name = u32(FImage, *entries + 8 * i);
        const std::uint32_t data = u32(FImage, *entries + 8 * i + 4);
        // Without an id the first entry is taken, named or not. With one, named entries are passed
        // over, since their first field is a string offset and not a number.
        if (!id || ((name & kNameBit) == 0 && name == *id))
            return data;
    }
    return std::nullopt;
}

std::optional<Bytes> PeImage::resource(std::uint32_t type, std::uint32_t id) const
{
    // Root -> type -> id -> first language -> data entry. The first two steps must
    // lead to subdirectories, the last to a leaf.
    std::uint32_t at = 0;
    // The depth is fixed, so a damaged directory that points back to itself cannot cause an
    // endless loop.
    for (std::optional<std::uint32_t> key : {std::optional(type), std::optional(id)}) {
        const auto entry = findEntry(at, key);
        if (!entry || (*entry & kSubdirectoryBit) == 0)
            return std::nullopt;
        at = *entry & ~kSubdirectoryBit;
    }
    const auto language = findEntry(at, std::nullopt);
    if (!language || (*language & kSubdirectoryBit) != 0)
        return std::nullopt;
    const auto leaf = fileOffset(std::uint64_t(FResourceRva) + *language, 16);
    if (!leaf)
        return std::nullopt;
    // Unlike the directory offsets, which count from the resource root, this address counts from
    // the image base, so it goes to fileOffset without FResourceRva.
    const std::uint32_t dataRva = u32(FImage, *leaf);
    const std::uint32_t dataSize = u32(FImage, *leaf + 4);
    const auto data = fileOffset(dataRva, dataSize);
    if (!data)
        return std::nullopt;
    // A view into the caller's bytes, not a copy: it is valid only while they are.
    return FImage.subspan(*data, dataSize);
}

}  // namespace

std::optional<std::span<const std::uint8_t>> FindPeResource(std::span<const std::uint8_t> image,
                                                            std::uint32_t type, std::uint32_t id)
{
    PeImage pe(image);
    if (!pe.parse())
        return std::nullopt;
    return pe.resource(type, id);
}

std::optional<std::vector<std::uint8_t>> ReadRcDataResource(const std::string& path, std::uint32_t id)
{
    std::ifstream file(NativePath(path), std::ios::binary);
    if (!file)
        throw Error("Cannot open file \"" + path + "\". " + std::strerror(errno));
    const std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        throw Error("Cannot read file \"" + path + "\".");
    const auto found = FindPeResource(image, kRtRcData, id);
    if (!found)
        return std::nullopt;
    // Copied out because found points into image, which is destroyed on return.
    return std::vector<std::uint8_t>(found->begin(), found->end());
}

}  // namespace platform
