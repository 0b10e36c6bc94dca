#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QTreeWidget;

namespace hc::records {
class ExamStore;
}

namespace hc::ui {

// The window "操作记录": the audit trail of the open database, newest first,
// of a range of days and one action or all. Read only.
class AuditTrailWindow : public QDialog {
    Q_OBJECT
public:
    AuditTrailWindow(records::ExamStore& store, const QDate& today, QWidget* parent);

    // Reads the entries again with the current choices.
    void refresh();

private:
    records::ExamStore& m_store;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QComboBox* m_action;
    QTreeWidget* m_list;
};

} // namespace hc::ui
