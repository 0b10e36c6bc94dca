#pragma once

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QObject>

#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hc::app {
class ProgramSession;
}
namespace hc::records {
class ExamStore;
}
namespace hc::search {
class SearchWalk;
struct ResultRow;
}

namespace hc::ui {

class ControlFactory;
class Prompter;

// An input box of the search group: a double click empties it.
class SearchInputBox : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The scope spinner (关键字调节器): only the two step arrows, no text. Each
// step is reported; the spinner itself holds no value.
class ScopeSpinner : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit ScopeSpinner(QWidget* parent = nullptr);
    void stepBy(int steps) override;

signals:
    void stepped(bool up);

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

// The search of the 记录 page inside 搜索分组框: name, doctors, keyword with its
// scope and the exclusion word; the walk runs in short slices between window
// events, so rows appear as they are found, the window stays usable and
// "停止搜索" acts before the next slice. A press on a result row asks the page
// to open it (resultOpened with the row's tree index).
class SearchPanel : public QObject {
    Q_OBJECT
public:
    SearchPanel(const ControlFactory& factory, QGroupBox* group, app::ProgramSession& session,
        Prompter& prompter, QObject* parent = nullptr);
    ~SearchPanel() override;

    bool isSearching() const { return m_walk != nullptr; }
    QTreeWidget* resultList() const { return m_results; }
    // The first box of the search, where typing starts when the page is chosen.
    QLineEdit* nameBox() const;

    // Starts a search as a press on 搜索按钮 does.
    void startSearch();
    // How much one turn of the walk does before pending events run again: at
    // least one slice of `records`, more while under `milliseconds`.
    void setPace(int records, int milliseconds);

signals:
    void resultOpened(int treeIndex);
    // The walk ended (done or stopped); the captions are back.
    void searchFinished();

private:
    void continueSearch();
    void addRows(const std::vector<search::ResultRow>& found);
    void finishSearch(bool failed);
    void onClearOrStop();
    void onScopeStep(bool up);
    void onResultClicked(QTreeWidgetItem* item);

    app::ProgramSession& m_session;
    records::ExamStore& m_store;
    Prompter& m_prompter;
    QGroupBox* m_group;
    SearchInputBox* m_name;
    SearchInputBox* m_referrer;
    SearchInputBox* m_examiner;
    SearchInputBox* m_keyword;
    SearchInputBox* m_exclusion;
    QLabel* m_scopeLabel;
    ScopeSpinner* m_spinner;
    QPushButton* m_searchButton;
    QPushButton* m_clearButton;
    QTreeWidget* m_results;
    std::unique_ptr<search::SearchWalk> m_walk;
    bool m_stop = false;
    int m_sliceRecords;
    int m_burstMilliseconds;
};

} // namespace hc::ui
