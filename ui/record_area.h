#pragma once

// moc of Qt 6.4 cannot parse <compare>, which the record header needs.
#ifndef Q_MOC_RUN
#include "app/program_session.h"
#include "records/exam_record.h"
#include "ui/entry_form.h"
#endif

#include <QGroupBox>

#include <memory>

class QLabel;
class QLineEdit;

namespace hc::ui {

class ControlFactory;
class PictureCanvas;

// The record area of the 记录 page (记录诊断分组框): one stored examination laid out like
// the entry form. It is only ever filled from the table, never written back to it.
// The examination it shows last is the session's shown record.
class RecordArea : public QGroupBox {
    Q_OBJECT
public:
    RecordArea(const ControlFactory& factory, app::ProgramSession& session, QWidget* parent);
    ~RecordArea() override;

    // Fills every control from an examination record found at this table position.
    void showExamination(int position, const records::ExamRecord& record);
    // A year or month record: empties the boxes and the picture, sets the date to now;
    // the captions and the shown record stay.
    void showNothing();

    const app::ShownRecord& shownRecord() const { return m_session.shownRecord(); }
    // Whether the area shows an examination now (not before the first, nor after
    // a year or month record emptied it).
    bool showsExamination() const { return m_showsExamination; }
    // The area's controls by the fields they hold (the reprint reads them as they stand).
    const EntryForm& form() const { return *m_form; }

private:
    void applyAddressKind(int kind);

    const ControlFactory& m_factory;
    app::ProgramSession& m_session;
    std::unique_ptr<EntryForm> m_form;
    QLabel* m_addressLabel;
    QLineEdit* m_address;
    QLabel* m_departmentLabel;
    QLineEdit* m_department;
    PictureCanvas* m_picture;
    bool m_showsExamination = false;
};

} // namespace hc::ui
