#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace hc::app {
class Settings;
}

namespace hc::ui {

class ControlFactory;
class Prompter;

// Page 3 "设置": examining doctors, the login password, referring departments and
// their doctors, report title, type, paper and font size, the personal template
// button, the capture mode and the logo check box. Every change goes to the
// settings at once; what other pages must follow leaves through the signals, so
// the page never reaches into another page's controls. UI thread only.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    SettingsPage(const ControlFactory& factory, app::Settings& settings, Prompter& prompter,
        QWidget* parent = nullptr);

    // The server database's group, shown as a tab beside the DICOM and backup groups.
    QGroupBox* serverDatabaseGroup() const { return m_serverGroup; }
    // Selects the font size item of these points; other sizes keep the selection.
    void showReportFontSize(int points);
    // Sets the paper combo box from the current choice.
    void showPaper(bool a4);
    // Names a save added to the settings: the page's lists take them too.
    void listDepartment(const QString& name);
    void listExaminingDoctor(const QString& name);
    void listReferringDoctor(const QString& department, const QString& doctor);

signals:
    void examiningDoctorAdded(const QString& name);
    void examiningDoctorRemoved(int position);
    void departmentAdded(const QString& name);
    void departmentRemoved(int position);
    void referringDoctorAdded(const QString& department, const QString& doctor);
    void referringDoctorRemoved(const QString& department, int position);
    void reportTypeChanged(bool colourDoppler);
    void paperChanged(bool a4);
    void reportFontSizeChosen(int points);
    void templateButtonModeChanged(bool alwaysShown);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build(const ControlFactory& f);
    void setUpFromSettings();
    void inform(const QString& title, const QString& text, bool informationIcon = false);

    void changeExaminingDoctors();
    void changePassword();
    void changeDepartments();
    void showReferringDoctors();
    void changeReferringDoctors();
    void setReportTitle();

    app::Settings& m_settings;
    QGroupBox* m_serverGroup = nullptr;
    QLineEdit* m_serverUri = nullptr;
    Prompter& m_prompter;

    QComboBox* m_doctor = nullptr;
    QComboBox* m_doctorAction = nullptr;
    QLineEdit* m_oldPassword = nullptr;
    QLineEdit* m_newPassword = nullptr;
    QLineEdit* m_confirmPassword = nullptr;
    QComboBox* m_department = nullptr;
    QComboBox* m_departmentAction = nullptr;
    QComboBox* m_referringDepartment = nullptr;
    QComboBox* m_referringDoctor = nullptr;
    QComboBox* m_referringAction = nullptr;
    QLineEdit* m_title = nullptr;
    QComboBox* m_reportType = nullptr;
    QComboBox* m_paper = nullptr;
    QComboBox* m_fontSize = nullptr;
    QCheckBox* m_templateButton = nullptr;
    QCheckBox* m_openBlanksQuiet = nullptr;
};

} // namespace hc::ui
