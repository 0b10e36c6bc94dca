#include "dicom/jpeg_frame.h"

namespace hc::dicom {

std::optional<JpegFrame> baselineFrame(std::span<const std::uint8_t> jpeg)
{
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != 0xFF)
            return std::nullopt;
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        const std::size_t length = (std::size_t { jpeg[at + 2] } << 8) | jpeg[at + 3];
        if (length < 2 || at + 2 + length > jpeg.size())
            return std::nullopt;
        const std::uint8_t* segment = jpeg.data() + at + 4;
        if (marker == 0xC0) {
            if (length < 8 || segment[0] != 8)
                return std::nullopt;
            JpegFrame frame;
            frame.rows = (segment[1] << 8) | segment[2];
            frame.columns = (segment[3] << 8) | segment[4];
            frame.samplesPerPixel = segment[5];
            if (frame.rows == 0 || frame.columns == 0 || length < 8u + 3u * frame.samplesPerPixel)
                return std::nullopt;
            if (frame.samplesPerPixel == 1) {
                frame.photometricInterpretation = "MONOCHROME2";
            } else if (frame.samplesPerPixel == 3) {
                // Chroma sampled as finely as the luminance is YBR_FULL; any
                // subsampling (4:2:2, and the 4:2:0 of most encoders) is described
                // as YBR_FULL_422, as the standard asks for JPEG Baseline.
                const bool same = segment[7] == segment[10] && segment[7] == segment[13];
                frame.photometricInterpretation = same ? "YBR_FULL" : "YBR_FULL_422";
            } else {
                return std::nullopt;
            }
            return frame;
        }
        // Any other start of frame is a process JPEG Baseline does not cover.
        if ((marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            || marker == 0xDA)
            return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace hc::dicom
