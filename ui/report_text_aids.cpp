/*
 * Gives the three report text boxes of the 诊断 page a shared right-click menu and lets a double
 * click on a caption empty its box. The constructor gathers the boxes, their caption labels found
 * by name and their viewports into arrays indexed 0 to 2. It installs this object as event filter
 * on the captions and viewports, and it adds one 清空 action per box to a single menu. popUp makes
 * only the matching 清空 visible, so the menu acts on the box that was clicked.
 */
#include "ui/report_text_aids.h"

#include "ui/control_factory.h"
#include "ui/diagnosis_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace hc::ui {

namespace {

// A font size entry: its menu caption and the point size sent by fontSizeChosen.
struct FontEntry {
    const char16_t* caption;
    int points;
};
constexpr FontEntry kFontEntries[] = { { u"小五9磅", 9 }, { u"默认10磅", 10 }, { u"五号11磅", 11 },
    { u"小四12磅", 12 }, { u"四号14磅", 14 } };

} // namespace

ReportTextAids::ReportTextAids(const ControlFactory& f, DiagnosisPage& page, QObject* parent)
    : QObject(parent)
{
    m_boxes = { page.findingsBox(), page.impressionBox(), page.notesBox() };
    const QString captions[] = { QStringLiteral("超声所见透明标签"), QStringLiteral("超声提示透明标签"),
        QStringLiteral("备注透明标签") };
    for (int i = 0; i < 3; ++i) {
        // A caption that is not found stays null, and no double click is caught for that box.
        m_captions[std::size_t(i)] = page.diagnosisGroup()->findChild<QLabel*>(f.name(captions[i]));
        if (m_captions[std::size_t(i)])
            m_captions[std::size_t(i)]->installEventFilter(this);
        QPlainTextEdit* box = m_boxes[std::size_t(i)];
        // The box's own context menu is turned off, so the right click is left to this filter's
        // menu.
        box->setContextMenuPolicy(Qt::NoContextMenu);
        m_viewports[std::size_t(i)] = box->viewport();
        // The filter sits on the viewport because a plain text edit receives its mouse events
        // there, not on the box itself.
        box->viewport()->installEventFilter(this);
    }

    m_menu = new QMenu(&page);
    m_menu->setObjectName(f.name(QStringLiteral("报告右键")));
    QMenu* sizes = m_menu->addMenu(QStringLiteral("字体大小"));
    for (const FontEntry& entry : kFontEntries) {
        const int points = entry.points;
        connect(sizes->addAction(QString::fromUtf16(entry.caption)), &QAction::triggered, this,
            [this, points] { emit fontSizeChosen(points); });
    }
    for (std::size_t i = 0; i < 3; ++i) {
        QPlainTextEdit* box = m_boxes[i];
        m_clear[i] = m_menu->addAction(QStringLiteral("清空"));
        // Each 清空 empties its own box directly; popUp only decides which one is visible.
        connect(m_clear[i], &QAction::triggered, box, &QPlainTextEdit::clear);
    }
}

void ReportTextAids::popUp(int box, const QPoint& at)
{
    for (int i = 0; i < 3; ++i)
        m_clear[std::size_t(i)]->setVisible(i == box);
    m_menu->popup(at);
}

bool ReportTextAids::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 3; ++i) {
        const std::size_t n = std::size_t(i);
        // A double click on a caption empties its box and is consumed.
        if (watched == m_captions[n] && event->type() == QEvent::MouseButtonDblClick) {
            m_boxes[n]->clear();
            return true;
        }
        if (watched != m_viewports[n])
            continue;
        // Pressed on the findings and impression boxes, released on the notes box.
        const QEvent::Type trigger = i == 2 ? QEvent::MouseButtonRelease : QEvent::MouseButtonPress;
        if (event->type() == trigger) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                popUp(i, mouse->globalPosition().toPoint());
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace hc::ui
