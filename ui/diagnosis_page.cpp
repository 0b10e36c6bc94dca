/*
 * Builds the 诊断 page through the ControlFactory, so every control gets its name and rectangle from
 * the layout's metrics. The EntryForm builds and owns the field controls inside 诊断分组框, and the
 * page looks them up by field to keep the pointers that other features hook into.
 * setAddressCaption moves the address row to fit its caption, and setReportFontSize sets the font
 * of the three report boxes.
 */
#include "ui/diagnosis_page.h"

#include "records/exam_record.h"
#include "ui/control_factory.h"
#include "ui/entry_form.h"
#include "ui/form_widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace hc::ui {

DiagnosisPage::DiagnosisPage(const ControlFactory& f, EntryForm::Clock now, QWidget* parent)
    : QWidget(parent)
    , m_factory(f)
{
    m_videoGroup = f.make<QGroupBox>(this, QStringLiteral("视频分组框"), QStringLiteral("视频未启动"));
    m_videoLabel = f.make<QLabel>(m_videoGroup, QStringLiteral("视频标签"));
    // An auto-filled black window colour keeps the video area black while no frame is drawn on it.
    m_videoLabel->setAutoFillBackground(true);
    QPalette black = m_videoLabel->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_videoLabel->setPalette(black);

    m_quickGroup = f.make<QGroupBox>(this, QStringLiteral("快捷分组框"), QStringLiteral("快捷"));

    m_diagnosisGroup = f.make<QGroupBox>(this, QStringLiteral("诊断分组框"), QStringLiteral("诊断"));
    // The clock is moved into the form, which uses it for the date box when the form is built and
    // when it is cleared.
    m_form = std::make_unique<EntryForm>(*m_diagnosisGroup, f, FormSide::Entry, std::move(now));
    using records::Field;
    m_canvas = m_form->canvas();
    m_addressLabel = m_form->controlAs<QLabel>(Field::AddressKind);
    m_address = m_form->controlAs<QLineEdit>(Field::Address);
    m_departmentLabel = m_form->departmentLabel();
    m_department = m_form->controlAs<QComboBox>(Field::Department);
    m_findings = m_form->controlAs<QPlainTextEdit>(Field::Findings);
    m_impression = m_form->controlAs<QPlainTextEdit>(Field::Impression);
    m_notes = m_form->controlAs<QPlainTextEdit>(Field::Notes);
    m_referringDoctor = m_form->controlAs<QComboBox>(Field::ReferringDoctor);
    m_examiningDoctor = m_form->controlAs<QComboBox>(Field::ExaminingDoctor);

    // The two buttons are not kept in members; they are reached through their object names in the
    // widget tree.
    f.make<QPushButton>(this, QStringLiteral("新建按钮"), QStringLiteral("新建"));
    f.make<QPushButton>(this, QStringLiteral("记录备案按钮"), QStringLiteral("记录备案"));
}

DiagnosisPage::~DiagnosisPage() = default;

void DiagnosisPage::setAddressCaption(const QString& caption)
{
    const auto& captions = records::kAddressCaptions;
    // Only captions listed in records::kAddressCaptions are accepted, each compared after UTF-8
    // decoding; for any other caption the method returns before touching the label or the
    // geometry.
    const bool known = std::any_of(captions.begin(), captions.end(),
                                   [&](std::string_view c) { return caption == QString::fromUtf8(c.data(), qsizetype(c.size())); });
    if (!known)
        return;
    m_addressLabel->setText(caption);
    // The metrics pick the address and department geometry by whether the caption has exactly
    // three characters, and all four controls are moved together.
    applyAddressGeometry(m_factory.metrics().entryAddress(caption.size() == 3), m_addressLabel, m_address,
                         m_departmentLabel, m_department);
}

void DiagnosisPage::setReportFontSize(int points)
{
    for (QPlainTextEdit* box : { m_findings, m_impression, m_notes }) {
        QFont font = box->font();
        // Zero or negative sizes fall back to 10 points; for example, setReportFontSize(0) gives
        // 10-point text in all three boxes.
        font.setPointSize(points > 0 ? points : 10);
        box->setFont(font);
    }
}

} // namespace hc::ui
