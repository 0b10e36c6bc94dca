#pragma once

#include <QFrame>
#include <QLabel>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QDialog;
class QProgressBar;
class QPushButton;

namespace hc::app {
class Machine;
class ProgramSession;
}
namespace hc::records {
class ExamStore;
}
namespace hc::exporting {
struct WriteResult;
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
//
// An export never holds the window: the examination table (which belongs to
// the window's thread) is read in short slices between the window's events,
// then the workbook is written on a worker thread. Meanwhile a progress box
// (导出进度框) keeps the window from other input and offers "取消"; a stopped
// export leaves no file.
class ExportBar : public QFrame {
    Q_OBJECT
public:
    // The name and sex texts of the patient shown on the page.
    struct ShownPatient {
        QString name;
        QString sex;
    };
    using ShownPatientSource = std::function<ShownPatient()>;

    // The file dialog of an export starts on the machine's desktop.
    ExportBar(const ControlFactory& factory, QWidget* parent, app::ProgramSession& session,
        const app::Machine& machine, Prompter& prompter, ShownPatientSource shownPatient);
    // Stops an export under way and waits for its worker.
    ~ExportBar() override;

    // The referring departments after the first item "所有科".
    void setDepartments(const QStringList& departments);
    void addDepartment(const QString& department);
    // Removes the department at this position of the department list.
    void removeDepartmentAt(int listPosition);

    // Runs the export of the kind the button shows, as a click does. Returns
    // once the export is under way; exportFinished() tells its end.
    void runExport();
    // Switches between "导出全员" and "导出此人", as a press on the switch does.
    void switchKind();

    QPushButton* exportButton() const { return m_button; }
    bool isExporting() const { return m_run != nullptr; }

signals:
    // An export ended: written, stopped, refused or failed (its message shown).
    void exportFinished();

private:
    struct Run;

    QString askForFile(const QString& suggestion, bool xlsxOnly);
    void readRows();
    void writeRows();
    void showWriteProgress(std::size_t rowsDone, std::size_t rowCount);
    void finishWriting(const exporting::WriteResult& result);
    void endRun();

    app::ProgramSession& m_session;
    records::ExamStore& m_store;
    const app::Machine& m_machine;
    Prompter& m_prompter;
    ShownPatientSource m_shownPatient;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QComboBox* m_department;
    QPushButton* m_button;
    ExportSwitchLabel* m_switch;
    QString m_progressName;

    std::unique_ptr<Run> m_run;
    QDialog* m_progressBox = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QThreadPool m_worker;
};

} // namespace hc::ui
