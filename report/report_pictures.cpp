/*
 * Holds up to two report pictures and rebuilds their composition whenever they change. A single
 * picture is fitted whole into the canvas. In a pair, each picture is fitted into a half-slot and
 * set left or right on a white canvas. Scaling goes through Qt's smooth transformation, with a
 * round trip through QImage. placePicture, setOnlyPicture and removeHalf update current, previous
 * and count and then recompose; clear and resizeCanvas keep the canvas size.
 */
#include "report/report_pictures.h"

#include "report/qimage_bridge.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <utility>

namespace hc::report {

using platform::RgbImage;

namespace {

RgbImage whiteCanvas(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    RgbImage canvas(width, height);
    std::fill(canvas.pixels.begin(), canvas.pixels.end(), std::uint8_t(255));
    return canvas;
}

RgbImage scaled(const RgbImage& picture, int width, int height)
{
    // At the same size the picture is returned as a copy, without the QImage round trip.
    if (picture.width == width && picture.height == height)
        return picture;
    return fromQImage(
        toQImage(picture).scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Copies src onto dst at (x, y), clipped to dst.
void blit(RgbImage& dst, const RgbImage& src, int x, int y)
{
    // Parts of src outside dst are skipped; a negative x or y starts reading inside src at (left -
    // x) and (row - y).
    const int left = std::max(0, x);
    const int right = std::min(dst.width, x + src.width);
    if (right <= left)
        return;
    for (int row = std::max(0, y); row < std::min(dst.height, y + src.height); ++row)
        std::memcpy(dst.row(row) + left * 3, src.row(row - y) + (left - x) * 3, std::size_t(right - left) * 3);
}

void composeSingle(ReportPictures& p)
{
    p.placement = PicturePlacement::Single;
    p.composition = fitPicture(p.current, p.canvas.width, p.canvas.height);
}

void composePair(ReportPictures& p)
{
    const ReportCanvas& canvas = p.canvas;
    RgbImage sim = whiteCanvas(canvas.width, canvas.height);
    // NewOnLeft puts current on the left and previous on the right; otherwise the two are swapped.
    const RgbImage& left = p.placement == PicturePlacement::NewOnLeft ? p.current : p.previous;
    const RgbImage& right = p.placement == PicturePlacement::NewOnLeft ? p.previous : p.current;
    if (!sim.isNull()) {
        blit(sim, fitPicture(left, canvas.halfWidth, canvas.height), 0, 0);
        // With width 1001 and halfWidth 500, the left slot covers columns 0–499 and the right
        // starts at 501, leaving column 500 white.
        blit(sim, fitPicture(right, canvas.halfWidth, canvas.height), canvas.width - canvas.halfWidth + 1, 0);
    }
    // Without a canvas size sim is null, and the composition stays null.
    p.composition = std::move(sim);
}

} // namespace

void ReportPictures::clear()
{
    // Everything is reset by assignment from a default object; only the canvas size is carried
    // over.
    const ReportCanvas size = canvas;
    *this = ReportPictures {};
    canvas = size;
    composition = whiteCanvas(size.width, size.height);
}

void ReportPictures::resizeCanvas(const ReportCanvas& size)
{
    canvas = size;
    // Pictures already on the area keep their composition at the old size until the next placement
    // recomposes it.
    if (count == 0)
        composition = whiteCanvas(size.width, size.height);
}

const RgbImage& ReportPictures::shown() const
{
    // A reference is returned, so the empty case needs an object that outlives the call.
    static const RgbImage none;
    if (count == 0)
        return none;
    return count == 1 ? current : composition;
}

FitRect fitRect(int w, int h, int W, int H)
{
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return {};
    // A picture proportionally wider than the canvas fills the width. For 400×200 into 300×300,
    // drawn = 200/400 × 300 = 150, which gives the rect (0, 75, 300, 150).
    if (double(w) / h >= double(W) / H) {
        const int drawn = static_cast<int>(double(h) / w * W);
        return { 0, (H - drawn) / 2, W, drawn };
    }
    const int drawn = static_cast<int>(double(w) / h * H);
    return { (W - drawn) / 2, 0, drawn, H };
}

RgbImage fitPicture(const RgbImage& picture, int W, int H)
{
    RgbImage canvas = whiteCanvas(W, H);
    if (canvas.isNull() || picture.isNull())
        return canvas;
    const FitRect r = fitRect(picture.width, picture.height, W, H);
    if (r.width > 0 && r.height > 0)
        blit(canvas, scaled(picture, r.width, r.height), r.x, r.y);
    return canvas;
}

void placePicture(ReportPictures& p, RgbImage picture, PictureSide side)
{
    if (p.count > 0)
        p.previous = std::move(p.current);
    p.current = std::move(picture);
    // A third picture overwrites the old previous, and count stays at 2.
    p.count = std::min(p.count + 1, 2);
    if (p.count == 1) {
        composeSingle(p);
        return;
    }
    p.placement = side == PictureSide::Right ? PicturePlacement::NewOnRight : PicturePlacement::NewOnLeft;
    composePair(p);
}

void setOnlyPicture(ReportPictures& p, RgbImage picture)
{
    p.previous = {};
    p.current = std::move(picture);
    p.count = 1;
    composeSingle(p);
}

void removeHalf(ReportPictures& p, int x, int canvasWidth)
{
    if (p.count <= 1) {
        p.clear();
        return;
    }
    // Only a click strictly right of centre counts as the right half; with width 800, x = 400
    // counts as left.
    const bool rightHalf = 2 * x > canvasWidth;
    const bool currentOnRight = p.placement == PicturePlacement::NewOnRight;
    // A click on current's side removes current, and previous takes its place; otherwise previous
    // is dropped.
    if (rightHalf == currentOnRight)
        p.current = std::move(p.previous);
    p.previous = {};
    p.count = 1;
    composeSingle(p);
}

RgbImage pictureFromBytes(std::span<const std::uint8_t> bytes)
{
    // The decoders are tried in turn on the same bytes. Qt is the last resort, limited to under 64
    // MiB of input and to platform::kMaxPixels once loaded.
    if (auto bmp = platform::decodeBmp(bytes))
        return std::move(*bmp);
    if (auto jpeg = platform::decodeJpeg(bytes))
        return std::move(*jpeg);
    QImage image;
    if (bytes.size() < 64 * 1024 * 1024
        && image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()))
        && std::int64_t(image.width()) * image.height() <= platform::kMaxPixels)
        return fromQImage(image);
    return {};
}

} // namespace hc::report
