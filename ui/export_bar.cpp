#include "ui/export_bar.h"

#include "export/export_rows.h"
#include "export/workbook_writer.h"
#include "records/exam_store.h"
#include "ui/control_factory.h"
#include "ui/prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>

namespace hc::ui {

namespace {

const QString kEveryone = QStringLiteral("导出全员");
const QString kThisPatient = QStringLiteral("导出此人");
const QString kAllDepartments = QStringLiteral("所有科");
const QString kXlsFilter = QStringLiteral("EXCEL(*.xls)");
const QString kXlsxFilter = QStringLiteral("EXCEL 2007(*.xlsx)");

QString q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int dayNumberOf(const QDate& d)
{
    return exporting::dayNumber(d.year(), d.month(), d.day());
}

// The save dialog's default extension: a name without .xls or .xlsx gets .xls.
QString withWorkbookExtension(const QString& path)
{
    if (exporting::formatOfPath(path.toStdString()))
        return path;
    return path + QStringLiteral(".xls");
}

} // namespace

void ExportSwitchLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed();
    QLabel::mousePressEvent(event);
}

ExportBar::ExportBar(const ControlFactory& f, QWidget* parent, records::ExamStore& store, Prompter& prompter,
    ShownPatientSource shownPatient)
    : QFrame(parent)
    , m_store(store)
    , m_prompter(prompter)
    , m_shownPatient(std::move(shownPatient))
{
    setObjectName(f.name(QStringLiteral("导出外形框")));
    setGeometry(f.metrics().rect(QStringLiteral("导出外形框")));
    setFrameShape(QFrame::StyledPanel);

    const QDate today = QDate::currentDate();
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

    connect(m_button, &QPushButton::clicked, this, &ExportBar::runExport);
    connect(m_switch, &ExportSwitchLabel::pressed, this, &ExportBar::switchKind);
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
    if (listPosition >= 0 && listPosition + 1 < m_department->count())
        m_department->removeItem(listPosition + 1);
}

void ExportBar::switchKind()
{
    if (m_button->text() == kEveryone)
        m_button->setText(kThisPatient);
    else if (m_button->text() == kThisPatient)
        m_button->setText(kEveryone);
}

QString ExportBar::askForFile(const QString& suggestion, bool xlsxOnly)
{
    const QString filter = xlsxOnly ? kXlsxFilter : kXlsFilter + QStringLiteral(";;") + kXlsxFilter;
    const QString chosen = m_prompter.saveFileName(window(), QStringLiteral("导出EXCEL"), suggestion, filter);
    return chosen.isEmpty() ? chosen : withWorkbookExtension(chosen);
}

void ExportBar::runExport()
{
    const QString kind = m_button->text();
    if (kind != kEveryone && kind != kThisPatient)
        return;
    exporting::ExportFilter filter { dayNumberOf(m_from->date()), dayNumberOf(m_to->date()),
        m_department->currentText().toStdString(), std::nullopt };
    if (kind == kThisPatient) {
        const ShownPatient shown = m_shownPatient ? m_shownPatient() : ShownPatient {};
        if (shown.name.isEmpty())
            return;
        filter.patient = exporting::Patient { shown.name.toStdString(), exporting::wantedSex(shown.sex.toStdString()) };
    }

    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QString path = askForFile(desktop, false);
    if (path.isEmpty() || !m_store.isOpen())
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const exporting::Selection selection = exporting::selectRows(m_store, filter);
    QApplication::restoreOverrideCursor();
    if (selection.failed) {
        m_prompter.inform(window(), QStringLiteral("提示"), q(exporting::kCannotRead), Prompter::Icon::Warning);
        return;
    }
    if (selection.rows.empty()) {
        m_prompter.inform(
            window(), QStringLiteral("提示"), q(exporting::kNothingToExport), Prompter::Icon::Information);
        return;
    }
    auto format = *exporting::formatOfPath(path.toStdString());
    // One .xls sheet holds 65,535 examinations: offer .xlsx rather than drop rows.
    if (format == exporting::WorkbookFormat::Xls && selection.rows.size() > std::size_t { exporting::kXlsMaxRows }) {
        const QString question = q(exporting::tooManyForXlsQuestion(static_cast<int>(selection.rows.size())));
        if (!m_prompter.askYesNo(window(), QStringLiteral("询问"), question, true))
            return;
        const QFileInfo info(path);
        path = askForFile(info.dir().filePath(info.completeBaseName() + QStringLiteral(".xlsx")), true);
        if (path.isEmpty())
            return;
        format = *exporting::formatOfPath(path.toStdString());
        if (format != exporting::WorkbookFormat::Xlsx)
            return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto status = exporting::writeWorkbook(path.toStdString(), format, selection.rows);
    QApplication::restoreOverrideCursor();
    if (status != exporting::WriteStatus::Ok)
        m_prompter.inform(window(), QStringLiteral("提示"), q(exporting::kCannotWrite), Prompter::Icon::Warning);
}

} // namespace hc::ui
