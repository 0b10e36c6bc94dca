/*
 * Turns a sheet's drawing operations into QPainter calls. Each device gets a PageTarget that maps
 * the form's units, origin and point sizes onto device pixels, and paintPage visits every
 * operation with one Painter holding that target. The picture renderers fill a white QImage of the
 * right size first. writePdf paints one page per operation list on a 1200 dpi QPdfWriter, and only
 * after the painter has ended does it read the finished file back so its fonts can be mended in
 * place.
 */
#include "report/page_painter.h"

#include "platform/gbk_text.h"
#include "platform/imaging.h"
#include "report/font_measure.h"
#include "report/page_layout.h"
#include "report/pdf_fonts.h"
#include "report/qimage_bridge.h"
#include "report/sheet_fitting.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace hc::report {

namespace {

// Hundredths of a millimetre per inch, so dpi / 2540 gives device pixels per unit of a paper form.
constexpr double kHundredthsPerInch = 2540.0;
constexpr double kScreenDpi = 96.0;
constexpr int kPdfResolution = 1200;

QFont fontFor(double points, bool bold, const PageTarget& t)
{
    return pageFont(points, bold, t.pixelsPerPoint);
}

// Line breaks left inside a line are the writer's lone CR or LF; they draw nothing.
QString drawable(const std::string& utf8)
{
    QString s = QString::fromStdString(utf8);
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

// The face's small sizes carry hinted metrics whose line spacing can be less
// than the lines' own height; the lines never reach into each other.
double lineSpacingOf(const QFontMetricsF& fm)
{
    return std::max(fm.lineSpacing(), fm.ascent() + fm.descent());
}

// The sheet's positions are the tops of the texts: they hang from the top of
// the ideographic em box, not from the face's ascent.
double ascentOf(const QFont& font)
{
    // The offset from a text's top down to its baseline depends only on the pixel size, never on
    // which face ends up drawing the text.
    return font.pixelSize() * kEmBoxAscent;
}

// Visitor for std::visit over DrawOp, with one overload per kind of operation. It keeps
// references, so the images and target must outlive it; paintPage holds both for its whole loop.
class Painter {
public:
    Painter(QPainter& p, const PageImages& images, const PageTarget& t)
        : m_p(p)
        , m_images(images)
        , m_t(t)
    {
    }

    // For example, on a 1200 dpi paper target, x = 2540 lands 1200 pixels to the right of the left
    // margin.
    QPointF at(int x, int y) const { return { m_t.origin.x() + x * m_t.scaleX, m_t.origin.y() + y * m_t.scaleY }; }
    QRectF box(int x, int y, int w, int h) const
    {
        return QRectF(at(x, y), QSizeF(w * m_t.scaleX, h * m_t.scaleY));
    }

    void operator()(const TextOp& op)
    {
        const QFont font = fontFor(op.size, op.bold, m_t);
        m_p.setFont(font);
        // QPainter places text by its baseline, so the operation's top is moved down by the em-box
        // ascent.
        m_p.drawText(at(op.x, op.y) + QPointF(0, ascentOf(font)), drawable(op.text));
    }
    void operator()(const WrappedOp& op)
    {
        const QFont font = fontFor(op.size, false, m_t);
        m_p.setFont(font);
        const QFontMetricsF fm(font, m_p.device());
        // On paper the spacing is the Paper16k measure's, in form units scaled to the device, so
        // lines land where they were measured at any resolution. On the export picture the
        // device's own metrics are used.
        const double spacing = m_t.paper
            ? FontMeasure(PageForm::Paper16k).lineMetrics(op.size).spacing * m_t.scaleY
            : lineSpacingOf(fm);
        QPointF line = at(op.x, op.y) + QPointF(0, ascentOf(font));
        for (const std::string& text : op.lines) {
            m_p.drawText(line, drawable(text));
            line.ry() += spacing;
        }
    }
    void operator()(const LineOp& op)
    {
        QPen pen(Qt::black);
        // The width scales with the form but never drops below one device pixel, so a thin rule
        // still shows at 96 dpi. A flat cap stops the line exactly at its end points.
        pen.setWidthF(std::max(1.0, op.pen * m_t.scaleY));
        pen.setCapStyle(Qt::FlatCap);
        m_p.setPen(pen);
        m_p.drawLine(at(op.x1, op.y1), at(op.x2, op.y2));
        // Restores a plain black pen so this width and cap do not carry over into later
        // operations.
        m_p.setPen(Qt::black);
    }
    void operator()(const PictureOp& op) { stretch(m_images.picture, op.x, op.y, op.w, op.h); }
    void operator()(const LogoOp& op) { stretch(m_images.logo, op.x, op.y, op.w, op.h); }

private:
    void stretch(const QImage& image, int x, int y, int w, int h)
    {
        if (image.isNull() || w <= 0 || h <= 0)
            return;
        // The image is stretched to fill the box, and its aspect ratio is not kept.
        m_p.drawImage(box(x, y, w, h), image);
    }

    QPainter& m_p;
    const PageImages& m_images;
    const PageTarget& m_t;
};

// Mends the fonts of the written PDF in place (pdf_fonts.h).
bool mendFonts(const QString& name, const std::vector<DrawnFace>& faces, QString* error)
{
    QFile pdf(name);
    if (!pdf.open(QIODevice::ReadOnly))
        return true; // written; only its fonts stay as Qt left them
    const QByteArray written = pdf.readAll();
    pdf.close();
    const std::string mended = withReadableFonts(written.toStdString(), faces);
    // Unchanged bytes are not written back, so a PDF with nothing to mend stays as Qt wrote it.
    if (mended == written.toStdString())
        return true;
    if (!pdf.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || pdf.write(mended.data(), static_cast<qint64>(mended.size()))
            != static_cast<qint64>(mended.size())) {
        if (error)
            *error = pdf.errorString();
        return false;
    }
    return true;
}

} // namespace

PageTarget paperTarget(PageForm form, double dpiX, double dpiY)
{
    const PaperGeometry paper = paperGeometry(form);
    PageTarget t;
    // At 1200 dpi one unit is 1200 / 2540 ≈ 0.472 pixels, so a 2000-unit margin puts the origin
    // about 945 pixels in.
    t.scaleX = dpiX / kHundredthsPerInch;
    t.scaleY = dpiY / kHundredthsPerInch;
    t.origin = QPointF(paper.leftMargin * t.scaleX, paper.topMargin * t.scaleY);
    t.pixelsPerPoint = dpiY / 72.0;
    t.paper = true;
    return t;
}

PageTarget exportTarget()
{
    PageTarget t;
    t.pixelsPerPoint = kScreenDpi / 72.0;
    return t;
}

void paintPage(QPainter& painter, const DrawOps& ops, const PageImages& images, const PageTarget& target)
{
    // save and restore leave the caller's pen, font and hints as they were, so the painter can go
    // on being used afterwards.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::black);
    Painter draw(painter, images, target);
    for (const DrawOp& op : ops)
        std::visit(draw, op);
    painter.restore();
}

QImage renderExportPicture(const DrawOps& ops, const PageImages& images)
{
    QImage picture(kExportWidth, kExportHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    paintPage(painter, ops, images, exportTarget());
    return picture;
}

QImage renderPaperPicture(PageForm form, const DrawOps& ops, const PageImages& images, double dpi)
{
    const PaperGeometry paper = paperGeometry(form);
    // The paper size in pixels, rounded. For example, 21000 units at 100 dpi is 21000 × 100 / 2540
    // ≈ 826.8, which gives 827 pixels.
    const QSize size(static_cast<int>(std::lround(paper.width * dpi / kHundredthsPerInch)),
        static_cast<int>(std::lround(paper.height * dpi / kHundredthsPerInch)));
    QImage picture(size, QImage::Format_RGB32);
    // The resolution is stored as dots per metre: 100 dpi / 0.0254 ≈ 3937.
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    paintPage(painter, ops, images, paperTarget(form, dpi, dpi));
    return picture;
}

std::vector<std::uint8_t> encodeExportJpeg(const QImage& picture, int dpi)
{
    return platform::encodeJpeg(fromQImage(picture), 100, { dpi, true });
}

int pictureDpi(PageForm form)
{
    return form == PageForm::Export ? static_cast<int>(kScreenDpi) : 100;
}

QString sheetNotice(const std::vector<DrawOps>& pages, bool cutShort)
{
    QStringList notes;
    if (cutShort)
        notes << QStringLiteral("报告内容过长，导出图片中已截断");
    // The texts of all pages are checked together, so the notice covers the whole sheet.
    std::vector<std::string> texts;
    for (const DrawOps& page : pages) {
        std::vector<std::string> more = textsOf(page);
        texts.insert(texts.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    const QString missing = unprintableCharacters(texts);
    if (!missing.isEmpty())
        notes << QStringLiteral("以下字符无法打印：") + missing;
    return notes.join(QStringLiteral("；"));
}

QString documentTitle(const PageSources& sources)
{
    // Spaces are removed from the name only. An empty name gives the bare title, an empty title
    // gives the bare name, and both empty give an empty string.
    const QString name = QString::fromStdString(platform::removeAllSpaces(sources.name));
    const QString title = QString::fromStdString(sources.title);
    if (name.isEmpty())
        return title;
    return title.isEmpty() ? name : title + QStringLiteral(" ") + name;
}

bool writePdf(const std::filesystem::path& file, PageForm form, const DrawOps& ops, const PageImages& images,
    QString* error)
{
    return writePdf(file, form, std::vector<DrawOps> { ops }, images, QString(), error);
}

bool writePdf(const std::filesystem::path& file, PageForm form, const std::vector<DrawOps>& pages,
    const PageImages& images, const QString& title, QString* error)
{
    const QString name = QString::fromStdString(file.string());
    {
        // QPdfWriter says nothing about a file it cannot open; find out first.
        QFile probe(name);
        // Opening for writing truncates any existing file at once; the probe is closed again
        // before QPdfWriter opens the same name.
        if (!probe.open(QIODevice::WriteOnly)) {
            if (error)
                *error = probe.errorString();
            return false;
        }
    }
    QPdfWriter writer(name);
    writer.setResolution(kPdfResolution);
    writer.setCreator(QStringLiteral("hcultws"));
    writer.setTitle(title);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    PageTarget target;
    if (form == PageForm::Export) {
        // The export page in points is 570 × 72 / 96 = 427.5 by 577.5, so the PDF shows the
        // picture at its 96 dpi size.
        writer.setPageSize(QPageSize(QSizeF(kExportWidth * 72.0 / kScreenDpi, kExportHeight * 72.0 / kScreenDpi),
            QPageSize::Point, QString(), QPageSize::ExactMatch));
        // Each export pixel becomes 1200 / 96 = 12.5 device pixels, and each point of font size
        // becomes 1200 / 72 ≈ 16.7.
        target.scaleX = target.scaleY = kPdfResolution / kScreenDpi;
        target.pixelsPerPoint = kPdfResolution / 72.0;
    } else {
        const PaperGeometry paper = paperGeometry(form);
        // Hundredths of a millimetre become millimetres; ExactMatch keeps the size as given rather
        // than taking a nearby standard one.
        writer.setPageSize(QPageSize(QSizeF(paper.width / 100.0, paper.height / 100.0), QPageSize::Millimeter,
            QString(), QPageSize::ExactMatch));
        target = paperTarget(form, kPdfResolution, kPdfResolution);
    }
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("cannot write the PDF");
        return false;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // If the writer refuses a new page, the remaining pages are left out, and the file is
        // still ended and mended.
        if (i > 0 && !writer.newPage())
            break;
        paintPage(painter, pages[i], images, target);
    }
    if (!painter.end())
        return false;
    // The file is complete only once the painter has ended, so the fonts can be mended only after
    // that point.
    return mendFonts(name, fallbackFacesOf(pages), error);
}

} // namespace hc::report
