#pragma once

#include <QFrame>
#include <QLabel>

#include <functional>

class QComboBox;
class QDateEdit;
class QPushButton;

namespace hc::records {
class ExamStore;
}

namespace hc::ui {

class ControlFactory;
class Prompter;

// The switch of the export kind (导出调节标签): a left-button press on it.
class ExportSwitchLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The export bar of the 记录 page (导出外形框): the examinations of a day range
// ("导出全员"), or only those of the patient shown on the page ("导出此人"),
// optionally of one referring department, written to a workbook the user
// names (.xls, or .xlsx).
class ExportBar : public QFrame {
    Q_OBJECT
public:
    // The name and sex texts of the patient shown on the page.
    struct ShownPatient {
        QString name;
        QString sex;
    };
    using ShownPatientSource = std::function<ShownPatient()>;

    ExportBar(const ControlFactory& factory, QWidget* parent, records::ExamStore& store, Prompter& prompter,
        ShownPatientSource shownPatient);

    // The referring departments after the first item "所有科".
    void setDepartments(const QStringList& departments);
    void addDepartment(const QString& department);
    // Removes the department at this position of the department list.
    void removeDepartmentAt(int listPosition);

    // Runs the export of the kind the button shows, as a click does.
    void runExport();
    // Switches between "导出全员" and "导出此人", as a press on the switch does.
    void switchKind();

    QPushButton* exportButton() const { return m_button; }

private:
    QString askForFile(const QString& suggestion, bool xlsxOnly);

    records::ExamStore& m_store;
    Prompter& m_prompter;
    ShownPatientSource m_shownPatient;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QComboBox* m_department;
    QPushButton* m_button;
    ExportSwitchLabel* m_switch;
};

} // namespace hc::ui
