/*
 * Puts a report sheet on paper. setUpPrinter sets the form's paper size, and paintOnPrinter fits
 * the sheet's sources into pages and paints them one after another. printOnDefaultPrinter chains
 * both on the system default printer and turns any failure into a hint for the user.
 */
#include "ui/report_printer.h"

#include "report/font_measure.h"
#include "report/page_layout.h"
#include "report/sheet_fitting.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace hc::ui {

void setUpPrinter(QPrinter& printer, report::PageForm form)
{
    const report::PaperGeometry paper = report::paperGeometry(form);
    // Sizes come in hundredths of a millimetre, so 21000 × 29700 becomes 210 × 297 mm; ExactMatch
    // keeps that size instead of matching it to a nearby standard one.
    const QPageSize size(QSizeF(paper.width / 100.0, paper.height / 100.0), QPageSize::Millimeter,
        form == report::PageForm::PaperA4 ? QStringLiteral("A4") : QStringLiteral("16开"), QPageSize::ExactMatch);
    printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // The sheet's origin is measured from the paper's corner, not from the
    // printable area, so the same page comes out on every printer.
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("超声报告单"));
}

bool paintOnPrinter(QPrinter& printer, const report::ReportSheet& sheet, report::PageForm form)
{
    const report::FittedSheet fitted = report::fitSheet(sheet.sources, form, report::FontMeasure(form));
    const QString title = report::documentTitle(sheet.sources);
    if (!title.isEmpty())
        printer.setDocName(title);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The page target maps the form onto the printer's logical dpi, so the same layout scales to
    // each printer.
    const report::PageTarget target = report::paperTarget(form, printer.logicalDpiX(), printer.logicalDpiY());
    bool paged = true;
    for (std::size_t i = 0; i < fitted.pages.size() && paged; ++i) {
        // The first page is open once begin() succeeds; each later page needs newPage(), and a
        // false from it stops the loop and makes the result false.
        paged = i == 0 || printer.newPage();
        if (paged)
            report::paintPage(painter, fitted.pages[i], sheet.images, target);
    }
    return painter.end() && paged;
}

QString printOnDefaultPrinter(const report::ReportSheet& sheet, report::PageForm form)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return QStringLiteral("报告未能打印：没有找到默认打印机。");
    QPrinter printer(info, QPrinter::HighResolution);
    setUpPrinter(printer, form);
    if (!paintOnPrinter(printer, sheet, form) || printer.printerState() == QPrinter::Error)
        return QStringLiteral("报告未能打印：打印机出错，请检查打印机。");
    return {};
}

} // namespace hc::ui
