#pragma once

#include "ui/entry_form.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace hc::ui {

class ControlFactory;
class PictureCanvas;

// Page 1 "诊断": the video group, the quick template group, and the entry form
// (诊断分组框) with the particulars, the diagnosis picture and the three report texts.
// This class builds and places the controls; their behaviours are attached by the
// features that own them.
class DiagnosisPage : public QWidget {
    Q_OBJECT
public:
    // `now` is the machine's clock, for the date box.
    DiagnosisPage(const ControlFactory& factory, EntryForm::Clock now, QWidget* parent = nullptr);
    ~DiagnosisPage() override;

    // The particulars, report texts and date of 诊断分组框 by the fields they hold.
    EntryForm& form() const { return *m_form; }

    QGroupBox* videoGroup() const { return m_videoGroup; }
    QLabel* videoLabel() const { return m_videoLabel; }
    QGroupBox* quickGroup() const { return m_quickGroup; }
    QGroupBox* diagnosisGroup() const { return m_diagnosisGroup; }
    PictureCanvas* diagnosisCanvas() const { return m_canvas; }
    QPlainTextEdit* findingsBox() const { return m_findings; }
    QPlainTextEdit* impressionBox() const { return m_impression; }
    QPlainTextEdit* notesBox() const { return m_notes; }
    QComboBox* departmentBox() const { return m_department; }
    QComboBox* referringDoctorBox() const { return m_referringDoctor; }
    QComboBox* examiningDoctorBox() const { return m_examiningDoctor; }

    // The address label's caption with the geometry of its length; any caption other
    // than the five known ones changes neither.
    void setAddressCaption(const QString& caption);
    // Point size of the three report text boxes.
    void setReportFontSize(int points);

private:
    const ControlFactory& m_factory;
    QGroupBox* m_videoGroup;
    QLabel* m_videoLabel;
    QGroupBox* m_quickGroup;
    QGroupBox* m_diagnosisGroup;
    PictureCanvas* m_canvas;
    QLabel* m_addressLabel;
    QLineEdit* m_address;
    QLabel* m_departmentLabel;
    QComboBox* m_department;
    QPlainTextEdit* m_findings;
    QPlainTextEdit* m_impression;
    QPlainTextEdit* m_notes;
    QComboBox* m_referringDoctor;
    QComboBox* m_examiningDoctor;
    std::unique_ptr<EntryForm> m_form;
};

} // namespace hc::ui
