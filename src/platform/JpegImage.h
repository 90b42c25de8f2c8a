#pragma once

#include <QImage>

#include <cstdint>
#include <span>

namespace platform {

// Decodes a JPEG held in memory. Any libjpeg error or warning, including data
// that ends before the image does, gives a null image; the process never exits.
QImage DecodeJpeg(std::span<const std::uint8_t> data);

}  // namespace platform
