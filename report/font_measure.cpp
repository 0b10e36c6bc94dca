/*
 * Measures text widths and line heights in the page face as each form draws it, in the form's own
 * units. Each object fixes pixels per point and form units per pixel. width and lineMetrics both
 * read metrics(), which builds one QFontMetricsF per size and weight and keeps it in m_metrics.
 */
#include "report/font_measure.h"

#include "report/page_face.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace hc::report {

namespace {

constexpr double kPrinterDpi = 1200;
constexpr double kScreenDpi = 96;
constexpr double kHundredthsPerInch = 2540;

} // namespace

// Paper: 1200/72 ≈ 16.67 pixels a point and 2540/1200 ≈ 2.117 hundredths of a millimetre a pixel.
// Export: 96/72 ≈ 1.33 pixels a point and one unit a pixel.
FontMeasure::FontMeasure(PageForm form)
    : FontMeasure(form == PageForm::Export ? kScreenDpi / 72 : kPrinterDpi / 72,
        form == PageForm::Export ? 1 : kHundredthsPerInch / kPrinterDpi)
{
}

FontMeasure::FontMeasure(double pixelsPerPoint, double unitsPerPixel)
    : m_pixelsPerPoint(pixelsPerPoint)
    , m_unitsPerPixel(unitsPerPixel)
{
}

FontMeasure FontMeasure::forPdf(PageForm form)
{
    if (form != PageForm::Export)
        return FontMeasure(form);
    // 96/1200 = 0.08 turns the 1200-dpi pixels back into export pixels.
    return FontMeasure(kPrinterDpi / 72, kScreenDpi / kPrinterDpi);
}

const QFontMetricsF& FontMeasure::metrics(double points, bool bold) const
{
    // 10.5 points is keyed as 105.
    const std::pair<long, bool> key { std::lround(points * 10), bold };
    auto it = m_metrics.find(key);
    if (it == m_metrics.end())
        it = m_metrics.emplace(key, QFontMetricsF(pageFont(points, bold, m_pixelsPerPoint))).first;
    return it->second;
}

double FontMeasure::width(std::string_view utf8, double points, bool bold) const
{
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return metrics(points, bold).horizontalAdvance(text) * m_unitsPerPixel;
}

LineMetrics FontMeasure::lineMetrics(double points) const
{
    const QFontMetricsF& fm = metrics(points, false);
    // For 10 points in the picture, 13.33 rounds to 13 pixels, so the em box top lies 11.44 pixels
    // above the baseline.
    const double em = std::max(1L, std::lround(points * m_pixelsPerPoint)); // the pixel size drawn
    const double top = kEmBoxAscent * em;
    // As the painter spaces wrapped lines: never closer than their own height.
    const double spacing = std::max(fm.lineSpacing(), fm.ascent() + fm.descent());
    return { (fm.ascent() - top) * m_unitsPerPixel, (top + fm.descent()) * m_unitsPerPixel,
        spacing * m_unitsPerPixel };
}

} // namespace hc::report
