#include "ui/record_area.h"

#include "ui/control_factory.h"
#include "ui/form_widgets.h"
#include "ui/picture_canvas.h"
#include "ui/stored_picture.h"

#include <QLabel>
#include <QLineEdit>

#include <future>

namespace hc::ui {

RecordArea::RecordArea(const ControlFactory& f, app::ProgramSession& session, QWidget* parent)
    : QGroupBox(QStringLiteral("诊断"), parent)
    , m_factory(f)
    , m_session(session)
{
    setObjectName(f.name(QStringLiteral("记录诊断分组框")));
    setGeometry(f.metrics().rect(QStringLiteral("记录诊断分组框")));

    m_form = std::make_unique<EntryForm>(
        *this, f, FormSide::Record, [&machine = session.machine()] { return machine.now(); });
    using records::Field;
    m_picture = m_form->canvas();
    m_addressLabel = m_form->controlAs<QLabel>(Field::AddressKind);
    m_address = m_form->controlAs<QLineEdit>(Field::Address);
    m_departmentLabel = m_form->departmentLabel();
    m_department = m_form->controlAs<QLineEdit>(Field::Department);
}

RecordArea::~RecordArea() = default;

void RecordArea::showExamination(int position, const records::ExamRecord& r)
{
    // The canvas lets go of the last picture first, so that its buffer is reused.
    // The picture decodes on another core while the texts are laid out here.
    m_picture->clearPicture();
    // Decoded at the size the canvas shows it: a fraction of the work for a large picture.
    const QSize shown = m_picture->contentsRect().size();
    auto picture
        = std::async(std::launch::async, [&r, shown] { return decodeStoredPicture(r.picture, shown); });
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
