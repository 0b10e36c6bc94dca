#pragma once

#include "report/page_sources.h"
#include "report/text_measure.h"

#include <QFontMetricsF>

#include <map>
#include <utility>

// The page face measured as it is drawn: on paper at the PDF's and printer's
// 1200 dpi, in the exported picture at its 96 dpi with the whole pixel sizes
// it is drawn in. Needs a QGuiApplication; one object per thread.
namespace hc::report {

class FontMeasure final : public TextMeasure {
public:
    explicit FontMeasure(PageForm form);
    // The form as a PDF draws it: the exported picture's pixels at 1200 dpi
    // too, where the face's small sizes are not hinted into whole pixels.
    static FontMeasure forPdf(PageForm form);

    double width(std::string_view utf8, double points, bool bold) const override;
    LineMetrics lineMetrics(double points) const override;

private:
    FontMeasure(double pixelsPerPoint, double unitsPerPixel);
    const QFontMetricsF& metrics(double points, bool bold) const;

    double m_pixelsPerPoint;
    double m_unitsPerPixel;
    // By tenths of a point and weight: a sheet asks for few sizes many times.
    mutable std::map<std::pair<long, bool>, QFontMetricsF> m_metrics;
};

} // namespace hc::report
