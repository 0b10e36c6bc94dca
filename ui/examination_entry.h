#pragma once

// moc of Qt 6.4 cannot parse <compare>, which the record header needs.
#ifndef Q_MOC_RUN
#include "records/save_examination.h"
#endif

#include <QObject>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace hc::app {
class ProgramSession;
}

namespace hc::ui {

class ControlFactory;
class DiagnosisPage;
class EntryForm;
class Prompter;

// The behaviours of the particulars on the 诊断 page and its two buttons: 新建 starts
// the next examination, 记录备案 stores the one on screen. The save goes through the
// records engine in one transaction; the tree, the record area and the lists of other
// pages learn of it through the signals, never by reaching into this page.
// UI thread only.
class ExaminationEntry : public QObject {
    Q_OBJECT
public:
    using HintWriter = std::function<void(const QString&)>;

    ExaminationEntry(const ControlFactory& factory, DiagnosisPage& page, app::ProgramSession& session,
        Prompter& prompter, HintWriter showHint, QObject* parent = nullptr);

    static QString readyCaption() { return QStringLiteral("记录备案"); }
    static QString savedCaption() { return QStringLiteral("记录成功！"); }
    static QString failedCaption() { return QStringLiteral("记录失败！"); }

    // 新建 (left click): a clear quick template, no pictures, the per-patient boxes
    // emptied; date, department, doctors, age unit and address label stay.
    void newExamination();
    // What the right click of 新建 runs. Until a capture is set it clears like the left click.
    void setCaptureIntoNew(std::function<void()> capture) { m_captureIntoNew = std::move(capture); }
    // The form part of a new examination (everything but the pictures), for the capture
    // into a new examination, which keeps the current picture.
    void resetForm();

    // Turns the address label to a kind (0..4) and keeps it in the settings, as its menu does.
    void setAddressKind(int kind);

    // 记录备案. Returns whether the examination was stored.
    bool save();
    // A question 记录备案 asks once the particulars pass; false leaves the examination unsaved.
    void setSaveCheck(std::function<bool()> check) { m_saveCheck = std::move(check); }

    // The save caption back to "记录备案" (any change of the form, a right click on the button).
    void markChanged();

    QMenu* ageUnitMenu() const { return m_ageUnitMenu; }
    QMenu* addressMenu() const { return m_addressMenu; }

signals:
    // 新建 begins (either click): the quick template is cleared by its owner.
    void newExaminationStarted();
    // The records a save appended; the tree appends and selects them, the record area
    // shows the last record.
    void saved(const hc::records::SavedExamination& saved);
    // Names a save added to the settings; the lists on other pages follow.
    void departmentLearned(const QString& department);
    void referringDoctorLearned(const QString& department, const QString& doctor);
    void examiningDoctorLearned(const QString& doctor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggleSex();
    void setAgeUnit(const QString& unit);
    void onDepartmentTyped(const QString& text);
    void onDepartmentPicked(int index);
    void refillReferringDoctors(const QString& departmentText);
    void showPaperHint();
    void learnNames(const records::Examination& typed);
    void refuseParticular(const records::ParticularFault& fault, const records::Examination& typed);
    void reportFailure();

    const ControlFactory& m_factory;
    DiagnosisPage& m_page;
    app::ProgramSession& m_session;
    Prompter& m_prompter;
    HintWriter m_showHint;
    EntryForm& m_form;
    std::function<void()> m_captureIntoNew;
    std::function<bool()> m_saveCheck;

    QLabel* m_sexLabel;
    QLineEdit* m_sex;
    QLabel* m_ageLabel;
    QLineEdit* m_age;
    QLabel* m_ageUnit;
    QLabel* m_addressLabel;
    QLineEdit* m_name;
    QComboBox* m_department;
    QComboBox* m_referringDoctor;
    QComboBox* m_examiningDoctor;
    QPushButton* m_newButton;
    QPushButton* m_saveButton;
    QMenu* m_ageUnitMenu;
    QMenu* m_addressMenu;
    // The department text when its list was last opened (or last typed or picked).
    QString m_departmentBeforeList;
};

} // namespace hc::ui
