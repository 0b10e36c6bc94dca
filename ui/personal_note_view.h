#pragma once

#include "ui/snippet_view.h"

class QLineEdit;
class QPlainTextEdit;

namespace hc::ui {

// The personal notes of 个人备注.txt as a flat list: the tree 个人备注树型框,
// the name and content boxes, and the edit-mode check box with 还原 and
// 调用/保存. 调用 replaces the report's notes through noteApplied().
class PersonalNoteView : public SnippetView {
    Q_OBJECT
public:
    PersonalNoteView(const QString& prefix, const std::filesystem::path& file, Prompter& prompter,
        QWidget* parent = nullptr);

    void loadTree() override;
    void forget() override;
    void setBoxFontSize(int points) override;

    QLineEdit* nameBox() const { return m_name; }
    QPlainTextEdit* contentBox() const { return m_content; }
    const QString& currentNote() const { return m_current; }

signals:
    // Replaces the whole text of 备注编辑框.
    void noteApplied(const QString& content);

protected:
    void resizeEvent(QResizeEvent* event) override;

    void showSelection() override;
    void applyOrSave() override;
    void restore() override;
    void editModeChanged() override;
    void renamed(QTreeWidgetItem* item, const QString& oldName, const QString& newName) override;
    void deleteSelected() override;
    void pickSelected() override;
    void moveToSelected(texttools::MoveSide side) override;

private:
    void save();
    void showNote(const QString& note);
    void takeSavedNote(const QString& note, const QString& content);

    QLabel* m_nameLabel;
    QLabel* m_contentLabel;
    QLineEdit* m_name;
    QPlainTextEdit* m_content;
    QString m_current;
};

} // namespace hc::ui
