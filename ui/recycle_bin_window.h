#pragma once

#include "records/save_examination.h"

#include <QDialog>

class QSpinBox;
class QTreeWidget;

namespace hc::app {
class ProgramSession;
}

namespace hc::ui {

class Prompter;

// The window "回收站": the examinations deleted into the bin, most recent
// first; "恢复" puts the chosen one back where a save of its date goes,
// "清空" frees them for good (all, or those deleted more than N days ago).
class RecycleBinWindow : public QDialog {
    Q_OBJECT
public:
    RecycleBinWindow(app::ProgramSession& session, Prompter& prompter, QWidget* parent);

    void refresh();
    void restoreChosen();
    void empty();

signals:
    // An examination came back: the tree takes its items.
    void restored(const records::SavedExamination& saved);
    // Entries were freed: their texts and pictures are to be freed at idle time.
    void emptied();

private:
    app::ProgramSession& m_session;
    Prompter& m_prompter;
    QTreeWidget* m_list;
    QSpinBox* m_days;
};

} // namespace hc::ui
