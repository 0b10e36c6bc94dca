/*
 * Builds the export bar (a date range, an editable department list, a button whose caption picks
 * everyone or the shown patient) and runs an export to an Excel workbook. runExport gathers the
 * filter, asks for a file, creates the single Run and a window-modal progress dialog, then calls
 * readRows. readRows reads records in time-boxed slices on the window's thread, or as one stream
 * from a server, and posts itself again through a zero timer until all are read. writeRows hands
 * the matching rows to a one-thread pool, whose progress and result are queued back to this
 * object; finishWriting and endRun close the run. While m_run is set no second export starts, and
 * its shared stop flag is how cancel and the destructor reach the writer.
 */
#include "ui/export_bar.h"

#include "app/machine.h"
#include "app/program_session.h"
#include "export/export_rows.h"
#include "export/workbook_writer.h"
#include "records/exam_store.h"
#include "records/pg_store.h"
#include "ui/control_factory.h"
#include "ui/prompter.h"
#include "ui/qt_text.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace hc::ui {

namespace {

// The button's caption is the export kind; runExport and switchKind compare it with these two
// texts.
const QString kEveryone = QStringLiteral("导出全员");
const QString kThisPatient = QStringLiteral("导出此人");
// Always the first list item; removeDepartmentAt offsets positions by one to step over it.
const QString kAllDepartments = QStringLiteral("所有科");
const QString kXlsFilter = QStringLiteral("EXCEL (*.xls)");
const QString kXlsxFilter = QStringLiteral("EXCEL 2007 (*.xlsx)");

// Records read between two turns of the window's event loop: a slice takes a
// few milliseconds, and slices go on until this much time has passed.
constexpr int kSliceRecords = 512;
// Example: slices of 512 records are read back to back until 15 ms have passed, then the event
// loop gets a turn.
constexpr int kBurstMilliseconds = 15;
// The progress bar: reading the table fills its first half, writing the second.
constexpr int kProgressSteps = 1000;

// The filter compares dates as these day numbers.
int dayNumberOf(const QDate& d)
{
    return exporting::dayNumber(d.year(), d.month(), d.day());
}

// A name without .xls or .xlsx gets the extension of the type chosen in the dialog.
QString withWorkbookExtension(const QString& path, const QString& chosenFilter)
{
    // A path with a recognised extension keeps it: "a.xlsx" chosen under the .xls type stays
    // .xlsx, while "a" under the 2007 type becomes "a.xlsx".
    if (exporting::formatOfPath(path.toStdString()))
        return path;
    return path + (chosenFilter == kXlsxFilter ? QStringLiteral(".xlsx") : QStringLiteral(".xls"));
}

} // namespace

// One export from the file choice to the end of writing. count is the record count taken at the
// start, next the read position, rows the matches so far, which writeRows moves out.
struct ExportBar::Run {
    Run(QString path, exporting::WorkbookFormat format, const exporting::ExportFilter& filter, int count)
        : path(std::move(path))
        , format(format)
        , filter(filter)
        , count(count)
    {
    }

    QString path;
    exporting::WorkbookFormat format;
    exporting::RowFilter filter;
    int count;
    int next = 0; // the next record to read
    std::vector<exporting::Row> rows;
    // Set by "取消"; the worker reads it between rows.
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
};

// Only left presses emit pressed; the base handler runs for every press.
void ExportSwitchLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed();
    QLabel::mousePressEvent(event);
}

ExportBar::ExportBar(const ControlFactory& f, QWidget* parent, app::ProgramSession& session,
    const app::Machine& machine, Prompter& prompter, ShownPatientSource shownPatient)
    : QFrame(parent)
    , m_session(session)
    , m_store(session.store())
    , m_machine(machine)
    , m_prompter(prompter)
    , m_shownPatient(std::move(shownPatient))
{
    // The frame is named and placed by the same stem.
    setObjectName(f.name(QStringLiteral("导出外形框")));
    setGeometry(f.metrics().rect(QStringLiteral("导出外形框")));
    setFrameShape(QFrame::StyledPanel);

    const platform::DateTime now = machine.now();
    const QDate today(now.year, now.month, now.day);
    // Both dates start at today, so the first export covers a single day.
    m_from = f.make<QDateEdit>(this, QStringLiteral("甲日期框"), today);
    f.make<QLabel>(this, QStringLiteral("至标签"), QStringLiteral("至"));
    m_to = f.make<QDateEdit>(this, QStringLiteral("乙日期框"), today);
    for (QDateEdit* box : { m_from, m_to }) {
        box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        box->setCalendarPopup(true);
    }
    m_department = f.make<QComboBox>(this, QStringLiteral("导出科组合框"));
    m_department->setEditable(true);
    m_department->addItem(kAllDepartments);
    m_button = f.make<QPushButton>(this, QStringLiteral("导出按钮"), kEveryone);
    m_switch = f.make<ExportSwitchLabel>(this, QStringLiteral("导出调节标签"), QStringLiteral("切换"));
    m_switch->setAlignment(Qt::AlignCenter);
    m_switch->setFrameShape(QFrame::StyledPanel);
    m_progressName = f.name(QStringLiteral("导出进度框"));
    // One thread, so at most one workbook is written at a time.
    m_worker.setMaxThreadCount(1);

    connect(m_button, &QPushButton::clicked, this, &ExportBar::runExport);
    connect(m_switch, &ExportSwitchLabel::pressed, this, &ExportBar::switchKind);
}

ExportBar::~ExportBar()
{
    // The stop flag makes the writer's progress callback answer false, so the wait ends sooner
    // than a full write.
    if (m_run)
        m_run->stop->store(true);
    m_worker.waitForDone();
}

void ExportBar::setDepartments(const QStringList& departments)
{
    m_department->clear();
    m_department->addItem(kAllDepartments);
    m_department->addItems(departments);
}

void ExportBar::addDepartment(const QString& department)
{
    m_department->addItem(department);
}

void ExportBar::removeDepartmentAt(int listPosition)
{
    // listPosition counts the caller's list without 所有科: position 0 removes item 1. A position out
    // of range is ignored.
    if (listPosition >= 0 && listPosition + 1 < m_department->count())
        m_department->removeItem(listPosition + 1);
}

void ExportBar::switchKind()
{
    // Any other caption is left unchanged.
    if (m_button->text() == kEveryone)
        m_button->setText(kThisPatient);
    else if (m_button->text() == kThisPatient)
        m_button->setText(kEveryone);
}

QString ExportBar::askForFile(const QString& suggestion, bool xlsxOnly)
{
    // xlsxOnly serves the second question asked when rows are too many for .xls.
    const QStringList filters
        = xlsxOnly ? QStringList { kXlsxFilter } : QStringList { kXlsFilter, kXlsxFilter };
    QString chosenFilter;
    const QString chosen = m_prompter.saveFileNameOfType(
        window(), QStringLiteral("导出EXCEL"), suggestion, filters, &chosenFilter);
    // A cancelled dialog gives an empty string, passed on unchanged so the caller stops.
    return chosen.isEmpty() ? chosen : withWorkbookExtension(chosen, chosenFilter);
}

void ExportBar::runExport()
{
    // A second click while a run is open is ignored.
    if (m_run)
        return;
    const QString kind = m_button->text();
    if (kind != kEveryone && kind != kThisPatient)
        return;
    // The department goes in as the shown text, 所有科 included; the patient is set only for 导出此人.
    exporting::ExportFilter filter { dayNumberOf(m_from->date()), dayNumberOf(m_to->date()),
        m_department->currentText().toStdString(), std::nullopt };
    if (kind == kThisPatient) {
        // With no patient source, or no name shown, nothing is exported and nothing is said.
        const ShownPatient shown = m_shownPatient ? m_shownPatient() : ShownPatient {};
        if (shown.name.isEmpty())
            return;
        filter.patient = exporting::Patient { shown.name.toStdString(), exporting::wantedSex(shown.sex.toStdString()) };
    }

    const std::u8string desktop = m_machine.desktop().u8string();
    const QString path = askForFile(
        QString::fromUtf8(reinterpret_cast<const char*>(desktop.data()), qsizetype(desktop.size())), false);
    // A closed store is checked only after the dialog and ends the export without a message.
    if (path.isEmpty() || !m_session.storeOpen())
        return;

    // askForFile has already given the path a workbook extension, which the dereference relies on.
    // The count is taken once, so records added later are not read.
    m_run = std::make_unique<Run>(
        path, *exporting::formatOfPath(path.toStdString()), filter, m_session.backend().count());

    m_progressBox = new QDialog(window());
    m_progressBox->setObjectName(m_progressName);
    m_progressBox->setWindowTitle(QStringLiteral("导出EXCEL"));
    m_progressBox->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(m_progressBox);
    layout->addWidget(new QLabel(QStringLiteral("正在导出，请稍候……"), m_progressBox));
    m_progressBar = new QProgressBar(m_progressBox);
    m_progressBar->setObjectName(m_progressName + QStringLiteral("进度条"));
    m_progressBar->setRange(0, kProgressSteps);
    m_progressBar->setMinimumWidth(320);
    layout->addWidget(m_progressBar);
    auto* cancel = new QPushButton(QStringLiteral("取消"), m_progressBox);
    cancel->setObjectName(m_progressName + QStringLiteral("取消按钮"));
    layout->addWidget(cancel, 0, Qt::AlignRight);
    // The lambda owns a copy of the stop flag, so it still works however the dialog's signals
    // come.
    const auto stop = m_run->stop;
    const auto stopRun = [stop, cancel] {
        stop->store(true);
        cancel->setEnabled(false);
    };
    connect(cancel, &QPushButton::clicked, m_progressBox, stopRun);
    // Closing the dialog or pressing Esc cancels like 取消.
    connect(m_progressBox, &QDialog::rejected, m_progressBox, stopRun);
    m_progressBox->show();

    // A small table is read here and now; a large one goes on between events.
    readRows();
}

void ExportBar::readRows()
{
    // A readRows posted before endRun finds no run and does nothing.
    if (!m_run)
        return;
    Run& run = *m_run;
    // Cancel is seen between bursts; a cancelled read ends without a message.
    if (run.stop->load()) {
        endRun();
        emit exportFinished();
        return;
    }
    bool failed = !m_session.storeOpen();
    // A server sends the rows as one stream.
    if (const records::ServerStore* server = m_session.server(); server && !failed && run.next < run.count) {
        failed = !server->forEachRecord(records::WithPicture::No, [&run](const records::ExamRecord& r) {
            if (run.filter.takes(r))
                run.rows.push_back(exporting::rowOf(r));
            return true;
        });
        run.next = run.count;
    }
    QElapsedTimer burst;
    burst.start();
    while (!failed && run.next < run.count) {
        // Example: count 1200, next 1024: last = min(1200, 1536) - 1 = 1199, a slice of 176
        // records.
        const int last = std::min(run.count, run.next + kSliceRecords) - 1;
        const auto slice = m_store.recordsIn(run.next, last);
        // A slice shorter than asked counts as a read failure.
        failed = !slice || static_cast<int>(slice->size()) != last - run.next + 1;
        if (failed)
            break;
        for (const records::ExamRecord& r : *slice) {
            if (run.filter.takes(r))
                run.rows.push_back(exporting::rowOf(r));
        }
        run.next = last + 1;
        if (burst.elapsed() >= kBurstMilliseconds)
            break;
    }
    if (!failed && run.next < run.count) {
        // Reading fills the first half in 64-bit arithmetic: 1024 of 2048 read gives 250.
        m_progressBar->setValue(static_cast<int>(std::int64_t { kProgressSteps / 2 } * run.next / run.count));
        // The zero timer lets painting and 取消 run before the next burst.
        QTimer::singleShot(0, this, &ExportBar::readRows);
        return;
    }

    // A read failure warns and an empty result informs; no file is written in either case.
    if (failed || run.rows.empty()) {
        endRun();
        if (failed)
            m_prompter.inform(
                window(), QStringLiteral("提示"), qtText(exporting::kCannotRead), Prompter::Icon::Warning);
        else
            m_prompter.inform(window(), QStringLiteral("提示"), qtText(exporting::kNothingToExport),
                Prompter::Icon::Information);
        emit exportFinished();
        return;
    }
    // One .xls sheet holds 65,535 examinations: offer .xlsx rather than drop rows.
    if (run.format == exporting::WorkbookFormat::Xls
        && run.rows.size() > std::size_t { exporting::kXlsMaxRows }) {
        // The dialog is hidden while the questions are asked and shown again only if writing goes
        // on.
        m_progressBox->hide();
        const QString question = qtText(exporting::tooManyForXlsQuestion(static_cast<int>(run.rows.size())));
        QString path;
        if (m_prompter.askYesNo(window(), QStringLiteral("询问"), question, true)) {
            const QFileInfo info(run.path);
            // The suggestion keeps the folder and base name with .xlsx in place of .xls.
            path = askForFile(info.dir().filePath(info.completeBaseName() + QStringLiteral(".xlsx")), true);
        }
        // Declining, cancelling or choosing a non-.xlsx name ends the run with no file.
        if (path.isEmpty()
            || exporting::formatOfPath(path.toStdString()) != exporting::WorkbookFormat::Xlsx) {
            endRun();
            emit exportFinished();
            return;
        }
        run.path = path;
        run.format = exporting::WorkbookFormat::Xlsx;
        m_progressBox->show();
    }
    writeRows();
}

void ExportBar::writeRows()
{
    Run& run = *m_run;
    // Reading done marks the halfway point of the bar.
    m_progressBar->setValue(kProgressSteps / 2);
    // The rows move into a shared vector the worker task owns, so endRun can drop the Run while
    // the writer still reads them.
    auto rows = std::make_shared<const std::vector<exporting::Row>>(std::move(run.rows));
    run.rows.clear();
    // Path and stop flag are copied into the task; it touches `this` only through queued calls.
    m_worker.start([this, rows, stop = run.stop, path = run.path.toStdString(), format = run.format] {
        const std::size_t count = rows->size();
        const exporting::WriteResult result
            = exporting::writeWorkbook(path, format, *rows, [this, &stop, count](std::size_t done) {
                  // Queued to the window's thread; dropped should the bar be gone by then.
                  QMetaObject::invokeMethod(
                      this, [this, done, count] { showWriteProgress(done, count); }, Qt::QueuedConnection);
                  // The writer goes on while this returns true; 取消 turns it false.
                  return !stop->load();
              });
        // The result is handled on the window's thread.
        QMetaObject::invokeMethod(
            this, [this, result] { finishWriting(result); }, Qt::QueuedConnection);
    });
}

void ExportBar::showWriteProgress(std::size_t rowsDone, std::size_t rowCount)
{
    // The bar is null after endRun, and a zero row count would divide by zero. Example: 300 of
    // 1200 written gives 500 + 125 = 625.
    if (m_progressBar && rowCount > 0)
        m_progressBar->setValue(
            kProgressSteps / 2 + static_cast<int>(kProgressSteps / 2 * rowsDone / rowCount));
}

void ExportBar::finishWriting(const exporting::WriteResult& result)
{
    // Read before endRun resets m_run.
    const bool stopped = m_run && m_run->stop->load();
    const QString path = m_run ? m_run->path : QString();
    endRun();
    // A cancelled write that failed says nothing.
    if (stopped && result.status == exporting::WriteStatus::Ok) {
        // "取消" came after the writer's last look at it: the new file goes as well.
        QFile::remove(path);
    } else if (result.status == exporting::WriteStatus::CannotWrite) {
        m_prompter.inform(
            window(), QStringLiteral("提示"), qtText(exporting::kCannotWrite), Prompter::Icon::Warning);
    } else if (result.status == exporting::WriteStatus::Ok && result.cutCells > 0) {
        m_prompter.inform(window(), QStringLiteral("提示"),
            qtText(exporting::cutCellsMessage(result.cutCells)), Prompter::Icon::Information);
    }
    emit exportFinished();
}

void ExportBar::endRun()
{
    m_run.reset();
    if (m_progressBox) {
        m_progressBox->hide();
        m_progressBox->deleteLater();
        // With the pointers nulled, progress calls still queued after the end find no bar and do
        // nothing.
        m_progressBox = nullptr;
        m_progressBar = nullptr;
    }
}

} // namespace hc::ui
