#include "ui/record_area.h"

#include "ui/control_factory.h"
#include "ui/form_widgets.h"
#include "ui/picture_canvas.h"
#include "ui/stored_picture.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <future>

namespace hc::ui {

RecordArea::RecordArea(const ControlFactory& f, app::ProgramSession& session, QWidget* parent)
    : QGroupBox(QStringLiteral("诊断"), parent)
    , m_factory(f)
    , m_session(session)
{
    setObjectName(f.name(QStringLiteral("记录诊断分组框")));
    setGeometry(f.metrics().rect(QStringLiteral("记录诊断分组框")));

    m_picture = f.make<PictureCanvas>(this, QStringLiteral("记录画板"));
    f.make<QLabel>(this, QStringLiteral("记录姓名标签"), QStringLiteral("姓名"));
    f.make<QLineEdit>(this, QStringLiteral("记录姓名编辑框"));
    f.make<QLabel>(this, QStringLiteral("记录性别标签"), QStringLiteral("性别"));
    f.make<QLineEdit>(this, QStringLiteral("记录性别编辑框"));
    f.make<QLabel>(this, QStringLiteral("记录年龄标签"), QStringLiteral("年龄"));
    f.make<QLineEdit>(this, QStringLiteral("记录年龄编辑框"));
    f.make<QLabel>(this, QStringLiteral("记录岁标签"), QStringLiteral("岁"));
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
    f.make<QLineEdit>(this, QStringLiteral("记录送检医师编辑框"));
    f.make<QLabel>(this, QStringLiteral("记录检查医师标签"), QStringLiteral("检查医师"));
    f.make<QLineEdit>(this, QStringLiteral("记录检查医师编辑框"));

    setUpDateBox(m_date);
    for (QPlainTextEdit* box : { m_findings, m_impression, m_notes })
        setUpReportBox(box);
    m_date->setDateTime(QDateTime::currentDateTime());
    m_form = std::make_unique<EntryForm>(*this, f, FormSide::Record);
}

RecordArea::~RecordArea() = default;

void RecordArea::showExamination(int position, const records::ExamRecord& r)
{
    // The canvas lets go of the last picture first, so that its buffer is reused.
    // The picture decodes on another core while the texts are laid out here.
    m_picture->clearPicture();
    auto picture = std::async(std::launch::async, [&r] { return decodeStoredPicture(r.picture); });
    m_form->show(r);
    applyAddressKind(r.addressKind);
    m_picture->setPicture(picture.get());
    m_session.setShownRecord(r.itemIndex, position, r);
    m_showsExamination = true;
}

void RecordArea::showNothing()
{
    using records::Field;
    m_form->clear({ Field::Name, Field::Sex, Field::Age, Field::Address, Field::Department, Field::Findings,
        Field::Impression, Field::Notes, Field::ReferringDoctor, Field::ExaminingDoctor, Field::Time });
    m_picture->clearPicture();
    m_showsExamination = false;
}

void RecordArea::applyAddressKind(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(records::kAddressCaptions.size()))
        return;
    // The form has set the caption of the code; its length chooses the geometry.
    applyAddressGeometry(m_factory.metrics().recordAddress(m_addressLabel->text().size() == 3), m_addressLabel, m_address,
                         m_departmentLabel, m_department);
}

} // namespace hc::ui
