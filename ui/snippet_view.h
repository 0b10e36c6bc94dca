#pragma once

#include "texttools/snippet_file.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hc::ui {

class Prompter;

// What the personal template and personal note views share: the tree with its
// images and menu ("重命名", "平移此项", "移动到此项前", "移动到此项后", "删除此项"),
// the pick, the edit-mode check box with its two buttons, the text-box menu
// with font sizes and "清空", and the partner: the other view of the same file
// (the personal template window and the large layout's tab), which reloads
// whenever this one writes. Controls are named prefix + stem ("窗" or "大").
// UI thread only.
class SnippetView : public QWidget {
    Q_OBJECT
public:
    // Tree images: organ 0/1 (collapsed), 2/3 (expanded); disease or note 4/5.
    static constexpr int kImageRole = Qt::UserRole + 1;
    static constexpr int kPositionRole = Qt::UserRole;

    SnippetView(const QString& prefix, const std::filesystem::path& file, Prompter& prompter,
        QWidget* parent = nullptr);

    void setPartner(SnippetView* partner) { m_partner = partner; }
    QTreeWidget* tree() const { return m_tree; }
    QMenu* treeMenu() const { return m_treeMenu; }
    QMenu* textMenu() const { return m_textMenu; }
    const texttools::SnippetPick& pick() const { return m_pick; }
    bool editMode() const;

    // Rebuilds the tree from the file.
    virtual void loadTree() = 0;
    // Forgets what was loaded into the boxes and the pick (the window closed,
    // or the other view changed the file under them).
    virtual void forget();
    // The point size of every edit box of the view.
    virtual void setBoxFontSize(int points) = 0;

    // Whether an image index marks a leaf (disease or note) node.
    static bool isLeaf(const QTreeWidgetItem* item);
    static int imageOf(const QTreeWidgetItem* item);
    static void setImages(QTreeWidgetItem* item, int image, int selectedImage);

signals:
    void fontSizeChosen(int points);

protected:
    QString name(const QString& stem) const { return m_prefix + stem; }
    texttools::SnippetFile& file() { return m_file; }
    Prompter& prompter() { return m_prompter; }
    SnippetView* livePartner() const;
    void tell(const std::string& message);
    // Reports a refusal or failure; true when the file was changed.
    bool report(const texttools::SnippetEdit& edit);

    // Builds the shared controls: the tree, check box and buttons.
    void buildCommon(const QString& treeStem, const QString& checkStem, const QString& checkCaption,
        const QString& restoreStem, const QString& confirmStem);
    QCheckBox* editCheck() const { return m_editCheck; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* restoreButton() const { return m_restore; }
    // The check box and the two buttons along the bottom edge, from x to the right edge.
    void placeBottomRow(int x);
    // Double click empties the box; a right click on a text box opens the text menu.
    void watchBox(QWidget* box, bool textMenu);
    void colourEditMode(const QList<QLabel*>& labels, QWidget* focus);
    QTreeWidgetItem* selected() const;
    // The top-level node with this text, or null.
    QTreeWidgetItem* topLevelNode(const QString& text) const;
    // The tree along the left edge; the x where the boxes beside it start.
    int placeTree();
    QLabel* makeCaption(const QString& stem, const QString& text);
    // After this view wrote the file: the other view reloads its tree and, with
    // forgetLoaded, forgets what its boxes had loaded.
    void reloadPartner(bool forgetLoaded);

    // Box texts use LF; the file's texts use CR LF.
    static QString shownText(const std::string& text);
    // A text box's text as it is stored: without trailing blanks.
    static QString boxText(const QPlainTextEdit* box);
    // The point size of these boxes; 0 or less means the default 10.
    static void setFontSizeOf(std::initializer_list<QWidget*> boxes, int points);

    // The operations each kind of view does in its own way.
    virtual void showSelection() = 0;
    virtual void applyOrSave() = 0;
    virtual void restore() = 0;
    virtual void editModeChanged() = 0;
    virtual void renamed(QTreeWidgetItem* item, const QString& oldName, const QString& newName) = 0;
    virtual void deleteSelected() = 0;
    virtual void pickSelected() = 0;
    virtual void moveToSelected(texttools::MoveSide side) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

    texttools::SnippetPick m_pick;
    bool m_loading = false;

private:
    void startRename();
    void finishRename();
    void popUpTreeMenu(const QPoint& at);

    QString m_prefix;
    texttools::SnippetFile m_file;
    Prompter& m_prompter;
    SnippetView* m_partner = nullptr;
    QTreeWidget* m_tree = nullptr;
    QCheckBox* m_editCheck = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_confirm = nullptr;
    QMenu* m_treeMenu = nullptr;
    QMenu* m_textMenu = nullptr;
    QWidget* m_textMenuTarget = nullptr;
    QTreeWidgetItem* m_renaming = nullptr;
    QString m_renameFrom;
};

} // namespace hc::ui
