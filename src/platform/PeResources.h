#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Reads raw-data resources out of a Windows resource library (PE32 or PE32+)
// without loading it: the file is only parsed, and every offset and size is
// checked against the bytes actually present before it is followed.
namespace platform {

inline constexpr std::uint32_t kRtRcData = 10;

// The bytes of resource (type, id) in its first language, as a view into image;
// nullopt when the image is not a PE file, has no such resource, or any
// structure on the way points outside the file.
std::optional<std::span<const std::uint8_t>> FindPeResource(std::span<const std::uint8_t> image,
                                                            std::uint32_t type, std::uint32_t id);

// Reads the library file and copies RCDATA resource id out of it. Throws Error
// when the file cannot be read; nullopt when the resource is absent or damaged.
std::optional<std::vector<std::uint8_t>> ReadRcDataResource(const std::string& path, std::uint32_t id);

}  // namespace platform
