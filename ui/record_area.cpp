#include "ui/record_area.h"

#include "ui/control_factory.h"
#include "ui/form_widgets.h"
#include "ui/picture_canvas.h"
#include "ui/stored_picture.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace hc::ui {

namespace {

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

RecordArea::RecordArea(const ControlFactory& f, QWidget* parent)
    : QGroupBox(QStringLiteral("诊断"), parent)
    , m_factory(f)
{
    setObjectName(f.name(QStringLiteral("记录诊断分组框")));
    setGeometry(f.metrics().rect(QStringLiteral("记录诊断分组框")));

    m_picture = f.make<PictureCanvas>(this, QStringLiteral("记录画板"));
    f.make<QLabel>(this, QStringLiteral("记录姓名标签"), QStringLiteral("姓名"));
    m_name = f.make<QLineEdit>(this, QStringLiteral("记录姓名编辑框"));
    f.make<QLabel>(this, QStringLiteral("记录性别标签"), QStringLiteral("性别"));
    m_sex = f.make<QLineEdit>(this, QStringLiteral("记录性别编辑框"));
    f.make<QLabel>(this, QStringLiteral("记录年龄标签"), QStringLiteral("年龄"));
    m_age = f.make<QLineEdit>(this, QStringLiteral("记录年龄编辑框"));
    m_ageUnit = f.make<QLabel>(this, QStringLiteral("记录岁标签"), QStringLiteral("岁"));
    m_addressLabel = f.make<QLabel>(this, QStringLiteral("记录地址标签"), QStringLiteral("地址"));
    m_address = f.make<QLineEdit>(this, QStringLiteral("记录地址编辑框"));
    m_departmentLabel = f.make<QLabel>(this, QStringLiteral("记录科室标签"), QStringLiteral("科室"));
    m_department = f.make<QLineEdit>(this, QStringLiteral("记录科室编辑框"));
    f.make<QLabel>(this, QStringLiteral("记录描述标签"), QStringLiteral("超声所见："));
    m_findings = f.make<QPlainTextEdit>(this, QStringLiteral("记录描述编辑框"));
    f.make<QLabel>(this, QStringLiteral("记录结论标签"), QStringLiteral("超声提示："));
    m_impression = f.make<QPlainTextEdit>(this, QStringLiteral("记录结论编辑框"));
    f.make<QLabel>(this, QStringLiteral("记录备注标签"), QStringLiteral("备注："));
    m_notes = f.make<QPlainTextEdit>(this, QStringLiteral("记录备注编辑框"));
    f.make<QLabel>(this, QStringLiteral("记录日期标签"), QStringLiteral("检查日期"));
    m_date = f.make<QDateTimeEdit>(this, QStringLiteral("记录日期框"));
    f.make<QLabel>(this, QStringLiteral("记录送检医师标签"), QStringLiteral("送检医师"));
    m_referringDoctor = f.make<QLineEdit>(this, QStringLiteral("记录送检医师编辑框"));
    f.make<QLabel>(this, QStringLiteral("记录检查医师标签"), QStringLiteral("检查医师"));
    m_examiningDoctor = f.make<QLineEdit>(this, QStringLiteral("记录检查医师编辑框"));

    setUpDateBox(m_date);
    for (QPlainTextEdit* box : { m_findings, m_impression, m_notes })
        setUpReportBox(box);
    m_date->setDateTime(QDateTime::currentDateTime());
}

void RecordArea::showExamination(int position, const records::ExamRecord& r)
{
    m_shown = { position + 1, text(r.itemName) };

    m_name->setText(text(r.name));
    if (r.sex == 1)
        m_sex->setText(QStringLiteral("男"));
    else if (r.sex == 2)
        m_sex->setText(QStringLiteral("女"));
    m_age->setText(text(r.age));
    if (r.ageUnit >= 0 && r.ageUnit < static_cast<int>(records::kAgeUnitCaptions.size()))
        m_ageUnit->setText(text(std::string(records::kAgeUnitCaptions[static_cast<std::size_t>(r.ageUnit)])));
    applyAddressKind(r.addressKind);
    m_address->setText(text(r.address));
    m_department->setText(text(r.department));
    m_findings->setPlainText(text(r.findings));
    m_impression->setPlainText(text(r.impression));
    m_notes->setPlainText(text(r.notes));
    if (r.time)
        m_date->setDateTime(QDateTime(QDate(r.time->year, r.time->month, r.time->day),
                                      QTime(r.time->hour, r.time->minute, r.time->second)));
    m_referringDoctor->setText(text(r.referringDoctor));
    m_examiningDoctor->setText(text(r.examiningDoctor));
    m_picture->setPicture(decodeStoredPicture(r.picture));
}

void RecordArea::showNothing()
{
    for (QLineEdit* box : { m_name, m_sex, m_age, m_address, m_department, m_referringDoctor, m_examiningDoctor })
        box->clear();
    for (QPlainTextEdit* box : { m_findings, m_impression, m_notes })
        box->clear();
    m_date->setDateTime(QDateTime::currentDateTime());
    m_picture->clearPicture();
}

void RecordArea::applyAddressKind(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(records::kAddressCaptions.size()))
        return;
    const QString caption = text(std::string(records::kAddressCaptions[static_cast<std::size_t>(kind)]));
    m_addressLabel->setText(caption);
    applyAddressGeometry(m_factory.metrics().recordAddress(caption.size() == 3), m_addressLabel, m_address,
                         m_departmentLabel, m_department);
}

} // namespace hc::ui
