#pragma once

#include "report/page_sources.h"

#include <QImage>

#include <filesystem>

// The medical logo of the report sheet: the built-in emblem or the hospital's
// own picture.
namespace hc::report {

inline constexpr int kEmblemSize = 106;

// The built-in emblem: a red cross of four hearts on white, 106 × 106.
QImage builtInEmblem();

// The logo picture of a choice: the emblem, the user's picture decoded from
// the file's content (BMP, JPEG or GIF, whatever its name), or nothing. A
// missing or undecodable file gives a null image, so no logo is drawn.
QImage loadLogo(LogoChoice choice, const std::filesystem::path& userPictureFile);

// The logo choice stored as "默认", "自选" or "不显"; anything else shows no
// logo, like "不显".
LogoChoice logoChoiceOf(std::string_view stored);

} // namespace hc::report
