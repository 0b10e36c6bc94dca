#include "ui/main_window.h"

#include "app/program_session.h"
#include "app/settings.h"
#include "help/help_file.h"
#include "records/exam_store.h"
#include "records/pg_store.h"
#include "texttools/report_vocabulary.h"
#include "ui/app_images.h"
#include "ui/backup_setting.h"
#include "ui/capture_desk.h"
#include "ui/control_factory.h"
#include "ui/damage_watch.h"
#include "ui/diagnosis_page.h"
#include "ui/dicom_settings_group.h"
#include "ui/entry_form.h"
#include "ui/examination_entry.h"
#include "ui/export_bar.h"
#include "ui/form_widgets.h"
#include "ui/glyph_warm_up.h"
#include "ui/help_tab_page.h"
#include "ui/hint_label.h"
#include "ui/hover_hint_filter.h"
#include "ui/logo_setting.h"
#include "ui/measure_blank_navigation.h"
#include "ui/pacs_sender.h"
#include "ui/personal_snippets.h"
#include "ui/prior_examinations_view.h"
#include "ui/prompter.h"
#include "ui/quick_template_panel.h"
#include "ui/record_area.h"
#include "ui/record_page.h"
#include "ui/record_safety_buttons.h"
#include "ui/record_tree_actions.h"
#include "ui/record_tree_view.h"
#include "ui/report_sheet_controller.h"
#include "ui/report_text_aids.h"
#include "ui/search_panel.h"
#include "ui/settings_page.h"
#include "ui/statistics_button.h"
#include "ui/worklist_picker.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QPushButton>
#include <QTabWidget>
#include <QWindow>

#include <cmath>

namespace hc::ui {

namespace {

// The help file lies in the run directory (installed: the shared data folder); a
// session made without working folders (tests) uses the program's own folder.
QString helpFolder(const app::ProgramSession& session)
{
    const auto folder = session.paths().sharedDataFolder();
    return folder.empty() ? QCoreApplication::applicationDirPath() : QString::fromStdString(folder.string());
}

QStringList toStringList(const std::vector<std::string>& items)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items)
        list.append(QString::fromStdString(item));
    return list;
}

// The composed text follows the old text immediately, with no separator.
void appendText(QPlainTextEdit* box, const QString& text)
{
    QTextCursor end = box->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    box->setTextCursor(end);
}

} // namespace

MainWindow::MainWindow(LayoutKind layout, app::ProgramSession& session, Prompter& prompter, QWidget* parent)
    : QWidget(parent)
    , m_layout(layout)
    , m_factory(std::make_unique<ControlFactory>(layout))
    , m_session(session)
    , m_settings(session.settings())
    , m_helpFile(std::make_unique<help::HelpFile>(help::HelpFile::inRunDirectory(helpFolder(session))))
{
    app::Settings& settings = m_settings;
    const ControlFactory& f = *m_factory;
    setObjectName(f.name(QStringLiteral("主窗口")));
    setWindowIcon(images::windowIcon());
    setWindowTitle(QStringLiteral("泓澈超声工作站 V4.0"));
    // The client area is exactly the layout's size; the window cannot be resized.
    setFixedSize(f.metrics().clientSize());

    m_pages = f.make<QTabWidget>(this, QStringLiteral("主高级选择夹"));
    m_loginPage = new LoginPage(f, session, prompter, *this);
    m_loginPage->setObjectName(f.name(QStringLiteral("登录页")));
    m_diagnosisPage = new DiagnosisPage(f, [&machine = session.machine()] { return machine.now(); });
    m_diagnosisPage->setObjectName(f.name(QStringLiteral("诊断页")));
    m_recordPage = new RecordPage(f, session);
    m_recordPage->setObjectName(f.name(QStringLiteral("记录页")));
    // The search and the export bar live in the record page's search group.
    m_searchPanel = new SearchPanel(f, m_recordPage->searchGroup(), session, prompter, this);
    connect(m_searchPanel, &SearchPanel::resultOpened, m_recordPage, &RecordPage::openSearchResult);
    RecordArea* recordArea = m_recordPage->recordArea();
    m_exportBar = new ExportBar(
        f, m_recordPage->searchGroup(), session, session.machine(), prompter, [recordArea] {
            const EntryForm& form = recordArea->form();
            return ExportBar::ShownPatient { EntryForm::text(form.control(records::Field::Name)),
                EntryForm::text(form.control(records::Field::Sex)) };
        });
    new StatisticsButton(f, m_recordPage, session, session.machine(), prompter, this);
    new RecordSafetyButtons(f, *m_recordPage, session, prompter, this);
    m_pages->addTab(m_loginPage, QStringLiteral("登录"));
    m_pages->addTab(m_diagnosisPage, QStringLiteral("诊断"));
    m_pages->addTab(m_recordPage, QStringLiteral("记录"));
    m_settingsPage = new SettingsPage(f, settings, prompter);
    m_pages->addTab(m_settingsPage, QStringLiteral("设置"));
    m_knowledgePage = new HelpTabPage(f, HelpTabPage::Kind::Knowledge, *m_helpFile);
    m_knowledgePage->setObjectName(f.name(QStringLiteral("知识页")));
    m_helpPage = new HelpTabPage(f, HelpTabPage::Kind::Help, *m_helpFile);
    m_helpPage->setObjectName(f.name(QStringLiteral("帮助页")));
    m_pages->addTab(m_knowledgePage, QStringLiteral("知识"));
    m_pages->addTab(m_helpPage, QStringLiteral("帮助"));

    m_quickPanel = new QuickTemplatePanel(layout, m_diagnosisPage->quickGroup(), m_pages, session.quickState(), this);
    m_quickPanel->setColourDoppler(settings.colourDoppler());
    connect(m_quickPanel, &QuickTemplatePanel::findingsComposed, this,
        [this](const QString& text) { appendText(m_diagnosisPage->findingsBox(), text); });
    connect(m_quickPanel, &QuickTemplatePanel::conclusionComposed, this,
        [this](const QString& text) { appendText(m_diagnosisPage->impressionBox(), text); });
    connect(m_quickPanel, &QuickTemplatePanel::notesComposed, this,
        [this](const QString& text) { m_diagnosisPage->notesBox()->setPlainText(text); });

    m_treeActions = new RecordTreeActions(*m_recordPage, session, prompter, this);
    // On a server other rooms change the tree too.
    connect(m_recordPage, &RecordPage::shownRecordDeleted, this,
        [this] { showHint(QStringLiteral("正在查看的检查记录已在其他工作站被删除")); });
    connect(m_recordPage, &RecordPage::serverConnectionLost, this, [this, &prompter](const QString& reason) {
        showHint(QStringLiteral("与服务器数据库的连接已断开"));
        prompter.inform(this, QStringLiteral("提示"),
            QStringLiteral("与服务器数据库的连接已断开，记录树不再随其他工作站更新，记录备案也无法存入。\r\n")
                + reason,
            Prompter::Icon::Warning);
    });
    m_entry = new ExaminationEntry(f, *m_diagnosisPage, session, prompter,
        [this](const QString& text) { showHint(text); }, this);
    // A new examination starts from an empty quick template.
    connect(m_entry, &ExaminationEntry::newExaminationStarted, m_quickPanel, &QuickTemplatePanel::clearAll);
    // A stored examination appears in the tree, selected, and in the record area.
    connect(m_entry, &ExaminationEntry::saved, this, [this](const records::SavedExamination& saved) {
        m_recordPage->addSavedItems(saved);
        m_recordPage->showExaminationAt(saved.examIndex);
    });
    // A saved examination joins the send queue when sending is on.
    auto* sender = new PacsSender(f, *m_diagnosisPage, session, this);
    connect(
        m_entry, &ExaminationEntry::saved, sender, [this, sender](const records::SavedExamination& saved) {
            if (const auto position = m_session.store().findItem(saved.examIndex))
                sender->examinationSaved(*position);
        });
    // A department learned from a save joins the export bar's list too.
    connect(m_entry, &ExaminationEntry::departmentLearned, m_exportBar, &ExportBar::addDepartment);

    m_snippets = new PersonalSnippets(f, session, prompter, *m_diagnosisPage,
        layout == LayoutKind::Large ? m_quickPanel->templateTabs() : nullptr, this);
    auto* aids = new ReportTextAids(f, *m_diagnosisPage, this);
    auto* blanks = new MeasureBlankNavigation(
        *m_diagnosisPage, settings, prompter, [this](const QString& text) { showHint(text); }, this);
    m_entry->setSaveCheck([blanks] { return blanks->confirmSave(); });
    new PriorExaminationsView(f, *m_diagnosisPage, session.store(), prompter, this);
    new WorklistPicker(
        f, *m_diagnosisPage, session, prompter, [this](const QString& text) { showHint(text); },
        [this](int kind) { m_entry->setAddressKind(kind); }, this);
    connect(aids, &ReportTextAids::fontSizeChosen, this, [this](int points) { applyReportFontSize(points, true); });
    connectSettingsPage();

    // The hint line lies over the empty end of the tab header row.
    m_hint = new HintLabel(this);
    m_hint->setObjectName(f.name(QStringLiteral("提示透明标签")));
    m_hint->setGeometry(f.metrics().rect(QStringLiteral("提示透明标签")));
    m_hint->raise();
    new HoverHintFilter(this, layout == LayoutKind::Small ? kSmall : kLarge, m_hint, &settings, this);

    m_reportSheet = new ReportSheetController(f, session, *m_diagnosisPage, *m_recordPage,
        [this](const QString& text) { showHint(text); }, this);
    // A paper chosen from the print menu shows on the 设置 page at once.
    connect(m_reportSheet, &ReportSheetController::paperChanged, m_settingsPage, &SettingsPage::showPaper);
    m_logoSetting = new LogoSetting(f, session, prompter, m_pages->widget(SettingsTab), this);
    m_damageWatch = new DamageWatch(session, prompter, this);
    // The DICOM peers, the backup and the server database share the corner of 设置 below the rows of
    // groups, one tab each: there is room for one group only.
    auto* network = f.make<QTabWidget>(m_pages->widget(SettingsTab), QStringLiteral("网络与备份选择夹"));
    auto* dicom = new DicomSettingsGroup(
        f, session.dicomSettings(), network, [this](const QString& text) { showHint(text); }, this);
    network->addTab(dicom->group(), QStringLiteral("DICOM"));
    auto* backup = new BackupSetting(f, session, prompter, network, this);
    network->addTab(backup->group(), QStringLiteral("备份"));
    network->addTab(m_settingsPage->serverDatabaseGroup(), QStringLiteral("服务器数据库"));
    connect(backup, &BackupSetting::hint, this, &MainWindow::showHint);
    connect(backup, &BackupSetting::databaseReplaced, this, [this] {
        clearRecordTree();
        if (m_session.store().isOpen())
            fillRecordTree();
    });
    m_captureDesk = new CaptureDesk(f, this, m_pages, m_diagnosisPage, session, prompter, m_hint);
    connect(m_captureDesk, &CaptureDesk::reportEdited, m_entry, &ExaminationEntry::markChanged);
    // The right click of 新建 resets the form and grabs the first picture of the examination.
    m_entry->setCaptureIntoNew([this] {
        m_entry->resetForm();
        m_captureDesk->captureIntoNewExamination();
    });
    connect(this, &MainWindow::firstActivated, m_captureDesk, &CaptureDesk::startUp);

    // Group captions sit on the frame line, as the layouts' coordinates assume: the
    // content of a group starts a few pixels below its top edge.
    setStyleSheet(
        QStringLiteral("QGroupBox { border: 1px solid #aab4c0; border-radius: 3px; margin-top: 7px; }"
                       "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                       " left: 8px; padding: 0px 3px; }"));

    setPagesLocked(true);
    setUpFromSettings();
    placeOnScreen();
    m_pages->setCurrentIndex(LoginTab);
    // The window opens on the login page: typing starts in its password box,
    // not in a box of a page that cannot be used yet.
    m_loginPage->focusPasswordBox();
    connect(m_pages, &QTabWidget::currentChanged, this, &MainWindow::onPageChanged);
}

MainWindow::~MainWindow() = default;

bool MainWindow::isLoggedIn() const
{
    return m_session.isLoggedIn();
}

templates::QuickState& MainWindow::quickState()
{
    return m_session.quickState();
}

void MainWindow::showHint(const QString& text)
{
    m_hint->showHint(text);
}

void MainWindow::applyReportFontSize(int points, bool store)
{
    m_diagnosisPage->setReportFontSize(points);
    m_settingsPage->showReportFontSize(points);
    if (store)
        m_settings.setReportFontSize(points);
}

void MainWindow::connectSettingsPage()
{
    SettingsPage* page = m_settingsPage;
    DiagnosisPage* entry = m_diagnosisPage;
    connect(page, &SettingsPage::examiningDoctorAdded, this,
        [entry](const QString& name) { addItemKeepingText(entry->examiningDoctorBox(), name); });
    connect(page, &SettingsPage::examiningDoctorRemoved, this,
        [entry](int position) { removeItemKeepingText(entry->examiningDoctorBox(), position); });
    connect(page, &SettingsPage::departmentAdded, this,
        [entry](const QString& name) { addItemKeepingText(entry->departmentBox(), name); });
    connect(page, &SettingsPage::departmentRemoved, this,
        [entry](int position) { removeItemKeepingText(entry->departmentBox(), position); });
    // The export bar lists the same departments after its own first item "所有科".
    connect(page, &SettingsPage::departmentAdded, m_exportBar, &ExportBar::addDepartment);
    connect(page, &SettingsPage::departmentRemoved, m_exportBar, &ExportBar::removeDepartmentAt);
    // The referring doctors of page 1 follow when it shows the same department.
    connect(page, &SettingsPage::referringDoctorAdded, this, [entry](const QString& department, const QString& doctor) {
        if (entry->departmentBox()->currentText() == department)
            addItemKeepingText(entry->referringDoctorBox(), doctor);
    });
    connect(page, &SettingsPage::referringDoctorRemoved, this, [entry](const QString& department, int position) {
        if (entry->departmentBox()->currentText() == department)
            removeItemKeepingText(entry->referringDoctorBox(), position);
    });
    connect(page, &SettingsPage::reportTypeChanged, m_quickPanel, &QuickTemplatePanel::setColourDoppler);
    connect(page, &SettingsPage::reportFontSizeChosen, this, [this](int points) { applyReportFontSize(points, true); });
    connect(page, &SettingsPage::paperChanged, this, [this](bool a4) {
        showHint(a4 ? QStringLiteral("当前用A4纸打印报告，若需16开纸打印请右击<打印报告>按钮或到设置标签页进行设置。")
                    : QStringLiteral("当前用16开纸打印报告，若需A4纸打印请右击<打印报告>按钮或到设置标签页进行设置。"));
    });
    connect(m_entry, &ExaminationEntry::departmentLearned, page, &SettingsPage::listDepartment);
    connect(m_entry, &ExaminationEntry::examiningDoctorLearned, page, &SettingsPage::listExaminingDoctor);
    connect(m_entry, &ExaminationEntry::referringDoctorLearned, page, &SettingsPage::listReferringDoctor);
    connect(page, &SettingsPage::templateButtonModeChanged, m_snippets, &PersonalSnippets::setButtonAlwaysShown);
}

void MainWindow::setUpFromSettings()
{
    m_loginPage->setUpFromSettings();
    m_diagnosisPage->setAddressCaption(QString::fromStdString(m_settings.addressLabel()));
    m_diagnosisPage->departmentBox()->addItems(toStringList(m_settings.departments()));
    m_diagnosisPage->departmentBox()->setCurrentIndex(-1);
    m_diagnosisPage->examiningDoctorBox()->addItems(toStringList(m_settings.examiningDoctors()));
    m_diagnosisPage->examiningDoctorBox()->setCurrentIndex(-1);
    m_exportBar->setDepartments(toStringList(m_settings.departments()));
    applyReportFontSize(m_settings.reportFontSize());
}

void MainWindow::placeOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The centring counts the whole window with its frame; the platform knows the frame
    // once the window exists, which a window not yet shown has to be asked for.
    create();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const int windowHeight = height() + frame.top() + frame.bottom();
    const int windowWidth = width() + frame.left() + frame.right();
    const QRect work = screen->availableGeometry();
    const int bottom = work.y() + work.height();
    const int top = bottom / 2 - static_cast<int>(std::lround(windowHeight / 2.0));
    const int left = work.x() + (work.width() - windowWidth) / 2;
    move(left, top);
}

void MainWindow::setPagesLocked(bool locked)
{
    for (int page = DiagnosisTab; page <= KnowledgeTab; ++page)
        m_pages->setTabEnabled(page, !locked);
}

void MainWindow::onPageChanged(int index)
{
    switch (index) {
    case LoginTab:
        if (isLoggedIn()) {
            setPagesLocked(true);
            m_loginPage->focusPasswordBox();
        }
        break;
    case RecordTab:
        // The physician comes here to find an examination: typing starts in the name box.
        m_searchPanel->nameBox()->setFocus();
        break;
    case DiagnosisTab:
    case SettingsTab:
        // Keys typed next go nowhere until the user picks a box.
        m_pages->tabBar()->setFocus();
        break;
    case KnowledgeTab:
    case HelpTab:
        // A deleted or altered help file is put back silently before its page shows.
        m_helpFile->check();
        (index == KnowledgeTab ? m_knowledgePage : m_helpPage)->showTickedPage();
        break;
    default:
        break;
    }
    m_hint->clearHint();
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        firstActivation();
    }
    return QWidget::event(event);
}

void MainWindow::firstActivation()
{
    m_loginPage->focusPasswordBox();
    m_snippets->loadPanels();
    emit firstActivated();
}

void MainWindow::setRecordTreeVisible(bool visible)
{
    m_recordPage->tree()->setVisible(visible);
}

void MainWindow::clearRecordTree()
{
    m_recordPage->clearTree();
}

void MainWindow::fillRecordTree()
{
    m_recordPage->fillTree();
    // A database just opened is read through at idle time for damage.
    m_damageWatch->start();
}

void MainWindow::followServer()
{
    if (records::ServerStore* server = m_session.server())
        m_recordPage->watchServer(*server);
}

void MainWindow::unlockPages()
{
    setPagesLocked(false);
    m_pages->setCurrentIndex(DiagnosisTab);
    // While the physician looks at the new page, the fonts of the report texts
    // get ready: the first examination clicked then shows without that work.
    if (!m_glyphsWarmed) {
        m_glyphsWarmed = true;
        QList<QWidget*> widgets = m_recordPage->recordArea()->findChildren<QWidget*>();
        widgets << m_diagnosisPage->findingsBox() << m_diagnosisPage->impressionBox();
        warmUpGlyphs(this, widgets, [] { return QString::fromStdString(texttools::reportVocabulary()); });
    }
}

} // namespace hc::ui
