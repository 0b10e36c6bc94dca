/*
 * Builds the report sheet of a stored examination as PDF bytes in memory. It shows the record's
 * examination, with `today` standing in for a missing date, then decodes the record's picture,
 * loads the logo and fits the sheet to the paper form. The PDF is written into a private temporary
 * folder and read back. Any failed step returns an empty vector.
 */
#include "app/stored_sheet_pdf.h"

#include "records/examination_input.h"
#include "report/font_measure.h"
#include "report/logo.h"
#include "report/page_painter.h"
#include "report/qimage_bridge.h"
#include "report/sheet_fitting.h"

#include <QFile>
#include <QTemporaryDir>

namespace hc::app {

std::vector<std::uint8_t> storedSheetPdf(const records::ExamRecord& record, const SheetChoices& choices,
    report::PageForm form, const std::filesystem::path& logoFile, const platform::DateTime& today)
{
    const report::PageSources sources
        = sheetSources(records::shownExamination(record, records::emptyRecordArea(today)),
            report::PageOrigin::Record, choices);
    report::PageImages images;
    images.picture = report::decodeJpegToQImage(record.picture);
    images.logo = report::loadLogo(sources.logo, logoFile);
    const report::FittedSheet fitted = report::fitSheet(sources, form, report::FontMeasure(form));
    // The PDF writer wants a file; a private folder keeps it from other users.
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    if (!report::writePdf(path.toStdString(), form, fitted.pages, images, report::documentTitle(sources)))
        return {};
    // QTemporaryDir deletes the folder and the PDF when `folder` leaves scope, so the file must be
    // read here, before returning.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Each char of the byte array is converted into a std::uint8_t element of the returned vector.
    return { bytes.begin(), bytes.end() };
}

} // namespace hc::app
