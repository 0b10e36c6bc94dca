/*
 * Turns the 诊断 and 记录 pages into report sheets and sends them to the printer, a preview, a PDF
 * file or a JPEG on the desktop. Every route starts from snapshot, which reads the page's boxes,
 * the sheet choices in the settings and the picture on the user-interface thread into a
 * ReportSheet value. A left click on either print button prints on the paper set in the settings.
 * A right release on a button stores its page in m_menuSource and opens the shared menu; the
 * preview and PDF entries then read that page. Printing goes through ReportPrintQueue, and
 * failures come back through jobFinished into the hint callback.
 */
#include "ui/report_sheet_controller.h"

#include "app/program_session.h"
#include "app/settings.h"
#include "app/sheet_sources.h"
#include "report/export_name.h"
#include "report/font_measure.h"
#include "report/logo.h"
#include "report/page_layout.h"
#include "report/qimage_bridge.h"
#include "report/sheet_fitting.h"
#include "ui/control_factory.h"
#include "ui/diagnosis_page.h"
#include "ui/entry_form.h"
#include "ui/picture_canvas.h"
#include "ui/record_area.h"
#include "ui/record_page.h"
#include "ui/report_print_queue.h"
#include "ui/report_printer.h"

#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

#include <fstream>

namespace hc::ui {

namespace {

// Shown by setPaper after the paper has been switched; kHintA4 is its counterpart.
const QString kHint16k = QStringLiteral(
    "当前用16开纸打印报告，若需A4纸打印请右击<打印报告>按钮或到设置标签页进行设置。");
const QString kHintA4 = QStringLiteral(
    "当前用A4纸打印报告，若需16开纸打印请右击<打印报告>按钮或到设置标签页进行设置。");
// Shown when the 记录 page is asked to print, preview or export a PDF while no examination is on it.
const QString kNothingShown = QStringLiteral("请先在记录树中选择一份检查记录。");

bool writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    // An empty byte vector counts as a failed encoding, so no empty file is created.
    if (bytes.empty())
        return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check makes errors that surface on the final flush count in good().
    out.close();
    if (out.good())
        return true;
    std::error_code ec;
    std::filesystem::remove(file, ec); // no half-written picture is left behind
    return false;
}

} // namespace

// The queue is a child of this object, so its destructor, which waits for jobs already submitted,
// runs when the controller is destroyed.
ReportSheetController::ReportSheetController(const ControlFactory& f, app::ProgramSession& session,
    DiagnosisPage& diagnosis, RecordPage& record, std::function<void(const QString&)> showHint, QWidget* window)
    : QObject(window)
    , m_session(session)
    , m_diagnosis(diagnosis)
    , m_record(record)
    , m_showHint(std::move(showHint))
    , m_window(window)
    , m_queue(new ReportPrintQueue(this))
    , m_printFunction(printOnDefaultPrinter)
{
    m_diagnosisButton = f.make<QPushButton>(&diagnosis, QStringLiteral("打印诊断报告按钮"), QStringLiteral("打印报告"));
    m_recordButton = f.make<QPushButton>(&record, QStringLiteral("打印记录报告按钮"), QStringLiteral("打印报告"));
    connect(m_diagnosisButton, &QPushButton::clicked, this, [this] { print(Source::Diagnosis); });
    connect(m_recordButton, &QPushButton::clicked, this, [this] { print(Source::Record); });
    // Both buttons share one eventFilter, which tells them apart by pointer to choose the menu's
    // source.
    m_diagnosisButton->installEventFilter(this);
    m_recordButton->installEventFilter(this);

    m_menu = new QMenu(window);
    m_menu->setObjectName(f.name(QStringLiteral("打印右键")));
    m_export = m_menu->addAction(QStringLiteral("导出报告到桌面"));
    m_menu->addSeparator();
    m_paper16k = m_menu->addAction(QStringLiteral("用16开纸打印"));
    m_paperA4 = m_menu->addAction(QStringLiteral("用A4纸打印"));
    m_menu->addSeparator();
    m_preview = m_menu->addAction(QStringLiteral("打印预览"));
    m_pdf = m_menu->addAction(QStringLiteral("导出PDF"));
    connect(m_export, &QAction::triggered, this, [this] { exportToDesktop(); });
    connect(m_paper16k, &QAction::triggered, this, [this] { setPaper(false); });
    connect(m_paperA4, &QAction::triggered, this, [this] { setPaper(true); });
    connect(m_preview, &QAction::triggered, this, &ReportSheetController::previewSheet);
    connect(m_pdf, &QAction::triggered, this, &ReportSheetController::exportPdf);

    // Runs on this object's thread after each job; an empty string means the print went through
    // and no hint is shown.
    connect(m_queue, &ReportPrintQueue::jobFinished, this, [this](const QString& failure) {
        if (!failure.isEmpty())
            m_showHint(failure);
    });
}

ReportSheetController::~ReportSheetController() = default;

report::PageForm ReportSheetController::paperForm() const
{
    // Any setting other than A4 prints on 16开.
    return m_session.settings().paperA4() ? report::PageForm::PaperA4 : report::PageForm::Paper16k;
}

report::ReportSheet ReportSheetController::snapshot(Source source, report::PageForm form) const
{
    return snapshot(source, form, nullptr);
}

report::ReportSheet ReportSheetController::snapshot(
    Source source, report::PageForm form, std::vector<std::uint8_t>* storedJpeg) const
{
    const app::SheetChoices choices = app::sheetChoicesOf(m_session.settings());
    report::ReportSheet sheet;
    if (source == Source::Diagnosis) {
        sheet.sources = app::sheetSources(m_diagnosis.form().read(), report::PageOrigin::Diagnosis, choices);
        // Printed: the composition at full resolution; exported: what the canvas shows.
        if (form == report::PageForm::Export) {
            // copy() detaches the sheet's image from the canvas, so later canvas changes do not
            // alter it; printing instead leaves the picture null when there is no composition.
            sheet.images.picture = m_diagnosis.diagnosisCanvas()->picture().copy();
        } else if (!m_session.reportPictures().composition.isNull()) {
            sheet.images.picture = report::toQImage(m_session.reportPictures().composition);
        }
    } else {
        // The boxes as they stand: what was typed over the stored values is reprinted.
        sheet.sources
            = app::sheetSources(m_record.recordArea()->form().read(), report::PageOrigin::Record, choices);
        // The stored picture of the examination shown, decoded from its JPEG form.
        const app::ShownRecord& shown = m_session.shownRecord();
        // With storedJpeg, as in print, the bytes are copied out and the picture is left null for
        // the job to decode. Preview and PDF pass no vector, so the picture is decoded here. With
        // no record shown there is no picture at all.
        if (shown.record && storedJpeg)
            *storedJpeg = shown.record->picture; // decoded by whoever draws
        else if (shown.record)
            sheet.images.picture = report::decodeJpegToQImage(shown.record->picture);
    }
    sheet.images.logo = report::loadLogo(sheet.sources.logo, m_session.paths().logoPictureFile());
    return sheet;
}

bool ReportSheetController::refusesEmptyRecord(Source source)
{
    // A year or month item leaves the record area empty: nothing to reprint.
    if (source != Source::Record || m_record.recordArea()->showsExamination())
        return false;
    m_showHint(kNothingShown);
    return true;
}

void ReportSheetController::tellAbout(const report::ReportSheet& sheet, report::PageForm form)
{
    // The notice is worked out from one unfitted page of the form with cutShort false, so it
    // reports only what layoutPage finds.
    const QString notice = report::sheetNotice({ report::layoutPage(sheet.sources, form) }, false);
    if (!notice.isEmpty())
        m_showHint(notice);
}

void ReportSheetController::print(Source source)
{
    if (refusesEmptyRecord(source))
        return;
    const report::PageForm form = paperForm();
    // The stored picture travels as its JPEG bytes: decoding it is the worker's
    // part, so the press returns sooner.
    std::vector<std::uint8_t> storedJpeg;
    report::ReportSheet sheet = snapshot(source, form, &storedJpeg);
    tellAbout(sheet, form);
    // The print function is captured by value, so a later setPrintFunction does not change a job
    // already queued. The lambda is mutable so the decoded picture can be written into its own
    // sheet.
    m_queue->submit([print = m_printFunction, sheet = std::move(sheet), storedJpeg = std::move(storedJpeg),
                        form]() mutable {
        if (!storedJpeg.empty())
            sheet.images.picture = report::decodeJpegToQImage(storedJpeg);
        return print(sheet, form);
    });
}

std::filesystem::path ReportSheetController::desktopFolder() const
{
    return m_session.machine().desktop();
}

std::filesystem::path ReportSheetController::exportToDesktop()
{
    const report::ReportSheet sheet = snapshot(Source::Diagnosis, report::PageForm::Export);
    const std::filesystem::path folder = desktopFolder();
    // An empty path from nextExportPath is reported the same way as a failed write.
    const std::filesystem::path file = report::nextExportPath(folder, sheet.sources.name);
    const report::FittedSheet fitted = report::fitSheet(
        sheet.sources, report::PageForm::Export, report::FontMeasure(report::PageForm::Export));
    // Only the first fitted page becomes the picture; fitted.cutShort is passed to the notice
    // below.
    const QImage page = report::renderExportPicture(fitted.pages.front(), sheet.images);
    if (file.empty()
        || !writeFile(file, report::encodeExportJpeg(page, report::pictureDpi(report::PageForm::Export)))) {
        m_showHint(QStringLiteral("报告未能导出：无法写入桌面文件夹 %1。")
                       .arg(QString::fromStdString(folder.string())));
        return {};
    }
    const QString notice = report::sheetNotice(fitted.pages, fitted.cutShort);
    if (!notice.isEmpty())
        m_showHint(notice);
    return file;
}

void ReportSheetController::setPaper(bool a4)
{
    // The setting is stored first, so the next paperForm() already reads it, and then paperChanged
    // tells the 设置 page.
    m_session.settings().setPaperA4(a4);
    m_showHint(a4 ? kHintA4 : kHint16k);
    emit paperChanged(a4);
}

void ReportSheetController::showMenu(Source source, const QPoint& globalPos)
{
    m_menuSource = source;
    // Exporting to the desktop is offered for the diagnosis page only, so the entry is hidden when
    // the menu opens from the record button.
    m_export->setVisible(source == Source::Diagnosis);
    m_menu->popup(globalPos);
}

bool ReportSheetController::eventFilter(QObject* watched, QEvent* event)
{
    // The menu opens on the right button's release, and returning true keeps that release from
    // reaching the button.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton
        && (watched == m_diagnosisButton || watched == m_recordButton)) {
        showMenu(watched == m_diagnosisButton ? Source::Diagnosis : Source::Record,
            static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ReportSheetController::previewSheet()
{
    if (refusesEmptyRecord(m_menuSource))
        return;
    const report::PageForm form = paperForm();
    const report::ReportSheet sheet = snapshot(m_menuSource, form);
    tellAbout(sheet, form);
    // The printer is created on the heap and deleted by the lambda below once the dialog, closed
    // with WA_DeleteOnClose, is destroyed.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    setUpPrinter(*printer, form);
    auto* dialog = new QPrintPreviewDialog(printer, m_window);
    dialog->setObjectName(QStringLiteral("打印预览窗口"));
    dialog->setWindowTitle(QStringLiteral("打印预览"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QObject::destroyed, dialog, [printer] { delete printer; });
    // The sheet is captured as it was when the entry was chosen, so each repaint of the preview
    // draws that same snapshot even if the page is edited meanwhile.
    connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [this, sheet, form](QPrinter* target) {
        if (!paintOnPrinter(*target, sheet, form))
            m_showHint(QStringLiteral("报告未能打印：打印机出错，请检查打印机。"));
    });
    dialog->open();
}

void ReportSheetController::exportPdf()
{
    if (refusesEmptyRecord(m_menuSource))
        return;
    const report::PageForm form = paperForm();
    const report::ReportSheet sheet = snapshot(m_menuSource, form);
    QString path;
    // A set asker replaces the save dialog; the dialog suggests the name stem followed by
    // 超声报告单.pdf on the desktop.
    if (m_askPdfPath) {
        path = m_askPdfPath();
    } else {
        const QString suggested = QString::fromStdString(
            (desktopFolder() / (report::exportNameStem(sheet.sources.name) + "超声报告单.pdf")).string());
        path = QFileDialog::getSaveFileName(m_window, QStringLiteral("导出PDF"), suggested,
            QStringLiteral("PDF文件 (*.pdf)"));
    }
    // A cancelled dialog gives an empty path, and nothing is written.
    if (path.isEmpty())
        return;
    // A name typed without the suffix, such as report, becomes report.pdf; REPORT.PDF is kept as
    // it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    const report::FittedSheet fitted = report::fitSheet(sheet.sources, form, report::FontMeasure(form));
    if (!report::writePdf(
            path.toStdString(), form, fitted.pages, sheet.images, report::documentTitle(sheet.sources))) {
        m_showHint(QStringLiteral("报告未能导出：无法写入 %1。").arg(path));
        return;
    }
    const QString notice = report::sheetNotice(fitted.pages, false);
    if (!notice.isEmpty())
        m_showHint(notice);
}

} // namespace hc::ui
