// Where typing starts when the window opens (masked: it is the password box) and
// when a page is chosen, and the double click that empties an input box, in both
// layouts.

#include "ui_test_support.h"

#include <QKeyEvent>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace hc::ui;
using namespace hc::ui::test;

namespace {

// Typing, character by character, as a keyboard (or an input method) delivers it.
void typeText(QWidget* target, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
}

void logIn(Workstation& ws)
{
    ws.makeDatabase({});
    ws.open();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
}

} // namespace

class FocusAndDoubleClickTest : public QObject {
    Q_OBJECT

private slots:
    void layouts_data();
    void startUpFocusesThePasswordBox_data() { layouts_data(); }
    void startUpFocusesThePasswordBox();
    void typedPasswordIsMaskedWithoutAClick_data() { layouts_data(); }
    void typedPasswordIsMaskedWithoutAClick();
    void recordPageFocusesTheNameSearch_data() { layouts_data(); }
    void recordPageFocusesTheNameSearch();
    void doubleClickEmptiesTheBox_data();
    void doubleClickEmptiesTheBox();
};

void FocusAndDoubleClickTest::layouts_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

// The window opens on page 0: its password box has the focus from the start,
// before the window is first activated.
void FocusAndDoubleClickTest::startUpFocusesThePasswordBox()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = ws.open();
    QCOMPARE(w.focusWidget(), ws.find<QWidget>(QStringLiteral("登陆码编辑框")));
}

// With no password set the box shows its hint in clear; what is typed into it
// without a click first (the box has the focus from the start) is masked.
void FocusAndDoubleClickTest::typedPasswordIsMaskedWithoutAClick()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    ws.open();
    auto* box = ws.find<QLineEdit>(QStringLiteral("登陆码编辑框"));
    QCOMPARE(box->echoMode(), QLineEdit::Normal);
    box->end(false);
    typeText(box, QStringLiteral("ab"));
    QCOMPARE(box->echoMode(), QLineEdit::Password);
    QCOMPARE(box->text(), QStringLiteral("ab"));
}

void FocusAndDoubleClickTest::recordPageFocusesTheNameSearch()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    logIn(ws);
    MainWindow& w = *ws.window;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.pages()->setCurrentIndex(MainWindow::RecordTab);
    QCOMPARE(QApplication::focusWidget(), ws.find<QWidget>(QStringLiteral("搜姓名编辑框")));
    typeText(QApplication::focusWidget(), QStringLiteral("张三"));
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("搜姓名编辑框"))->text(), QStringLiteral("张三"));
}

void FocusAndDoubleClickTest::doubleClickEmptiesTheBox_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<QString>("stem");
    QTest::addColumn<int>("page");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        const QByteArray k = kind == LayoutKind::Small ? "small " : "large ";
        for (const char16_t* stem : { u"姓名编辑框", u"年龄编辑框", u"地址编辑框" })
            QTest::newRow(k + QString::fromUtf16(stem).toUtf8())
                << kind << QString::fromUtf16(stem) << int(MainWindow::DiagnosisTab);
        QTest::newRow(k + "报告单标题编辑框")
            << kind << QStringLiteral("报告单标题编辑框") << int(MainWindow::SettingsTab);
    }
}

void FocusAndDoubleClickTest::doubleClickEmptiesTheBox()
{
    QFETCH(LayoutKind, kind);
    QFETCH(QString, stem);
    QFETCH(int, page);
    Workstation ws(kind);
    logIn(ws);
    ws.window->pages()->setCurrentIndex(page);
    auto* box = ws.find<QLineEdit>(stem);
    box->setText(QStringLiteral("清河路 8号"));
    QTest::mouseDClick(box, Qt::LeftButton);
    QCOMPARE(box->text(), QString());
}

QTEST_MAIN(FocusAndDoubleClickTest)
#include "focus_and_double_click_test.moc"
