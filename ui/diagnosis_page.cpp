#include "ui/diagnosis_page.h"

#include "records/exam_record.h"
#include "ui/control_factory.h"
#include "ui/entry_form.h"
#include "ui/form_widgets.h"
#include "ui/picture_canvas.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace hc::ui {

namespace {

QComboBox* editableCombo(const ControlFactory& f, QWidget* parent, const QString& stem)
{
    auto* box = f.make<QComboBox>(parent, stem);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

DiagnosisPage::DiagnosisPage(const ControlFactory& f, QWidget* parent)
    : QWidget(parent)
    , m_factory(f)
{
    m_videoGroup = f.make<QGroupBox>(this, QStringLiteral("视频分组框"), QStringLiteral("视频未启动"));
    m_videoLabel = f.make<QLabel>(m_videoGroup, QStringLiteral("视频标签"));
    m_videoLabel->setAutoFillBackground(true);
    QPalette black = m_videoLabel->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_videoLabel->setPalette(black);

    m_quickGroup = f.make<QGroupBox>(this, QStringLiteral("快捷分组框"), QStringLiteral("快捷"));

    m_diagnosisGroup = f.make<QGroupBox>(this, QStringLiteral("诊断分组框"), QStringLiteral("诊断"));
    QGroupBox* g = m_diagnosisGroup;
    m_canvas = f.make<PictureCanvas>(g, QStringLiteral("诊断画板"));
    f.make<QLabel>(g, QStringLiteral("姓名标签"), QStringLiteral("姓名"));
    f.make<QLineEdit>(g, QStringLiteral("姓名编辑框"));
    f.make<QLabel>(g, QStringLiteral("性别标签"), QStringLiteral("性别"));
    f.make<QLineEdit>(g, QStringLiteral("性别编辑框"));
    f.make<QLabel>(g, QStringLiteral("年龄标签"), QStringLiteral("年龄"));
    f.make<QLineEdit>(g, QStringLiteral("年龄编辑框"));
    f.make<QLabel>(g, QStringLiteral("岁标签"), QStringLiteral("岁"));
    m_addressLabel = f.make<QLabel>(g, QStringLiteral("地址标签"), QStringLiteral("地址"));
    m_address = f.make<QLineEdit>(g, QStringLiteral("地址编辑框"));
    m_departmentLabel = f.make<QLabel>(g, QStringLiteral("科室标签"), QStringLiteral("科室"));
    m_department = editableCombo(f, g, QStringLiteral("送检科室组合框"));
    f.make<QLabel>(g, QStringLiteral("超声所见透明标签"), QStringLiteral("超声所见："));
    m_findings = f.make<QPlainTextEdit>(g, QStringLiteral("超声所见编辑框"));
    f.make<QLabel>(g, QStringLiteral("超声提示透明标签"), QStringLiteral("超声提示："));
    m_impression = f.make<QPlainTextEdit>(g, QStringLiteral("超声提示编辑框"));
    f.make<QLabel>(g, QStringLiteral("备注透明标签"), QStringLiteral("备注："));
    m_notes = f.make<QPlainTextEdit>(g, QStringLiteral("备注编辑框"));
    f.make<QLabel>(g, QStringLiteral("检查日期标签"), QStringLiteral("检查日期"));
    m_date = f.make<QDateTimeEdit>(g, QStringLiteral("检查日期框"));
    f.make<QLabel>(g, QStringLiteral("送检医师标签"), QStringLiteral("送检医师"));
    m_referringDoctor = editableCombo(f, g, QStringLiteral("送检医师组合框"));
    f.make<QLabel>(g, QStringLiteral("检查医师标签"), QStringLiteral("检查医师"));
    m_examiningDoctor = editableCombo(f, g, QStringLiteral("检查医师组合框"));

    setUpDateBox(m_date);
    m_date->setDateTime(QDateTime::currentDateTime());
    for (QPlainTextEdit* box : { m_findings, m_impression, m_notes })
        setUpReportBox(box);

    f.make<QPushButton>(this, QStringLiteral("新建按钮"), QStringLiteral("新建"));
    f.make<QPushButton>(this, QStringLiteral("记录备案按钮"), QStringLiteral("记录备案"));
    m_form = std::make_unique<EntryForm>(*m_diagnosisGroup, f, FormSide::Entry);
}

DiagnosisPage::~DiagnosisPage() = default;

void DiagnosisPage::setAddressCaption(const QString& caption)
{
    const auto& captions = records::kAddressCaptions;
    const bool known = std::any_of(captions.begin(), captions.end(),
                                   [&](std::string_view c) { return caption == QString::fromUtf8(c.data(), qsizetype(c.size())); });
    if (!known)
        return;
    m_addressLabel->setText(caption);
    applyAddressGeometry(m_factory.metrics().entryAddress(caption.size() == 3), m_addressLabel, m_address,
                         m_departmentLabel, m_department);
}

void DiagnosisPage::setReportFontSize(int points)
{
    for (QPlainTextEdit* box : { m_findings, m_impression, m_notes }) {
        QFont font = box->font();
        font.setPointSize(points > 0 ? points : 10);
        box->setFont(font);
    }
}

} // namespace hc::ui
