// Legibility: every caption of every label, button, check box, radio button, group
// box and tab of the windows is drawn whole in its rectangle with the control's font,
// and the report boxes show whole lines only. Each offender is reported by name.

#include "ui/report_text_lines.h"
#include "ui_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>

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

QStringList captionOffenders(QWidget& window)
{
    QStringList offenders;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Controls inside the report boxes, list views and the like are not captions.
        const QString fault = captionFault(w);
        if (!fault.isEmpty())
            offenders << nameOf(w) + QStringLiteral(" \"") + (qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text() : qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : qobject_cast<QGroupBox*>(w) ? qobject_cast<QGroupBox*>(w)->title() : QString()) + QStringLiteral("\": ") + fault;
    }
    return offenders;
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
        MainWindow& window = ws.open();
        // Every page once, so that pages laid out on first show are measured as the user sees them.
        for (int page = 0; page < window.pages()->count(); ++page) {
            window.pages()->setTabEnabled(page, true);
            window.pages()->setCurrentIndex(page);
        }
        QStringList offenders = captionOffenders(window);
        // The personal template window, opened the way the user opens it.
        if (auto* opener = window.findChild<QAbstractButton*>(controlName(kind, QStringLiteral("个人模板按钮")))) {
            opener->show();
            opener->click();
        }
        // Other windows of the workstation on screen now (the personal template window).
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &window && top->isVisible() && !top->inherits("QMenu"))
                offenders += captionOffenders(*top);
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
