/*
 * A top-level window holding a template view and a note view on two tabs, with a hint label
 * beneath them. The views start empty and their trees are filled on the first Show or activation
 * after construction or after a close. Closing clears what the views hold, so the next opening
 * reads the files again. Switching tabs moves the focus into the main box of the chosen view.
 */
#include "ui/personal_template_window.h"

#include "ui/app_images.h"
#include "ui/hint_label.h"
#include "ui/personal_note_view.h"
#include "ui/personal_template_view.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace hc::ui {

PersonalTemplateWindow::PersonalTemplateWindow(const std::filesystem::path& templatesFile,
    const std::filesystem::path& notesFile, Prompter& prompter, int fontSize, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("个人模板窗口"));
    setWindowTitle(QStringLiteral("个人模板"));
    setWindowIcon(images::windowIcon());
    resize(640, 440);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("窗高级选择夹"));
    // The window's own hint line lies under the tabs.
    m_hint = new HintLabel(this);
    m_hint->setObjectName(QStringLiteral("窗提示标签"));
    // Placed once now; after this each Resize event places them again.
    placeChildren();
    // The views are made without a parent; addTab makes the tab widget their parent.
    m_templates = new PersonalTemplateView(QStringLiteral("窗"), templatesFile, prompter);
    m_notes = new PersonalNoteView(QStringLiteral("窗"), notesFile, prompter);
    m_tabs->addTab(m_templates, QStringLiteral("个人模板"));
    m_tabs->addTab(m_notes, QStringLiteral("个人备注"));
    setBoxFontSize(fontSize);
    // Index 0 is the template tab, any other index the note tab.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0)
            m_templates->descriptionBox()->setFocus();
        else
            m_notes->contentBox()->setFocus();
    });
}

void PersonalTemplateWindow::placeChildren()
{
    // The tabs fill the window less 4 pixels at the sides and top and 26 at the bottom, where the
    // 18-pixel hint sits 22 pixels above the bottom edge.
    m_tabs->setGeometry(rect().adjusted(4, 4, -4, -26));
    m_hint->setGeometry(8, height() - 22, width() - 16, 18);
}

void PersonalTemplateWindow::setBoxFontSize(int points)
{
    m_templates->setBoxFontSize(points);
    m_notes->setBoxFontSize(points);
}

bool PersonalTemplateWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Resize)
        placeChildren();
    // Shown again after a close, or activated the first time: the trees come from the file.
    if ((event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) && !m_loaded) {
        m_loaded = true;
        m_templates->loadTree();
        m_notes->loadTree();
        m_notes->contentBox()->setFocus();
    }
    return QWidget::event(event);
}

void PersonalTemplateWindow::closeEvent(QCloseEvent* event)
{
    // The window object is kept after a close while its views forget their state, so the next show
    // reads the files afresh.
    m_templates->forget();
    m_notes->forget();
    m_loaded = false;
    QWidget::closeEvent(event);
}

} // namespace hc::ui
