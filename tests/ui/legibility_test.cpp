// Legibility: every caption of every label, button, check box, radio button, group
// box and tab of the windows is drawn whole in its rectangle with the control's font,
// in a font no smaller than the program's own small captions, and neither a caption
// nor an input box is covered by another control; the entries of the search result
// list show whole, and the report boxes show whole lines only. Each offender is
// reported by name.

#include "capture/synthetic_source.h"
#include "ui/capture_desk.h"
#include "ui/report_text_lines.h"
#include "ui/video_panel.h"
#include "ui_test_support.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

#include <functional>

using namespace hc::ui;
using namespace hc::ui::test;

namespace {

QString nameOf(const QWidget* w)
{
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_")))
        return w->objectName();
    const QWidget* named = w->parentWidget();
    while (named && (named->objectName().isEmpty() || named->objectName().startsWith(QStringLiteral("qt_"))))
        named = named->parentWidget();
    return QStringLiteral("%1 in %2").arg(QString::fromLatin1(w->metaObject()->className()),
                                          named ? named->objectName() : QStringLiteral("?"));
}

// The part of the widget that its ancestors leave visible, in its own coordinates.
QRect visibleRect(const QWidget* w)
{
    QRect r = w->rect();
    for (const QWidget* a = w->parentWidget(); a && !a->isWindow(); a = a->parentWidget())
        r &= QRect(w->mapFrom(a, QPoint(0, 0)), a->size());
    return r;
}

// Mnemonic ampersands are not drawn.
QString shownText(QString text)
{
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

// The program's smallest captions are 11 pixels high (the small layout's organ boxes,
// the longest of them drawn three quarters wide); anything smaller, or squeezed
// narrower, is hard to read on the ward's screens.
constexpr int kSmallestPixels = 11;
constexpr int kNarrowestStretch = 75;

QString captionText(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return shownText(b->text());
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()) ? QString() : l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return {};
}

QString fontFault(const QWidget* w)
{
    if (captionText(w).trimmed().isEmpty() && !qobject_cast<const QTabBar*>(w))
        return {};
    const QFont& font = w->font();
    const int pixels = QFontInfo(font).pixelSize();
    if (pixels < kSmallestPixels)
        return QStringLiteral("font of %1 px").arg(pixels);
    if (font.stretch() > 0 && font.stretch() < kNarrowestStretch)
        return QStringLiteral("font squeezed to %1%").arg(font.stretch());
    return {};
}

bool isInputBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QTextEdit*>(w);
}

// The part of w a user must see whole: its caption, or all of an input box.
QRect mustShow(QWidget* w)
{
    if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
        return {}; // a part of its box
    QRect area;
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (box->title().isEmpty())
            return {};
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        area = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    } else if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
        if (captionText(w).trimmed().isEmpty())
            return {};
        area = qobject_cast<QLabel*>(w) ? static_cast<QLabel*>(w)->contentsRect() : w->rect();
    } else if (isInputBox(w)) {
        area = w->rect();
    }
    return area & visibleRect(w);
}

// What w itself paints (an input box with its parts), where it paints opaquely.
QImage ownDrawing(QWidget* w)
{
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QWidget::RenderFlags flags;
    if (w->autoFillBackground())
        flags |= QWidget::DrawWindowBackground;
    if (isInputBox(w))
        flags |= QWidget::DrawChildren;
    w->render(&image, QPoint(), QRegion(), flags);
    return image;
}

// Captions and input boxes on screen over which another control paints: a control
// later in the painting order (a later sibling, or one of its own children) whose
// opaque pixels fall on the opaque pixels of the caption or box.
QStringList coverOffenders(QWidget& window)
{
    QList<QWidget*> order;
    std::function<void(QWidget*)> walk = [&](QWidget* parent) {
        for (QObject* child : parent->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w && !w->isWindow() && w->isVisible()) {
                order << w;
                walk(w);
            }
        }
    };
    walk(&window);
    QHash<QWidget*, QImage> drawn;
    const auto drawing = [&](QWidget* w) -> const QImage& {
        auto it = drawn.find(w);
        if (it == drawn.end())
            it = drawn.insert(w, ownDrawing(w));
        return *it;
    };
    QStringList offenders;
    for (int i = 0; i < order.size(); ++i) {
        QWidget* w = order[i];
        const QRect area = mustShow(w);
        if (area.isEmpty())
            continue;
        const QImage& mine = drawing(w);
        const QPoint origin = w->mapTo(&window, QPoint(0, 0));
        const QRect areaOnWindow = area.translated(origin);
        QStringList over;
        for (int j = i + 1; j < order.size(); ++j) {
            QWidget* other = order[j];
            if (isInputBox(w) && w->isAncestorOf(other))
                continue; // a part of the box
            const QPoint otherOrigin = other->mapTo(&window, QPoint(0, 0));
            const QRect overlap = visibleRect(other).translated(otherOrigin) & areaOnWindow;
            if (overlap.isEmpty())
                continue;
            const QImage& theirs = drawing(other);
            int covered = 0;
            for (int y = overlap.top(); y <= overlap.bottom(); ++y)
                for (int x = overlap.left(); x <= overlap.right(); ++x)
                    covered += qAlpha(mine.pixel(QPoint(x, y) - origin)) == 255
                        && qAlpha(theirs.pixel(QPoint(x, y) - otherOrigin)) == 255;
            if (covered > 0)
                over << QStringLiteral("%1 (%2 px)").arg(nameOf(other)).arg(covered);
        }
        if (!over.isEmpty())
            offenders << nameOf(w) + QStringLiteral(" \"") + captionText(w)
                    + QStringLiteral("\": covered by ") + over.join(QStringLiteral(", "));
    }
    return offenders;
}

QString tooSmall(QSize need, QSize have)
{
    return QStringLiteral("needs %1x%2, has %3x%4").arg(need.width()).arg(need.height()).arg(have.width()).arg(have.height());
}

// What is wrong with the caption of w, or nothing.
QString captionFault(QWidget* w)
{
    const QFontMetrics fm(w->font());
    const QRect visible = visibleRect(w);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
            return {};
        const int margin = label->margin() * 2 + (label->indent() > 0 ? label->indent() : 0);
        const QRect room = label->contentsRect() & visible;
        const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
        const QSize need = fm.boundingRect(QRect(0, 0, label->wordWrap() ? room.width() - margin : 100000, 100000),
                                           flags, label->text()).size() + QSize(margin, 0);
        if (need.width() > room.width() || need.height() > room.height())
            return tooSmall(need, room.size());
        return {};
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (box->title().isEmpty())
            return {};
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        const int need = fm.horizontalAdvance(shownText(box->title()));
        if (title.width() < need || title.right() > visible.right())
            return QStringLiteral("title needs %1, has %2").arg(need).arg(qMin(title.width(), visible.right() - title.left()));
        return {};
    }
    if (auto* bar = qobject_cast<QTabBar*>(w)) {
        QStringList faults;
        // A tab bar hidden for good (pages turned by buttons) shows no captions.
        if (bar->isHidden())
            return {};
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i).isEmpty())
                continue;
            const QRect tab = bar->tabRect(i);
            const int need = fm.horizontalAdvance(shownText(bar->tabText(i))) + 8;
            if (tab.width() < need || tab.right() > bar->width() - 1 || tab.height() < fm.height())
                faults << QStringLiteral("tab \"%1\" needs %2, has %3").arg(bar->tabText(i)).arg(need).arg(tab.width());
        }
        return faults.join(QStringLiteral("; "));
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const QString text = shownText(button->text());
        if (text.isEmpty())
            return {};
        QSize need;
        QRect room = w->rect();
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            // The caption is drawn in the style's contents rectangle beside the indicator.
            const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
            QStyleOptionButton option;
            option.initFrom(w);
            option.text = text;
            room = w->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, w);
            need = QSize(fm.horizontalAdvance(text), fm.height());
        } else {
            // A push button draws its caption inside its bevel.
            need = QSize(fm.horizontalAdvance(text) + 6, fm.height() + 2);
        }
        room &= visible;
        if (need.width() > room.width() || need.height() > room.height())
            return tooSmall(need, room.size());
    }
    return {};
}

// Captions are measured on every control; what covers what, on those on screen.
QStringList captionOffenders(QWidget& window)
{
    QStringList offenders;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Controls inside the report boxes, list views and the like are not captions.
        QStringList faults { captionFault(w), fontFault(w) };
        faults.removeAll(QString());
        if (!faults.isEmpty())
            offenders << nameOf(w) + QStringLiteral(" \"") + captionText(w) + QStringLiteral("\": ")
                    + faults.join(QStringLiteral("; "));
    }
    return offenders + coverOffenders(window);
}

// Entries of a result list whose text its column cuts short.
QStringList cutEntries(QTreeWidget* list)
{
    QStringList cut;
    const QFontMetrics fm(list->font());
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        for (int column = 0; column < list->columnCount(); ++column) {
            const int icon = item->icon(column).isNull() ? 0 : list->iconSize().width() + 4;
            const int need = fm.horizontalAdvance(item->text(column)) + margins + icon;
            if (need > list->columnWidth(column))
                cut << QStringLiteral("\"%1\" needs %2, has %3")
                           .arg(item->text(column))
                           .arg(need)
                           .arg(list->columnWidth(column));
        }
    }
    return cut;
}

} // namespace

class LegibilityTest : public QObject {
    Q_OBJECT

    static void layouts()
    {
        QTest::addColumn<LayoutKind>("kind");
        QTest::newRow("small") << LayoutKind::Small;
        QTest::newRow("large") << LayoutKind::Large;
    }

private slots:
    // The fonts the workstation runs with (its main sets them the same way).
    void initTestCase() { QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9)); }

    void everyCaptionIsWhole_data() { layouts(); }
    void everyCaptionIsWhole()
    {
        QFETCH(LayoutKind, kind);
        Workstation ws(kind);
        ws.makeDatabase({ examination("欧阳晓燕", "女", { 2024, 11, 28, 16, 45, 30 }),
            examination("司马长风", "男", { 2025, 12, 31, 23, 59, 59 }) });
        MainWindow& window = ws.open();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The video runs, as the 诊断 page is mostly seen.
        VideoPanel& video = *window.captureDesk()->video();
        video.startVideo();
        // Every page (and every tab of the tab controls on it) once, so that pages laid out
        // on first show are measured as the user sees them; then each while it is shown.
        QStringList offenders;
        for (bool measure : { false, true })
            for (int page = 0; page < window.pages()->count(); ++page) {
                window.pages()->setTabEnabled(page, true);
                window.pages()->setCurrentIndex(page);
                const auto inner = window.pages()->widget(page)->findChildren<QTabWidget*>();
                if (inner.isEmpty() && measure)
                    offenders += captionOffenders(window);
                for (QTabWidget* tabs : inner)
                    for (int tab = tabs->count() - 1; tab >= 0; --tab) {
                        tabs->setCurrentIndex(tab);
                        if (measure)
                            offenders += captionOffenders(window);
                    }
            }
        window.pages()->setCurrentIndex(MainWindow::LoginTab);
        QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
        QVERIFY(window.isLoggedIn());
        // The video group's caption in its other states.
        window.pages()->setCurrentIndex(MainWindow::DiagnosisTab);
        video.stopVideo();
        offenders += captionOffenders(window);
        ws.computer.camera->setAvailable(false);
        video.startVideo();
        QCOMPARE(ws.find<QGroupBox>(QStringLiteral("视频分组框"))->title(), QStringLiteral("视频未启动"));
        offenders += captionOffenders(window);
        // The search result list with what a search finds.
        window.pages()->setCurrentIndex(MainWindow::RecordTab);
        ws.find<QLineEdit>(QStringLiteral("搜姓名编辑框"))->setText(QStringLiteral("欧阳"));
        QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("搜索按钮")), Qt::LeftButton);
        auto* results = ws.find<QTreeWidget>(QStringLiteral("搜索结果超级列表框"));
        QTRY_COMPARE(results->topLevelItemCount(), 1);
        offenders += cutEntries(results);
        // The personal template window, opened the way the user opens it.
        window.pages()->setCurrentIndex(MainWindow::DiagnosisTab);
        if (auto* opener = window.findChild<QAbstractButton*>(controlName(kind, QStringLiteral("个人模板按钮")))) {
            opener->show();
            opener->click();
        }
        // Other windows of the workstation on screen now (the personal template window).
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &window && top->isVisible() && !top->inherits("QMenu"))
                offenders += captionOffenders(*top);
        offenders.removeDuplicates();
        QVERIFY2(offenders.isEmpty(), qPrintable(QStringLiteral("\n") + offenders.join(u'\n')));
    }

    void reportBoxesShowWholeLines_data()
    {
        QTest::addColumn<LayoutKind>("kind");
        QTest::addColumn<int>("points");
        for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large })
            for (int points : { 9, 10, 11, 12, 14 })
                QTest::addRow("%s %d pt", kind == LayoutKind::Small ? "small" : "large", points) << kind << points;
    }
    void reportBoxesShowWholeLines()
    {
        QFETCH(LayoutKind, kind);
        QFETCH(int, points);
        Workstation ws(kind);
        MainWindow& window = ws.open();
        window.applyReportFontSize(points);
        for (const char* stem : { "超声所见编辑框", "超声提示编辑框", "备注编辑框" }) {
            auto* box = ws.find<QPlainTextEdit>(QString::fromUtf8(stem));
            QVERIFY(box);
            QCOMPARE(box->font().pointSize(), points);
            const qreal line = QFontMetricsF(box->font()).lineSpacing();
            const qreal text = box->viewport()->height() - box->document()->documentMargin();
            const int lines = int(text / line);
            QVERIFY2(lines >= 1, stem);
            // Less than a pixel row of a further line may show; nothing that reads as a cut line.
            QVERIFY2(text - lines * line < 1.0,
                     qPrintable(QStringLiteral("%1: %2 lines and %3 px").arg(QString::fromUtf8(stem)).arg(lines).arg(text - lines * line)));
        }
        // The notes box holds the two lines of the usual note at the default size.
        if (points == 10) {
            auto* notes = ws.find<QPlainTextEdit>(QStringLiteral("备注编辑框"));
            const qreal line = QFontMetricsF(notes->font()).lineSpacing();
            QVERIFY(notes->viewport()->height() - notes->document()->documentMargin() >= 2 * line);
        }
    }
};

QTEST_MAIN(LegibilityTest)
#include "legibility_test.moc"
