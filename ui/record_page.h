#pragma once

#include "records/tree_state.h"

#include <QWidget>

#include <span>
#include <string>
#include <vector>

class QGroupBox;
class QSocketNotifier;
class QTimer;
class QMenu;
class QAction;

namespace hc::app {
class ProgramSession;
}
namespace hc::records {
class ExamStore;
class ServerStore;
struct SavedExamination;
} // namespace hc::records

namespace hc::ui {

class ControlFactory;
class RecordArea;
class RecordTreeModel;
class RecordTreeView;

// The items of the tree's pop-up menu "树形框右键"; their actions belong to the
// statistics and deletion of stored examinations.
struct TreeMenuActions {
    QAction* countDay = nullptr;    // 统计此日人数
    QAction* countMonth = nullptr;  // 统计此月人数
    QAction* countYear = nullptr;   // 统计此年人数
    QAction* separator = nullptr;   // always visible
    QAction* deleteItem = nullptr;  // 删除此项
    QAction* deleteMonth = nullptr; // 删除此月全部记录
    QAction* deleteYear = nullptr;  // 删除此年全部记录
};

// Page 2 "记录": the record tree over "超声库", the record area that shows one stored
// examination, and the place of the search group. The store is the open examination
// table of the program; the page reads it and writes only the tree state of records.
class RecordPage : public QWidget {
    Q_OBJECT
public:
    RecordPage(const ControlFactory& factory, app::ProgramSession& session, QWidget* parent = nullptr);

    RecordTreeView* tree() const { return m_tree; }
    RecordTreeModel* treeModel() const { return m_model; }
    RecordArea* recordArea() const { return m_area; }
    QGroupBox* searchGroup() const { return m_searchGroup; }
    QMenu* treeMenu() const { return m_menu; }
    const TreeMenuActions& treeMenuActions() const { return m_actions; }

    // Refills the tree from the open table in one pass; empties it when no table is open.
    void fillTree();
    void clearTree();
    bool isFilling() const { return m_filling; }

    // Shows the record whose 项目索引 is treeIndex in the record area: an examination
    // fills it; a year or month record empties it.
    void showExaminationAt(int treeIndex);
    // Opens a search result: selects its tree item, expands it and shows it.
    void openSearchResult(int treeIndex);
    // Shows the table's last record (after a save).
    void showLastRecord();
    // Appends the tree items of a save and selects the new examination item.
    void addSavedItems(const records::SavedExamination& saved);
    // Frees the texts and pictures of deleted examinations in short slices while
    // the window is idle (after a login and after each deletion).
    void freeDeletedContentWhenIdle();
    // The items first..last were deleted from the table (with the later records
    // renumbered): the tree follows, and the folders left open stay open.
    void removeItems(int first, int last);

    // On a server: follows the changes other rooms make. Each change announced
    // refills the tree within a moment, keeping the open folders and the
    // selection; an examination in view that was deleted elsewhere is taken
    // off the page (shownRecordDeleted). A lost connection is told once.
    void watchServer(records::ServerStore& server);
    // Refills the tree from the store keeping the open folders and the selection.
    void followChanges();

signals:
    void shownRecordDeleted();
    void serverConnectionLost(const QString& reason);

private:
    void onServerReadable();
    std::string pathOf(int item) const;
    void showLocated(int position, bool found);
    void onExpanded(const QModelIndex& index);
    void onCollapsed(const QModelIndex& index);
    void onItemMenuRequested(int item, const QPoint& globalPos);
    // Writes the expansion state of an item (and its folder images), or keeps it
    // for the end of the batch while many items change at once.
    void writeTreeState(int treeIndex, bool expanded);
    void writeTreeStates(std::span<const records::TreeStateChange> changes);
    void freeOneSlice();
    void beginTreeBatch();
    void endTreeBatch();

    app::ProgramSession& m_session;
    records::ExamStore& m_store;
    RecordTreeModel* m_model;
    RecordTreeView* m_tree;
    RecordArea* m_area;
    QGroupBox* m_searchGroup;
    QMenu* m_menu;
    TreeMenuActions m_actions;
    bool m_filling = false;
    bool m_batching = false;
    QTimer* m_freeing;
    std::vector<records::TreeStateChange> m_pendingStates;
    records::ServerStore* m_server = nullptr;
    QSocketNotifier* m_serverNotifier = nullptr;
    QTimer* m_follow = nullptr;
    bool m_viewing = false; // an examination is in the record area
    bool m_lostTold = false;
};

} // namespace hc::ui
