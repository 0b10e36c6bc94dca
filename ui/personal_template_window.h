#pragma once

#include <QWidget>

#include <filesystem>

class QTabWidget;

namespace hc::ui {

class HintLabel;
class PersonalNoteView;
class PersonalTemplateView;
class Prompter;

// The modeless window "个人模板": tab "个人模板" and tab "个人备注" of 窗高级选择夹.
// Its trees load when it is first activated and again whenever it is shown after
// being closed; closing it forgets what its views had loaded and picked.
class PersonalTemplateWindow : public QWidget {
    Q_OBJECT
public:
    PersonalTemplateWindow(const std::filesystem::path& templatesFile, const std::filesystem::path& notesFile,
        Prompter& prompter, int fontSize, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    PersonalTemplateView* templateView() const { return m_templates; }
    PersonalNoteView* noteView() const { return m_notes; }
    void setBoxFontSize(int points);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void placeChildren();

    QTabWidget* m_tabs;
    HintLabel* m_hint;
    PersonalTemplateView* m_templates;
    PersonalNoteView* m_notes;
    bool m_loaded = false;
};

} // namespace hc::ui
