#pragma once

#include "ui/snippet_view.h"

class QLineEdit;
class QPlainTextEdit;

namespace hc::ui {

// The personal templates of 个人模板.txt as organs and diseases: the tree
// 个人模板树型框, the boxes for organ, disease, description and conclusion, and
// the edit-mode check box with 还原 and 调用/保存. 调用 hands the texts to the
// report through templateApplied().
class PersonalTemplateView : public SnippetView {
    Q_OBJECT
public:
    PersonalTemplateView(const QString& prefix, const std::filesystem::path& file, Prompter& prompter,
        QWidget* parent = nullptr);

    void loadTree() override;
    void forget() override;
    void setBoxFontSize(int points) override;

    QLineEdit* organBox() const { return m_organ; }
    QLineEdit* diseaseBox() const { return m_disease; }
    QPlainTextEdit* descriptionBox() const { return m_description; }
    QPlainTextEdit* conclusionBox() const { return m_conclusion; }
    const QString& loadedOrgan() const { return m_loadedOrgan; }
    const QString& loadedDisease() const { return m_loadedDisease; }

signals:
    // Appended to 超声所见编辑框 and 超声提示编辑框.
    void templateApplied(const QString& description, const QString& conclusion);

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
    void showEntry(const QString& organ, const QString& disease);
    void clearEntryBoxes(); // disease, description and conclusion
    QTreeWidgetItem* diseaseNode(const QString& organ, const QString& disease) const;
    void expandOrgan(QTreeWidgetItem* node);
    void takeSavedEntry(
        const QString& organ, const QString& disease, const QString& description, const QString& conclusion);

    QLabel* m_organLabel;
    QLabel* m_diseaseLabel;
    QLabel* m_descriptionLabel;
    QLabel* m_conclusionLabel;
    QLineEdit* m_organ;
    QLineEdit* m_disease;
    QPlainTextEdit* m_description;
    QPlainTextEdit* m_conclusion;
    QStringList m_organs;
    QString m_loadedOrgan;
    QString m_loadedDisease;
};

} // namespace hc::ui
