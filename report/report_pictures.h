#pragma once

#include "platform/imaging.h"

#include <cstdint>
#include <span>

// The pictures of the report being composed on the 诊断 page: the current and
// the previous picture placed on the report picture area, and their composition
// at full resolution (what is printed and what a save stores). In memory only;
// 新建 clears them.
namespace hc::report {

enum class PictureSide { Left, Right };

// Where the current picture of a pair sits.
enum class PicturePlacement { Single, NewOnRight, NewOnLeft };

// The hidden report picture canvas (模拟诊断画板) and its half-slot (合并图片画板),
// whose sizes follow from the capture geometry.
struct ReportCanvas {
    int width = 0;
    int height = 0;
    int halfWidth = 0; // the half-slot is halfWidth × height

    bool isEmpty() const { return width <= 0 || height <= 0; }
};

struct ReportPictures {
    // A picture whose data could not be decoded still counts, as a null image:
    // it takes its place on the area and shows nothing.
    platform::RgbImage current;
    platform::RgbImage previous;
    // The content of the report picture canvas: white with no picture on the
    // area; null only while the canvas has no size yet.
    platform::RgbImage composition;
    int count = 0; // pictures on the area: 0, 1 or 2
    PicturePlacement placement = PicturePlacement::Single;
    // The canvas's size as the capture geometry last set it.
    ReportCanvas canvas;

    bool empty() const { return count == 0; }
    // No pictures; the canvas keeps its size and is white.
    void clear();
    // The capture geometry gave the canvas a new size. Pictures on the area stay
    // as they were composed; an empty canvas is white at the new size.
    void resizeCanvas(const ReportCanvas& size);
    // What the visible canvas 诊断画板 shows: one picture from its own data, a
    // pair as the composition; null with no picture.
    const platform::RgbImage& shown() const;
};

// The picture drawn whole and undistorted into a white canvas of W × H,
// centred; a null picture leaves the canvas white. Sizes truncate toward zero.
platform::RgbImage fitPicture(const platform::RgbImage& picture, int W, int H);
// Where fitPicture draws it: x, y, width, height.
struct FitRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const FitRect&) const = default;
};
FitRect fitRect(int w, int h, int W, int H);

// Places a picture on the report: the first alone, the second beside the first
// on the given side; a third pushes the oldest out.
void placePicture(ReportPictures& pictures, platform::RgbImage picture, PictureSide side);
// The capture into a new examination: the picture becomes the only one.
void setOnlyPicture(ReportPictures& pictures, platform::RgbImage picture);
// A double click at x on the visible canvas of width canvasWidth: a single
// picture goes, of a pair the one on the clicked half (the centre column counts
// as the left half).
void removeHalf(ReportPictures& pictures, int x, int canvasWidth);

// The bytes of a picture file (BMP, JPEG, or any format Qt reads); a null image
// when they are not a picture.
platform::RgbImage pictureFromBytes(std::span<const std::uint8_t> bytes);

} // namespace hc::report
