#pragma once

#include <QImage>

#include <cstdint>
#include <span>

namespace platform {

// Why a picture gave no image.
enum class JpegFault {
    None,
    Invalid,   // not a JPEG, damaged, cut short, or more memory than allowed
    TooLarge,  // a side beyond kMaxJpegSide: refused from its header, nothing decoded
};

// The game's pictures are 166 x 368; a side of up to 2048 leaves room for much
// larger ones and keeps a picture's pixels and libjpeg's buffers to a few tens
// of megabytes.
inline constexpr std::uint32_t kMaxJpegSide = 2048;

// Decodes a JPEG held in memory. Any libjpeg error or warning, including data
// that ends before the image does, gives a null image; the process never exits.
// The size is checked before decoding starts, so a huge header costs nothing.
QImage DecodeJpeg(std::span<const std::uint8_t> data, JpegFault* fault = nullptr);

}  // namespace platform
