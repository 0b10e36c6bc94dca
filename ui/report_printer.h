#pragma once

#include "report/report_sheet.h"

#include <QString>

class QPrinter;

// The report sheet on a printer: the default printer without a dialog, or the
// printer of the print preview. Safe on a worker thread (it touches no widget).
namespace hc::ui {

// Asks the printer for the form's paper (16开 19700 × 27100 or A4 21000 ×
// 29700 hundredths of a millimetre), portrait, coordinates from the paper's
// corner.
void setUpPrinter(QPrinter& printer, report::PageForm form);

// Draws the sheet on a printer set up as above, fitted to its places and
// continued on more pages when it must be; the job is named by the report
// title and the patient. False when the job cannot begin.
bool paintOnPrinter(QPrinter& printer, const report::ReportSheet& sheet, report::PageForm form);

// Prints the sheet on the system's default printer. Empty on success, else
// the hint that tells the user why nothing was printed.
QString printOnDefaultPrinter(const report::ReportSheet& sheet, report::PageForm form);

} // namespace hc::ui
