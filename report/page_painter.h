#pragma once

#include "report/draw_op.h"
#include "report/page_face.h"
#include "report/page_sources.h"

#include <QImage>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <vector>

class QPainter;

// The one drawing backend of the report sheet: it draws a list of drawing
// operations with QPainter onto any device (printer page, PDF, picture).
// Safe on a worker thread for devices that allow it (QImage, QPdfWriter,
// QPrinter), once a QGuiApplication exists (fonts).
namespace hc::report {

// The pictures a sheet shows beside its texts.
struct PageImages {
    QImage picture; // the report picture; null leaves the box blank
    QImage logo; // null draws no logo
};

// Where the form's units land on a device.
struct PageTarget {
    double scaleX = 1; // device pixels per unit of the form
    double scaleY = 1;
    QPointF origin; // device position of the form's origin
    double pixelsPerPoint = 96.0 / 72.0; // device pixels per point of font size
    // Paper: wrapped lines lie where the fitting measured them, at any resolution.
    bool paper = false;
};

// A printed form (16开 or A4) on a device of this resolution whose (0, 0) is
// the paper's top-left corner: the page origin lies at the form's margins.
PageTarget paperTarget(PageForm form, double dpiX, double dpiY);

// The exported picture: pixels are units, fonts at the screen's 96 dpi.
PageTarget exportTarget();

void paintPage(QPainter& painter, const DrawOps& ops, const PageImages& images, const PageTarget& target);

// The exported page: 570 × 770, cleared to white, then drawn.
QImage renderExportPicture(const DrawOps& ops, const PageImages& images);

// A printed form drawn on a white picture of the whole paper at this resolution.
QImage renderPaperPicture(PageForm form, const DrawOps& ops, const PageImages& images, double dpi);

// The resolution a picture of the form is drawn at: 100 dpi for the paper
// forms, 96 for the exported picture.
int pictureDpi(PageForm form);

// A JPEG of the picture at quality 100 without chroma subsampling, saying it
// has this resolution; empty on failure.
std::vector<std::uint8_t> encodeExportJpeg(const QImage& picture, int dpi = 96);

// The sheet as a PDF: a printed form on its paper size, the export form on a
// page of 570 × 770 pixels at 96 dpi; one page of operations after the other.
// The document's title is `title`. False with a reason when the file cannot
// be written.
bool writePdf(const std::filesystem::path& file, PageForm form, const std::vector<DrawOps>& pages,
    const PageImages& images, const QString& title, QString* error = nullptr);
// A one-page sheet without a title.
bool writePdf(const std::filesystem::path& file, PageForm form, const DrawOps& ops, const PageImages& images,
    QString* error = nullptr);

// What the hint line says when a sheet is printed, previewed or exported: the
// characters no installed face has, and that the exported picture cut a block
// short. Empty when all is well.
QString sheetNotice(const std::vector<DrawOps>& pages, bool cutShort);

// The document title of a sheet's PDF and print job: the report title and the
// patient's name.
QString documentTitle(const PageSources& sources);

} // namespace hc::report
