#include "report/logo.h"

#include "report/picture_decoding.h"
#include "report/qimage_bridge.h"

#include <QPainter>
#include <QPainterPath>

#include <fstream>
#include <iterator>

namespace hc::report {

namespace {

// A user's logo larger than this is not a logo; it is not read.
constexpr std::uintmax_t kMaxLogoFileBytes = 64 * 1024 * 1024;

// One heart with its point at the origin and its lobes upward, one unit high.
QPainterPath heart()
{
    QPainterPath lobes;
    lobes.addEllipse(QPointF(-0.25, -0.72), 0.27, 0.27);
    lobes.addEllipse(QPointF(0.25, -0.72), 0.27, 0.27);
    QPainterPath point;
    point.moveTo(0, 0);
    point.lineTo(-0.505, -0.64);
    point.lineTo(0.505, -0.64);
    point.closeSubpath();
    return lobes.united(point);
}

} // namespace

QImage builtInEmblem()
{
    QImage image(kEmblemSize, kEmblemSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 24, 36));
    const QPainterPath one = heart();
    // Four hearts, points meeting in the middle, lobes outward: a cross.
    for (int quarter = 0; quarter < 4; ++quarter) {
        QTransform t;
        t.translate(kEmblemSize / 2.0, kEmblemSize / 2.0);
        t.rotate(90.0 * quarter);
        t.scale(50.0, 50.0);
        p.drawPath(t.map(one));
    }
    return image;
}

QImage loadLogo(LogoChoice choice, const std::filesystem::path& userPictureFile)
{
    if (choice == LogoChoice::BuiltIn)
        return builtInEmblem();
    if (choice != LogoChoice::UserPicture)
        return {};
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(userPictureFile, ec);
    if (ec || size > kMaxLogoFileBytes)
        return {};
    std::ifstream in(userPictureFile, std::ios::binary);
    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    const auto picture = decodePicture(bytes);
    return picture ? toQImage(*picture) : QImage();
}

LogoChoice logoChoiceOf(std::string_view stored)
{
    if (stored == "默认")
        return LogoChoice::BuiltIn;
    if (stored == "自选")
        return LogoChoice::UserPicture;
    return LogoChoice::None;
}

} // namespace hc::report
