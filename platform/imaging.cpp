/*
 * Decodes and encodes JPEG through libjpeg, and reads and writes JPEG and BMP files. decodeRows is
 * the only decoding path. It checks the start marker, reads the header and caps the pixel count.
 * It may pick a reduced scale, turns CMYK into RGB and leaves rows the data never reaches black.
 * decodeJpeg and decodeJpegRows differ only in where the rows go. Fatal libjpeg errors in both
 * directions come back through the shared ErrorManager and a setjmp in the calling function. The
 * file helpers pair readFileBytes and writeFileAtomically with the in-memory codecs, and an empty
 * encoding counts as a failed write.
 */
#include "platform/imaging.h"
#include "platform/text_file.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include <jpeglib.h>

namespace hc::platform {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: we
// jump back to the caller's setjmp. Only libjpeg's C frames lie between the
// two, so no C++ destructor is skipped; state that must survive the jump lives
// on the heap, reached through pointers that are not changed after setjmp.
struct ErrorManager {
    // Must stay the first member, because onError casts libjpeg's error pointer back to the whole
    // ErrorManager.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Replaces libjpeg's default error exit. Control resumes at the setjmp in decodeRows or
// encodeJpeg, which then destroys the libjpeg object.
[[noreturn]] void onError(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr) { } // warnings (e.g. data ending early) stay quiet

// The one decoding loop (see decodeJpegRows in the header).
template <class Prepare, class RowOf>
bool decodeRows(std::span<const std::uint8_t> bytes, Prepare&& prepare, RowOf&& rowOf, int showWidth = 0,
    int showHeight = 0)
{
    // Every JPEG starts with SOI; this also keeps libjpeg away from empty input.
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    const auto scanline = std::make_unique<std::vector<std::uint8_t>>();
    jpeg_decompress_struct info;
    ErrorManager err;
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.output_message = onMessage;
    jpeg_create_decompress(&info);
    // Nonzero only when onError jumps back from a later libjpeg call.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // The width is widened to 64 bits before multiplying. For example, 10000 x 10000 is
    // 100,000,000 pixels, which is above 67,108,864 and is rejected.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK
        || static_cast<std::int64_t>(info.image_width) * info.image_height > kMaxPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // CMYK and YCCK come out as four CMYK components. Every other colour space, grey included, is
    // asked for as RGB.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // For example, a 4000x3000 picture shown in 500x500 gives fit 0.125 and a drawn size of
    // 500x375. The 1/8 scale gives 500x375, which is enough, so it is chosen.
    if (showWidth > 0 && showHeight > 0) {
        // The size it is drawn at: the whole picture in the given size, in proportion.
        const double fit = std::min(static_cast<double>(showWidth) / info.image_width,
            static_cast<double>(showHeight) / info.image_height);
        const double drawnWidth = info.image_width * fit;
        const double drawnHeight = info.image_height * fit;
        // The largest reduction is tried first. When none fills the drawn size, the picture is
        // decoded at full scale.
        for (unsigned denominator : { 8u, 4u, 2u }) {
            // libjpeg rounds a scaled size up.
            if ((info.image_width + denominator - 1) / denominator >= drawnWidth
                && (info.image_height + denominator - 1) / denominator >= drawnHeight) {
                info.scale_num = 1;
                info.scale_denom = denominator;
                break;
            }
        }
    }
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    const int components = info.output_components;
    // A prepare that returns false aborts the decode before any row is read.
    if (width <= 0 || height <= 0 || (components != 3 && components != 4) || !prepare(width, height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Only CMYK rows pass through this scratch buffer, at four bytes a pixel.
    scanline->resize(static_cast<std::size_t>(width) * 4);
    // Adobe writes CMYK inverted.
    const bool inverted = info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        // RGB rows go straight into the caller's row; CMYK rows are converted below.
        JSAMPROW row = components == 3 ? rowOf(y) : scanline->data();
        // Stopping here leaves the unread rows to the black fill after the loop.
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
        if (components == 4) {
            std::uint8_t* out = rowOf(y);
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = &(*scanline)[static_cast<std::size_t>(x) * 4];
                // Each colour is the product of the white parts of the ink and of black. For
                // example, an inverted pixel {200,100,50,128} gives k = 128 and red = 200*128/255
                // = 100.
                const int k = inverted ? p[3] : 255 - p[3];
                for (int c = 0; c < 3; ++c)
                    out[x * 3 + c] = static_cast<std::uint8_t>((inverted ? p[c] : 255 - p[c]) * k / 255);
            }
        }
    }
    // Rows the data did not reach are set to black.
    for (int y = static_cast<int>(info.output_scanline); y < height; ++y)
        std::memset(rowOf(y), 0, static_cast<std::size_t>(width) * 3);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Holds the output buffer that jpeg_mem_dest allocates and grows. It lives on the heap so it
// survives the longjmp, and the buffer is freed when the state goes away.
struct EncodeState {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ~EncodeState() { std::free(buffer); }
};

} // namespace

std::optional<RgbImage> decodeJpeg(std::span<const std::uint8_t> bytes)
{
    RgbImage image;
    const bool decoded = decodeRows(
        bytes,
        [&image](int width, int height) {
            image = RgbImage(width, height);
            return true;
        },
        [&image](int y) { return image.row(y); });
    if (!decoded)
        return std::nullopt;
    return image;
}

bool decodeJpegRows(std::span<const std::uint8_t> bytes, const std::function<bool(int, int)>& prepare,
    const std::function<std::uint8_t*(int)>& rowOf, int showWidth, int showHeight)
{
    return decodeRows(bytes, prepare, rowOf, showWidth, showHeight);
}

std::vector<std::uint8_t> encodeJpeg(const RgbImage& image, int quality, JpegOptions options)
{
    // The size check keeps every row() below inside the pixel vector.
    if (image.isNull()
        || image.pixels.size()
            != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
        return {};
    const auto state = std::make_unique<EncodeState>();
    jpeg_compress_struct info;
    ErrorManager err;
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.output_message = onMessage;
    jpeg_create_compress(&info);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        return {};
    }
    // libjpeg writes the buffer address and the final size back through these pointers.
    jpeg_mem_dest(&info, &state->buffer, &state->size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality is clamped, so 0 becomes 1 and 150 becomes 100.
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    if (options.dpi > 0) {
        info.write_JFIF_header = TRUE;
        info.density_unit = 1; // dots per inch
        // The value is clamped to the 16-bit field, so 70000 dpi is written as 65535.
        info.X_density = static_cast<UINT16>(std::clamp(options.dpi, 1, 65535));
        info.Y_density = info.X_density;
    }
    if (options.fullChroma) {
        // Setting every component's sampling factors to 1 keeps the chroma at full resolution.
        for (int c = 0; c < info.num_components; ++c) {
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const; the rows are only read.
        JSAMPROW row = const_cast<JSAMPROW>(image.row(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The encoded bytes are copied out, and the libjpeg buffer is freed with the state.
    return std::vector<std::uint8_t>(state->buffer, state->buffer + state->size);
}

// ---- files

namespace {

std::span<const std::uint8_t> asBytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

bool writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // An empty encoding means failure, and in that case the file is not written.
    return !bytes.empty()
        && writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace

std::optional<RgbImage> readJpegFile(const std::filesystem::path& path)
{
    const auto bytes = readFileBytes(path);
    // A file that cannot be read gives nullopt, just like bytes that do not decode.
    return bytes ? decodeJpeg(asBytes(*bytes)) : std::nullopt;
}

bool writeJpegFile(const std::filesystem::path& path, const RgbImage& image, int quality)
{
    const auto bytes = encodeJpeg(image, quality);
    return writeBytes(path, bytes);
}

std::optional<RgbImage> readBmpFile(const std::filesystem::path& path)
{
    const auto bytes = readFileBytes(path);
    return bytes ? decodeBmp(asBytes(*bytes)) : std::nullopt;
}

bool writeBmpFile(const std::filesystem::path& path, const RgbImage& image)
{
    const auto bytes = encodeBmp(image);
    return writeBytes(path, bytes);
}

} // namespace hc::platform
