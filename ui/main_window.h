#pragma once

#include "ui/layout_kind.h"
#include "templates/quick_state.h"
#include "ui/login_page.h"

#include <QWidget>

class QTabWidget;

namespace hc::app {
class ProgramSession;
class Settings;
}
namespace hc::help {
class HelpFile;
}

namespace hc::ui {

class CaptureDesk;
class ControlFactory;
class DiagnosisPage;
class HelpTabPage;
class ExaminationEntry;
class ExportBar;
class SearchPanel;
class HintLabel;
class Prompter;
class QuickTemplatePanel;
class RecordPage;
class RecordTreeActions;
class ReportSheetController;
class LogoSetting;
class SettingsPage;
class PersonalSnippets;

// The main window in one of its two layouts. The layout is fixed for the window's
// life; both are built by the same code from the layout's metrics. The program's
// session (settings, the examination table "超声库", the shared state) and the
// prompter are handed in; the window and its pages keep references and never reach
// them through globals.
class DamageWatch;
class MainWindow : public QWidget, private LoginHost {
    Q_OBJECT
public:
    MainWindow(LayoutKind layout, app::ProgramSession& session, Prompter& prompter, QWidget* parent = nullptr);
    ~MainWindow() override;

    LayoutKind layout() const { return m_layout; }
    int layoutNumber() const { return static_cast<int>(m_layout); }

    QTabWidget* pages() const { return m_pages; }
    HintLabel* hintLabel() const { return m_hint; }
    LoginPage* loginPage() const { return m_loginPage; }
    DiagnosisPage* diagnosisPage() const { return m_diagnosisPage; }
    RecordPage* recordPage() const { return m_recordPage; }
    SearchPanel* searchPanel() const { return m_searchPanel; }
    ExportBar* exportBar() const { return m_exportBar; }
    SettingsPage* settingsPage() const { return m_settingsPage; }
    PersonalSnippets* personalSnippets() const { return m_snippets; }
    QuickTemplatePanel* quickTemplatePanel() const { return m_quickPanel; }
    // 新建 and 记录备案 with the particulars' behaviours.
    ExaminationEntry* examinationEntry() const { return m_entry; }
    app::ProgramSession& session() { return m_session; }
    templates::QuickState& quickState();
    // The print buttons, their menu, printing and the export of the report sheet.
    ReportSheetController* reportSheet() const { return m_reportSheet; }
    // The logo check box of the 设置 page and its logo window.
    LogoSetting* logoSetting() const { return m_logoSetting; }
    HelpTabPage* knowledgePage() const { return m_knowledgePage; }
    HelpTabPage* helpPage() const { return m_helpPage; }
    // The help file in the run directory, checked whenever 知识 or 帮助 is shown.
    help::HelpFile& helpFile() { return *m_helpFile; }
    CaptureDesk* captureDesk() const { return m_captureDesk; }

    bool isLoggedIn() const;
    // Shows one line in the hint label; the label is written only when the text changes.
    void showHint(const QString& text);
    // Point size of the three report text boxes; with store, also set/ztdx. (The font
    // size combo box of the settings page follows once that page exists.)
    void applyReportFontSize(int points, bool store = false);

    enum Page { LoginTab = 0, DiagnosisTab, RecordTab, SettingsTab, KnowledgeTab, HelpTab };

signals:
    // The window was activated for the first time.
    void firstActivated();

protected:
    bool event(QEvent* event) override;

private:
    void setUpFromSettings();
    void connectSettingsPage();
    void placeOnScreen();
    void onPageChanged(int index);
    void setPagesLocked(bool locked);
    void firstActivation();

    // LoginHost
    void setRecordTreeVisible(bool visible) override;
    void clearRecordTree() override;
    void fillRecordTree() override;
    void followServer() override;
    void unlockPages() override;

    LayoutKind m_layout;
    std::unique_ptr<ControlFactory> m_factory;
    app::ProgramSession& m_session;
    app::Settings& m_settings;
    QTabWidget* m_pages;
    HintLabel* m_hint;
    LoginPage* m_loginPage;
    DiagnosisPage* m_diagnosisPage;
    RecordPage* m_recordPage;
    SearchPanel* m_searchPanel;
    ExportBar* m_exportBar;
    SettingsPage* m_settingsPage;
    PersonalSnippets* m_snippets;
    QuickTemplatePanel* m_quickPanel;
    std::unique_ptr<help::HelpFile> m_helpFile;
    HelpTabPage* m_knowledgePage;
    HelpTabPage* m_helpPage;
    ExaminationEntry* m_entry;
    RecordTreeActions* m_treeActions;
    ReportSheetController* m_reportSheet = nullptr;
    LogoSetting* m_logoSetting = nullptr;
    CaptureDesk* m_captureDesk;
    bool m_activated = false;
    bool m_glyphsWarmed = false;
    DamageWatch* m_damageWatch = nullptr;
};

} // namespace hc::ui
