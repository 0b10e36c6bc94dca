#pragma once

#include "ui/layout_kind.h"

#include <QObject>

#include <filesystem>
#include <memory>

class QAbstractButton;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace hc::app {
class ProgramSession;
class Settings;
}

namespace hc::ui {

class ControlFactory;
class DiagnosisPage;
class HintLabel;
class PersonalNoteView;
class PersonalTemplateView;
class PersonalTemplateWindow;
class Prompter;

// The personal templates and notes of one main window: the button
// 个人模板按钮 on the 诊断 page that opens the personal template window, the
// large layout's tabs "个人模板" and "个人备注" of 大模板高级选择夹, and the
// two views of each file kept together. Applied texts go to the report boxes
// of the 诊断 page. UI thread only.
class PersonalSnippets : public QObject {
    Q_OBJECT
public:
    // templateTabs: 大模板高级选择夹 in the large layout, nullptr in the small one.
    PersonalSnippets(const ControlFactory& factory, app::ProgramSession& session, Prompter& prompter,
        DiagnosisPage& diagnosis, QTabWidget* templateTabs, QObject* parent = nullptr);
    ~PersonalSnippets() override;

    QAbstractButton* templateButton() const { return m_button; }
    // The window, once it was opened.
    PersonalTemplateWindow* window() const { return m_window.get(); }
    PersonalTemplateView* panelTemplates() const { return m_panelTemplates; }
    PersonalNoteView* panelNotes() const { return m_panelNotes; }

    // Opens (or raises) the personal template window.
    void openWindow();
    // set/xsanniu changed: "显示" shows the button for good, "默认" hides it
    // until the mouse comes to the right end of the findings caption (the
    // window's hover hints bring it out and take it away).
    void setButtonAlwaysShown(bool shown);
    // The large layout loads its tabs once, when its window is first activated.
    void loadPanels();
    // The hint line of the large layout's template and note tabs (模板夹提示透明标签).
    HintLabel* paneHint() const { return m_paneHint; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placePaneHint();
    // Once per run: a snippet file that is damaged or unreadable is told, so that
    // missing entries are not taken for lost ones.
    void reportDamagedFiles();
    void connectViews(PersonalTemplateView* templates, PersonalNoteView* notes);

    const ControlFactory& m_factory;
    app::Settings& m_settings;
    Prompter& m_prompter;
    DiagnosisPage& m_diagnosis;
    std::filesystem::path m_templatesFile;
    std::filesystem::path m_notesFile;
    QAbstractButton* m_button = nullptr;
    PersonalTemplateView* m_panelTemplates = nullptr;
    PersonalNoteView* m_panelNotes = nullptr;
    QTabWidget* m_templateTabs = nullptr;
    HintLabel* m_paneHint = nullptr;
    std::unique_ptr<PersonalTemplateWindow> m_window;
    bool m_panelsLoaded = false;
    bool m_filesChecked = false;
};

} // namespace hc::ui
