/*
 * Sets up the personal templates and notes of one main window. It builds the two snippet file
 * paths and makes the button on the diagnosis group that opens a separate PersonalTemplateWindow.
 * When a tab widget is given, it adds a template view and a note view as two tabs, with a hint
 * label over the empty end of their header row. The tab views and the window's views both send
 * applied texts into the diagnosis page's boxes through connectViews. The window is made on the
 * first openWindow and, in the large layout, each of its views becomes the partner of the matching
 * tab view. Damaged or unreadable files are reported at most once, and font sizes chosen in the
 * tabs and in the window are stored as two separate settings.
 */
#include "ui/personal_snippets.h"

#include "app/program_session.h"
#include "app/settings.h"
#include "app/working_paths.h"
#include "texttools/snippet_file.h"
#include "ui/control_factory.h"
#include "ui/diagnosis_page.h"
#include "ui/hint_label.h"
#include "ui/personal_note_view.h"
#include "ui/personal_template_view.h"
#include "ui/personal_template_window.h"
#include "ui/picture_canvas.h"
#include "ui/prompter.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>

namespace hc::ui {

namespace {

// Inserts at the end of the box wherever the caret was, then leaves the caret after the new text;
// no separator is added, so an applied text joins directly onto what is already there.
void appendText(QPlainTextEdit* box, const QString& text)
{
    QTextCursor end = box->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    box->setTextCursor(end);
}

} // namespace

PersonalSnippets::PersonalSnippets(const ControlFactory& f, app::ProgramSession& session, Prompter& prompter,
    DiagnosisPage& diagnosis, QTabWidget* templateTabs, QObject* parent)
    : QObject(parent)
    , m_factory(f)
    , m_settings(session.settings())
    , m_prompter(prompter)
    , m_diagnosis(diagnosis)
{
    const app::Settings& settings = session.settings();
    // The snippet files live in the attached-files folder, beside set.dll.
    const std::filesystem::path folder = session.paths().attachedFolder.empty()
        ? settings.file().parent_path()
        : session.paths().attachedFolder;
    // Both files share one folder; an empty attachedFolder falls back to the folder holding the
    // settings file.
    m_templatesFile = folder / app::kPersonalTemplatesFileName;
    m_notesFile = folder / app::kPersonalNotesFileName;

    // The button is a child of the diagnosis group; raise() puts it above siblings made before it
    // so they do not cover it.
    auto* button = f.make<QToolButton>(diagnosis.diagnosisGroup(), QStringLiteral("个人模板按钮"));
    button->setIcon(button->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    button->setAutoRaise(true);
    button->raise();
    m_button = button;
    connect(button, &QToolButton::clicked, this, &PersonalSnippets::openWindow);

    // The hover rule that brings the button out over the findings caption lives
    // with the window's hover hints; the mode decides where it starts.
    setButtonAlwaysShown(settings.templateButtonAlwaysShown());

    if (templateTabs) {
        // The views are made without a parent; addTab below makes the tab widget their parent.
        m_panelTemplates = new PersonalTemplateView(f.name(QString()), m_templatesFile, prompter);
        m_panelNotes = new PersonalNoteView(f.name(QString()), m_notesFile, prompter);
        m_panelTemplates->setObjectName(f.name(QStringLiteral("个人模板页")));
        m_panelNotes->setObjectName(f.name(QStringLiteral("个人备注页")));
        templateTabs->addTab(m_panelTemplates, QStringLiteral("个人模板"));
        templateTabs->addTab(m_panelNotes, QStringLiteral("个人备注"));
        // The tabs' own hint line, over the empty end of their header row as the window's
        // is over the main tab headers; the hover hints of the two tabs' controls go there.
        m_templateTabs = templateTabs;
        // The hint is a child of the tab widget's parent rather than of the tabs, so placePaneHint
        // can stretch it past the tabs toward the quick group.
        m_paneHint = new HintLabel(templateTabs->parentWidget());
        m_paneHint->setObjectName(f.name(QStringLiteral("模板夹提示透明标签")));
        // The row is 400 pixels long: the longest hints (34 characters) fit half a point smaller.
        QFont hintFont = m_paneHint->font();
        hintFont.setPointSizeF(hintFont.pointSizeF() - 0.5);
        m_paneHint->setFont(hintFont);
        // The filter moves the hint again whenever the tab widget moves, resizes, shows or hides
        // (see eventFilter).
        templateTabs->installEventFilter(this);
        // A hint about a tab no longer shown would mislead.
        connect(templateTabs, &QTabWidget::currentChanged, m_paneHint, &HintLabel::clearHint);
        // Placed once here so the hint has a geometry before any of those events arrive.
        placePaneHint();
        // Both tab views start from the one stored panel size, which is kept apart from the
        // window's size.
        m_panelTemplates->setBoxFontSize(settings.templatePanelFontSize());
        m_panelNotes->setBoxFontSize(settings.templatePanelFontSize());
        connectViews(m_panelTemplates, m_panelNotes);
        // Whichever tab's size is chosen, both tabs take it and it is stored, so the two tabs
        // never show different sizes.
        for (SnippetView* view : std::initializer_list<SnippetView*> { m_panelTemplates, m_panelNotes }) {
            connect(view, &SnippetView::fontSizeChosen, this, [this](int points) {
                m_panelTemplates->setBoxFontSize(points);
                m_panelNotes->setBoxFontSize(points);
                m_settings.setTemplatePanelFontSize(points);
            });
        }
    }
}

PersonalSnippets::~PersonalSnippets() = default;

bool PersonalSnippets::eventFilter(QObject* watched, QEvent* event)
{
    // Only the tab widget's geometry and visibility events are acted on; every event still goes on
    // to the base, none is swallowed.
    if (watched == m_templateTabs
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show
            || event->type() == QEvent::Hide))
        placePaneHint();
    return QObject::eventFilter(watched, event);
}

void PersonalSnippets::placePaneHint()
{
    // From the end of the tab headers to the right edge of the quick template group.
    const QRect tabs = m_templateTabs->geometry();
    const QTabBar* bar = m_templateTabs->tabBar();
    const int left = tabs.x() + bar->sizeHint().width() + 4;
    const QWidget* group = m_diagnosis.quickGroup();
    const int right
        = group->parentWidget() == m_paneHint->parentWidget() ? group->geometry().right() - 2 : tabs.right();
    m_paneHint->setGeometry(left, tabs.y(), std::max(0, right - left + 1), bar->sizeHint().height());
    // isVisibleTo the parent follows the tab widget's own shown or hidden state, not whether the
    // window is on screen, so the hint hides together with the tabs.
    m_paneHint->setVisible(m_templateTabs->isVisibleTo(m_templateTabs->parentWidget()));
    // Raised each time so it stays on top within its parent.
    m_paneHint->raise();
}

void PersonalSnippets::connectViews(PersonalTemplateView* templates, PersonalNoteView* notes)
{
    // The lambdas capture only the page; with this as context, the connections end when this
    // object or the view is destroyed.
    DiagnosisPage* page = &m_diagnosis;
    connect(templates, &PersonalTemplateView::templateApplied, this,
        [page](const QString& description, const QString& conclusion) {
            // Template texts are appended to both report boxes, whereas a note below replaces the
            // whole notes box.
            appendText(page->findingsBox(), description);
            appendText(page->impressionBox(), conclusion);
        });
    connect(notes, &PersonalNoteView::noteApplied, this,
        [page](const QString& content) { page->notesBox()->setPlainText(content); });
}

void PersonalSnippets::reportDamagedFiles()
{
    // The flag is set before checking, so the second caller of loadPanels and openWindow does
    // nothing, even when the first showed no warning.
    if (m_filesChecked)
        return;
    m_filesChecked = true;
    for (const auto& path : { m_templatesFile, m_notesFile }) {
        // Each file is checked on its own; an unreadable file gets only the unreadable message,
        // never the damaged-lines one.
        const texttools::SnippetHealth health = texttools::SnippetFile(path).health();
        const QString name = QString::fromStdString(path.filename().string());
        QString text;
        if (health.unreadable)
            text = QStringLiteral("文件“%1”无法读取，其中的内容暂不能显示，也不会被改写。").arg(name);
        else if (health.damagedLines > 0)
            text = QStringLiteral("文件“%1”中有%2行无法识别，已略去不显示；这些行仍原样保留在文件中。")
                       .arg(name)
                       .arg(health.damagedLines);
        // A healthy file leaves text empty and shows nothing; both files can warn, each in its own
        // message box.
        if (!text.isEmpty())
            m_prompter.inform(nullptr, QStringLiteral("提示"), text, Prompter::Icon::Warning);
    }
}

void PersonalSnippets::loadPanels()
{
    // Nothing to do in the small layout, where no tab views exist, or after the first load.
    if (!m_panelTemplates || m_panelsLoaded)
        return;
    // The file check runs before the trees are first filled.
    reportDamagedFiles();
    m_panelsLoaded = true;
    m_panelTemplates->loadTree();
    m_panelNotes->loadTree();
}

void PersonalSnippets::openWindow()
{
    reportDamagedFiles();
    // The window is made once and kept; later calls only show and raise it, and its views fill
    // their trees themselves when it is shown (see PersonalTemplateWindow::event).
    if (!m_window) {
        m_window = std::make_unique<PersonalTemplateWindow>(
            m_templatesFile, m_notesFile, m_prompter, m_settings.templateWindowFontSize());
        connectViews(m_window->templateView(), m_window->noteView());
        for (SnippetView* view :
            std::initializer_list<SnippetView*> { m_window->templateView(), m_window->noteView() }) {
            // A size chosen in the window goes to both of its views through the window and is
            // stored apart from the panel size.
            connect(view, &SnippetView::fontSizeChosen, this, [this](int points) {
                m_window->setBoxFontSize(points);
                m_settings.setTemplateWindowFontSize(points);
            });
        }
        // In the large layout the same files are open in a tab view and in the window; pairing
        // them lets a save, rename, delete or move in one view reach the other.
        if (m_panelTemplates) {
            m_panelTemplates->setPartner(m_window->templateView());
            m_window->templateView()->setPartner(m_panelTemplates);
            m_panelNotes->setPartner(m_window->noteView());
            m_window->noteView()->setPartner(m_panelNotes);
        }
    }
    // Showing, raising and activating brings an already open window to the front as well as
    // opening a closed one.
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void PersonalSnippets::setButtonAlwaysShown(bool shown)
{
    m_button->setVisible(shown);
}

} // namespace hc::ui
