#pragma once

// What the image pixel module says of a JPEG sent as it is: read from its
// frame header, never by decoding it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace hc::dicom {

struct JpegFrame {
    int rows = 0;
    int columns = 0;
    int samplesPerPixel = 0; // 1 or 3
    // MONOCHROME2; YBR_FULL_422 when the chroma is subsampled, YBR_FULL otherwise
    std::string photometricInterpretation;
};

// The frame of a baseline JPEG (8-bit Huffman, SOF0); nullopt for any other
// process (progressive, 12-bit, lossless) or a broken file, which the JPEG
// Baseline transfer syntax cannot carry.
std::optional<JpegFrame> baselineFrame(std::span<const std::uint8_t> jpeg);

} // namespace hc::dicom
