#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace hc::records {
class ExamStore;
}

namespace hc::ui {

class ControlFactory;
class DiagnosisPage;
class Prompter;

// A returning patient's earlier examinations on the 诊断 page: while 姓名 and
// 性别 (and 住院号, where typed) match stored examinations taken before the
// date box's time, the compact list 既往检查组合框 beside the form's buttons
// shows their dates and first impression lines, newest first. Choosing one
// shows that report read-only with its picture in 既往报告窗口, placed over
// the video side so the form stays in view; its "沿用所见" copies the
// findings into 超声所见编辑框 (asking first when the box is not empty).
// UI thread only.
class PriorExaminationsView : public QObject {
    Q_OBJECT
public:
    PriorExaminationsView(const ControlFactory& factory, DiagnosisPage& page, records::ExamStore& store,
        Prompter& prompter, QObject* parent = nullptr);

    QComboBox* list() const { return m_list; }
    QWidget* reportWindow() const;
    // Looks the patient up again (the form changed).
    void refresh();
    // Shows entry n of the list in the report window.
    void showEntry(int index);
    // "沿用所见".
    void takeFindings();

    static QString replaceQuestion()
    {
        return QStringLiteral("超声所见中已有内容，是否替换为这次检查的所见？");
    }

private:
    DiagnosisPage& m_page;
    records::ExamStore& m_store;
    Prompter& m_prompter;
    QComboBox* m_list;
    QPointer<QWidget> m_window;
    QLabel* m_picture = nullptr;
    QPlainTextEdit* m_report = nullptr;
    QString m_findings;
    bool m_filling = false;
};

} // namespace hc::ui
