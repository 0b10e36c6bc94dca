#pragma once

#include <QObject>
#include <QString>

namespace hc::app {
class ProgramSession;
}

namespace hc::ui {

class Prompter;
class RecordPage;

// The items of the record tree's menu "树形框右键": the count of a day, month or year
// and the deletion of an examination, a month or a year. Each acts on the tree's
// current selection; the counting and the deletion themselves are the records
// engine's. UI thread only.
class RecordTreeActions : public QObject {
    Q_OBJECT
public:
    RecordTreeActions(RecordPage& page, app::ProgramSession& session, Prompter& prompter,
        QObject* parent = nullptr);

    // 统计此日人数 / 统计此月人数 / 统计此年人数 for the selected item.
    void countSelected();
    // Deletes the selected item with everything under it, after the question when
    // there is one (删除此项 asks nothing). Returns whether anything was deleted.
    bool deleteSelected(const QString& question);

private:
    RecordPage& m_page;
    app::ProgramSession& m_session;
    Prompter& m_prompter;
};

} // namespace hc::ui
