#pragma once

// moc of Qt 6.4 cannot parse <compare>, which the record header needs.
#ifndef Q_MOC_RUN
#include "records/exam_record.h"
#endif

#include <QGroupBox>

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace hc::ui {

class ControlFactory;
class PictureCanvas;

// The examination last shown in the record area, kept for the reprint:
// its record number (position + 1, 0 when none was shown yet) and its 项目名称.
struct ShownRecord {
    int recordNumber = 0;
    QString itemName;
};

// The record area of the 记录 page (记录诊断分组框): one stored examination laid out like
// the entry form. It is only ever filled from the table, never written back to it.
class RecordArea : public QGroupBox {
    Q_OBJECT
public:
    RecordArea(const ControlFactory& factory, QWidget* parent);

    // Fills every control from an examination record found at this table position.
    void showExamination(int position, const records::ExamRecord& record);
    // A year or month record: empties the boxes and the picture, sets the date to now;
    // the captions and the shown record stay.
    void showNothing();

    const ShownRecord& shownRecord() const { return m_shown; }

private:
    void applyAddressKind(int kind);

    const ControlFactory& m_factory;
    ShownRecord m_shown;
    QLineEdit* m_name;
    QLineEdit* m_sex;
    QLineEdit* m_age;
    QLabel* m_ageUnit;
    QLabel* m_addressLabel;
    QLineEdit* m_address;
    QLabel* m_departmentLabel;
    QLineEdit* m_department;
    QPlainTextEdit* m_findings;
    QPlainTextEdit* m_impression;
    QPlainTextEdit* m_notes;
    QDateTimeEdit* m_date;
    QLineEdit* m_referringDoctor;
    QLineEdit* m_examiningDoctor;
    PictureCanvas* m_picture;
};

} // namespace hc::ui
