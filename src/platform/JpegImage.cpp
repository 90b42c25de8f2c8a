#include "platform/JpegImage.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h expects size_t and FILE to be declared already.
#include <jpeglib.h>

namespace platform {
namespace {

// libjpeg's own buffers (a progressive picture keeps all its coefficients)
// beyond this make it fail instead of allocating: the largest picture allowed
// needs under 32 MB.
constexpr long kMaxLibjpegMemory = 64L * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

[[noreturn]] void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

// libjpeg reports damaged data (a file cut short among them) as a warning and
// goes on with invented data; for us such a picture is invalid.
void onMessage(j_common_ptr info, int level)
{
    if (level < 0)
        onError(info);
}

void discardMessage(j_common_ptr) {}

// Adobe writes CMYK inverted; this gives the usual look for both kinds.
QRgb fromInvertedCmyk(const JSAMPLE* p)
{
    const int c = p[0], m = p[1], y = p[2], k = p[3];
    return qRgb(c * k / 255, m * k / 255, y * k / 255);
}

// Runs the decoder; every object with a destructor lives in the caller, so a
// longjmp out of libjpeg skips none.
JpegFault decode(jpeg_decompress_struct& info, ErrorManager& errors, std::span<const std::uint8_t> data,
                 QImage& image)
{
    if (setjmp(errors.escape))
        return JpegFault::Invalid;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxLibjpegMemory;
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Before jpeg_start_decompress, which sets up every buffer the picture needs.
    if (info.image_width > kMaxJpegSide || info.image_height > kMaxJpegSide)
        return JpegFault::TooLarge;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (image.isNull())
        return JpegFault::Invalid;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk) {
            // Four bytes per pixel either way, so each row converts in place.
            auto* pixels = reinterpret_cast<QRgb*>(row);
            for (JDIMENSION x = 0; x < info.output_width; ++x)
                pixels[x] = fromInvertedCmyk(row + 4 * x);
        }
    }
    jpeg_finish_decompress(&info);
    return JpegFault::None;
}

}  // namespace

QImage DecodeJpeg(std::span<const std::uint8_t> data, JpegFault* fault)
{
    if (fault)
        *fault = JpegFault::Invalid;
    if (data.empty())
        return {};
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    errors.base.output_message = discardMessage;
    QImage image;
    const JpegFault result = decode(info, errors, data, image);
    jpeg_destroy_decompress(&info);
    if (fault)
        *fault = result;
    return result == JpegFault::None ? image : QImage();
}

}  // namespace platform
