/*
 * Turns application-wide mouse moves into hints for one window. eventFilter keeps the moves over
 * that window and finds the widget under the cursor. hover then climbs to the nearest prefixed
 * control and looks up its row. It reads only as much window state as the row's rule needs, writes
 * the text to the matching label and adjusts the personal template button. Main-layout filters
 * also create one child filter per personal template window, tracked in m_adopted so each such
 * window gets a single filter that is deleted with it.
 */
#include "ui/hover_hint_filter.h"

#include "app/settings.h"
#include "ui/hint_label.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>

namespace hc::ui {

namespace {

QString prefixOf(HintView view)
{
    switch (view) {
    case kSmall:
        return QStringLiteral("小");
    case kLarge:
        return QStringLiteral("大");
    default:
        return QStringLiteral("窗");
    }
}

// A page of a tab control is no control of its own: moving over it is moving over the tab control.
QWidget* tabControlOfPage(QWidget* widget)
{
    // QTabWidget keeps its pages in an internal QStackedWidget, so a page's grandparent is the tab
    // widget; any other widget yields null.
    auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
    if (!stack)
        return nullptr;
    return qobject_cast<QTabWidget*>(stack->parentWidget());
}

void writeHint(QLabel* label, const QString& text)
{
    // A HintLabel does its own change check and emits hintWritten; other labels are compared here
    // so an unchanged text is not set again.
    if (auto* hint = qobject_cast<HintLabel*>(label))
        hint->showHint(text);
    else if (label->text() != text)
        label->setText(text);
}

bool isPersonalPane(const QString& stem)
{
    // 个人模板按钮 shares the prefix but is excluded, so its hint stays in the window's hint line.
    return (stem.startsWith(QStringLiteral("个人模板")) || stem.startsWith(QStringLiteral("个人备注")))
        && stem != QStringLiteral("个人模板按钮");
}

} // namespace

HoverHintFilter::HoverHintFilter(QWidget* window, HintView view, QLabel* label, const app::Settings* settings,
                                 QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_view(view)
    , m_prefix(prefixOf(view))
    , m_label(label)
    , m_settings(settings)
{
    // An application filter sees the moves sent to every widget, including other top-level windows
    // such as the template window.
    qApp->installEventFilter(this);
}

HoverHintFilter::~HoverHintFilter()
{
    // qApp is null once the application object is gone, and then there is no filter left to
    // remove.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool HoverHintFilter::eventFilter(QObject* watched, QEvent* event)
{
    // m_window is a QPointer, so once the window is destroyed the filter ignores every event
    // instead of touching a dangling pointer.
    if (event->type() == QEvent::MouseMove && watched->isWidgetType() && m_window) {
        auto* widget = static_cast<QWidget*>(watched);
        // Only main-layout filters adopt windows, so a template window's own filter never creates
        // further filters.
        if (m_view != kWindow && widget->window() != m_window)
            adoptTemplateWindow(widget->window());
        if (widget->window() == m_window) {
            // A move a control ignores travels on to its parents; the control is the
            // one under the mouse, whichever of them the filter sees it at.
            const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
            // childAt works in window coordinates and returns null over the window's bare area;
            // the widget that received the event is then used instead.
            QWidget* under = m_window->childAt(m_window->mapFromGlobal(global.toPoint()));
            hover(under ? under : widget, global);
        }
    }
    return false;
}

// Skips null windows, windows already adopted and windows without the 窗个人模板树型框 tree. The label is
// looked up first by its prefixed name, then by the bare one, and without either nothing is
// adopted.
void HoverHintFilter::adoptTemplateWindow(QWidget* window)
{
    // The personal template window (controls "窗" + stem) shows the hints of its own
    // controls in its own hint line; it is watched from the first move over it on.
    if (!window || m_adopted.contains(window) || !window->findChild<QWidget*>(QStringLiteral("窗个人模板树型框")))
        return;
    QLabel* label = window->findChild<QLabel*>(QStringLiteral("窗提示标签"));
    if (!label)
        label = window->findChild<QLabel*>(QStringLiteral("提示标签"));
    if (!label)
        return;
    m_adopted.insert(window);
    // The lambda uses the pointer only as a set key, so the destroyed window is never
    // dereferenced.
    connect(window, &QObject::destroyed, this, [this, window] { m_adopted.remove(window); });
    // Owned by the window; it sees the moves from the next one on.
    new HoverHintFilter(window, kWindow, label, nullptr, window);
}

template <class W>
W* HoverHintFilter::named(const QString& stem) const
{
    // findChild searches recursively, so prefix 大 and stem 诊断画板 find 大诊断画板 at any depth.
    return m_window->findChild<W*>(m_prefix + stem);
}

QWidget* HoverHintFilter::controlOf(QWidget* widget) const
{
    // The walk stops before m_window, so the window itself never counts as a control, and a widget
    // with no prefixed ancestor yields null.
    for (QWidget* w = widget; w && w != m_window; w = w->parentWidget()) {
        // After the jump the next step continues from the tab widget's parent, skipping the
        // stacked widget.
        if (QWidget* tabs = tabControlOfPage(w))
            w = tabs;
        if (w->objectName().startsWith(m_prefix))
            return w;
    }
    return nullptr;
}

QString HoverHintFilter::stemOf(const QWidget* control) const
{
    // For 大诊断画板 with prefix 大 this yields 诊断画板; a null control gives an empty stem, which matches
    // no row.
    return control ? control->objectName().mid(m_prefix.size()) : QString();
}

HintState HoverHintFilter::readState(const QString& stem, QWidget* control, const QPointF& globalPos, bool readAll) const
{
    HintState s;
    // Settings are read even for fixed hints, because updateTemplateButton needs
    // templateButtonAlwaysShown on every move.
    if (m_settings) {
        s.paperA4 = m_settings->paperA4();
        s.templateButtonAlwaysShown = m_settings->templateButtonAlwaysShown();
    }
    if (!readAll)
        return s;
    if (auto* scope = named<QLabel>(QStringLiteral("关键字标签")))
        s.scopeCaption = scope->text();
    if (auto* address = named<QLabel>(QStringLiteral("地址标签")))
        s.addressCaption = address->text();
    if (auto* edit = named<QAbstractButton>(QStringLiteral("个人模板编辑选择框")))
        s.templateEditMode = edit->isChecked();
    if (auto* edit = named<QAbstractButton>(QStringLiteral("个人备注编辑选择框")))
        s.noteEditMode = edit->isChecked();
    // Only a found control yields this stem, so control is non-null; qFloor drops the fraction of
    // the local x.
    if (stem == QStringLiteral("超声所见透明标签"))
        s.findingsLabelX = qFloor(control->mapFromGlobal(globalPos).x());
    // qobject_cast yields null for a null or non-view control, leaving overListItem false; indexAt
    // takes viewport coordinates.
    if (auto* list = qobject_cast<QAbstractItemView*>(control))
        s.overListItem = list->indexAt(list->viewport()->mapFromGlobal(globalPos).toPoint()).isValid();
    return s;
}

QLabel* HoverHintFilter::labelFor(const QString& stem) const
{
    // The large layout's personal template and note tabs have a hint area of their own.
    if (m_view == kLarge && isPersonalPane(stem))
        if (auto* paneLabel = named<QLabel>(QStringLiteral("模板夹提示透明标签")))
            return paneLabel;
    // Also the fallback when the pane label is absent; m_label may be null, and hover then writes
    // nothing.
    return m_label;
}

void HoverHintFilter::updateTemplateButton(const QString& stem, const HintState& state)
{
    // Template windows, an always-shown button and missing settings leave the button untouched.
    if (m_view == kWindow || state.templateButtonAlwaysShown || !m_settings)
        return;
    auto* button = named<QWidget>(QStringLiteral("个人模板按钮"));
    if (!button)
        return;
    if (stem == QStringLiteral("超声所见透明标签")) {
        // Example in the small layout: x 450 against reach 438 shows the button, and x 100 hides
        // it.
        button->setVisible(state.findingsLabelX >= templateButtonReach(m_view));
        return;
    }
    bool diagnosisShown = false;
    if (auto* tabs = named<QTabWidget>(QStringLiteral("主高级选择夹")))
        diagnosisShown = tabs->currentIndex() == 1;
    // Every other control leaves the button as it is, so it keeps its state until the mouse passes
    // one of these.
    if (stem == QStringLiteral("超声所见编辑框") || stem == QStringLiteral("诊断画板")
        || stem == QStringLiteral("诊断分组框") || (stem == QStringLiteral("主高级选择夹") && diagnosisShown))
        button->hide();
}

void HoverHintFilter::hover(QWidget* under, const QPointF& globalPos)
{
    QWidget* control = controlOf(under);
    const QString stem = stemOf(control);
    // No control means no row, and no row writes an empty hint below.
    const HoverHintRow* row = control ? findHoverHint(m_view, stem) : nullptr;
    // Fixed hints need no look at the window: mouse moves stay cheap.
    const HintState state = readState(stem, control, globalPos, row && row->rule != HintRule::Fixed);
    if (QLabel* label = labelFor(stem))
        writeHint(label, row ? hoverHintText(*row, m_view, state) : QString());
    // Over the main tab at index 1, the pane's separate hint area is cleared too, so no pane hint
    // lingers there.
    if (m_view == kLarge && stem == QStringLiteral("主高级选择夹")) {
        auto* tabs = named<QTabWidget>(QStringLiteral("主高级选择夹"));
        auto* paneLabel = named<QLabel>(QStringLiteral("模板夹提示透明标签"));
        if (tabs && paneLabel && tabs->currentIndex() == 1)
            writeHint(paneLabel, QString());
    }
    updateTemplateButton(stem, state);
}

} // namespace hc::ui
