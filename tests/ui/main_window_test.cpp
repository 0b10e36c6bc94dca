// The main window in both layouts: names and sizes from the metrics, the pages and
// their lock, the hint line, and the controls set from the settings at creation.

#include "ui_test_support.h"

#include "ui/hint_label.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

using namespace hc::ui;
using namespace hc::ui::test;
using namespace Qt::StringLiterals;

// Each test builds its own Workstation and opens the main window from its settings; most tests run
// in both layouts through layouts_data.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void layouts_data();
    void layouts();
    void pageLock_data() { layouts_data(); }
    void pageLock();
    void firstActivationFocusesPassword_data() { layouts_data(); }
    void firstActivationFocusesPassword();
    void hintWrittenOnlyOnChange_data() { layouts_data(); }
    void hintWrittenOnlyOnChange();
    void passwordBoxAtStart_data();
    void passwordBoxAtStart();
    void databaseBoxAtStart_data();
    void databaseBoxAtStart();
    void addressLabelFromSettings_data();
    void addressLabelFromSettings();
    void listsAndFontFromSettings_data() { layouts_data(); }
    void listsAndFontFromSettings();
    void quickTemplateTextsReachTheBoxes_data() { layouts_data(); }
    void quickTemplateTextsReachTheBoxes();
};

void MainWindowTest::layouts_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

void MainWindowTest::layouts()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    // open returns the main window it created, which the checks below read directly.
    MainWindow& w = ws.open();

    QCOMPARE(w.windowTitle(), QStringLiteral("泓澈超声工作站 V4.0"));
    // Height and layout number follow the kind: Small gives 687 and 1, Large gives 822 and 2.
    QCOMPARE(w.height(), kind == LayoutKind::Small ? 687 : 822);
    QCOMPARE(w.layoutNumber(), kind == LayoutKind::Small ? 1 : 2);
    QVERIFY(!w.windowIcon().isNull());

    // Every named control carries the layout's prefix; none of the other layout's.
    const QString own = layoutPrefix(kind);
    const QString other = layoutPrefix(kind == LayoutKind::Small ? LayoutKind::Large : LayoutKind::Small);
    int named = 0;
    for (QWidget* child : w.findChildren<QWidget*>()) {
        const QString name = child->objectName();
        // Qt's own inner widgets have Latin names.
        const bool qtInternal = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 128; });
        if (qtInternal || qobject_cast<QMenu*>(child))
            continue;
        // On failure the offending name is printed.
        QVERIFY2(name.startsWith(own) && !name.startsWith(other), qPrintable(name));
        ++named;
    }
    // More than 60 names must pass, so the loop cannot succeed by finding almost nothing to check.
    QVERIFY(named > 60);

    auto* tabs = ws.find<QTabWidget>(QStringLiteral("主高级选择夹"));
    QVERIFY(tabs);
    const QStringList titles { u"登录"_s, u"诊断"_s, u"记录"_s, u"设置"_s, u"知识"_s, u"帮助"_s };
    // Six pages in this order, with the first one current after opening.
    QCOMPARE(tabs->count(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        QCOMPARE(tabs->tabText(i), titles[i]);
    QCOMPARE(tabs->currentIndex(), 0);

    // The later groups already stand at their sizes.
    QCOMPARE(ws.find<QLabel>(QStringLiteral("视频标签"))->size(), QSize(458, 343));
    QCOMPARE(ws.find<QWidget>(QStringLiteral("诊断画板"))->size(),
             kind == LayoutKind::Small ? QSize(472, 184) : QSize(592, 231));
    for (const char* stem : { "快捷分组框", "视频分组框", "诊断分组框", "记录诊断分组框", "搜索分组框" })
        QVERIFY2(ws.find<QGroupBox>(QString::fromUtf8(stem)), stem);
    for (const char* stem : { "超声所见编辑框", "超声提示编辑框", "备注编辑框" })
        QVERIFY2(ws.find<QPlainTextEdit>(QString::fromUtf8(stem)), stem);
    // The hint label size is checked for the Small layout only.
    if (kind == LayoutKind::Small)
        QCOMPARE(ws.find<HintLabel>(QStringLiteral("提示透明标签"))->size(), QSize(620, 20));
}

void MainWindowTest::pageLock()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = ws.open();
    auto* tabs = ws.find<QTabWidget>(QStringLiteral("主高级选择夹"));

    // Before login only 登录 at index 0 and 帮助 at index 5 are enabled.
    const QList<bool> expected { true, false, false, false, false, true };
    for (int i = 0; i < tabs->count(); ++i)
        QCOMPARE(tabs->isTabEnabled(i), expected[i]);

    // A click on a locked page does nothing; the help page opens before login.
    QTabBar* bar = tabs->tabBar();
    // A click in the middle of the locked tab at index 2 leaves page 0 current.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(tabs->currentIndex(), 0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(5).center());
    QCOMPARE(tabs->currentIndex(), 5);
    // Opening the help page does not log in.
    QVERIFY(!w.isLoggedIn());
}

void MainWindowTest::firstActivationFocusesPassword()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = ws.open();
    // The spy is attached before activation so that the first emission is not missed.
    QSignalSpy activated(&w, &MainWindow::firstActivated);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Waits for exactly one emission; after it the focus is on 登陆码编辑框.
    QTRY_COMPARE(activated.count(), 1);
    QCOMPARE(QApplication::focusWidget(), ws.find<QWidget>(QStringLiteral("登陆码编辑框")));
}

void MainWindowTest::hintWrittenOnlyOnChange()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = ws.open();
    auto* hint = ws.find<HintLabel>(QStringLiteral("提示透明标签"));
    QSignalSpy writes(hint, &HintLabel::hintWritten);

    w.showHint(QStringLiteral("双击搜索内容输入框可清空其文字。"));
    // The same text twice gives one write, because the label writes only when the text changes.
    w.showHint(QStringLiteral("双击搜索内容输入框可清空其文字。"));
    QCOMPARE(writes.count(), 1);
    QCOMPARE(hint->text(), QStringLiteral("双击搜索内容输入框可清空其文字。"));

    // Choosing a page clears the hint.
    ws.find<QTabWidget>(QStringLiteral("主高级选择夹"))->setCurrentIndex(5);
    QCOMPARE(hint->text(), QString());
    QCOMPARE(writes.count(), 2);
}

// With no password the box shows 未设密码可直接登录 in Normal echo; with "abc" it is empty and in Password
// echo.
void MainWindowTest::passwordBoxAtStart_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("echo");
    QTest::addColumn<QString>("shown");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        const QByteArray layout = kind == LayoutKind::Small ? "small" : "large";
        QTest::newRow(layout + " no password") << kind << QString() << int(QLineEdit::Normal)
                                               << QStringLiteral("未设密码可直接登录");
        QTest::newRow(layout + " password") << kind << QStringLiteral("abc") << int(QLineEdit::Password)
                                            << QString();
    }
}

void MainWindowTest::passwordBoxAtStart()
{
    QFETCH(LayoutKind, kind);
    QFETCH(QString, password);
    QFETCH(int, echo);
    QFETCH(QString, shown);
    Workstation ws(kind);
    // The password goes into the settings before opening, because the box is set from the settings
    // at creation.
    ws.settings->setPassword(password.toStdString(), hc::app::PasswordCost::Minimal);
    ws.open();
    auto* box = ws.find<QLineEdit>(QStringLiteral("登陆码编辑框"));
    QCOMPARE(int(box->echoMode()), echo);
    QCOMPARE(box->text(), shown);
}

// With no path the box shows 数据库未指定 and the first-use hint is visible; a path without an extension
// gets .edb added, and an upper-case .EDB already counts as the extension, so nothing is added.
void MainWindowTest::databaseBoxAtStart_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("firstUseHint");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        const QByteArray layout = kind == LayoutKind::Small ? "small" : "large";
        QTest::newRow(layout + " none") << kind << QString() << QStringLiteral("数据库未指定") << true;
        QTest::newRow(layout + " without extension") << kind << QStringLiteral("/data/超声") << QStringLiteral("/data/超声.edb")
                                                     << false;
        QTest::newRow(layout + " upper-case extension") << kind << QStringLiteral("/data/A.EDB")
                                                        << QStringLiteral("/data/A.EDB") << false;
    }
}

void MainWindowTest::databaseBoxAtStart()
{
    QFETCH(LayoutKind, kind);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(bool, firstUseHint);
    Workstation ws(kind);
    ws.settings->setDatabasePath(stored.toStdString());
    ws.open();
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("数据库编辑框"))->text(), shown);
    QCOMPARE(ws.find<QLabel>(QStringLiteral("首次使用提示标签"))->isVisible(), firstUseHint);
    // The stored value itself is not changed.
    QCOMPARE(QString::fromStdString(ws.settings->databasePath()), stored);
}

// In Small, 地址 (code 0) has a 26-wide label with the edit at x 282, and 门诊号 (code 2) a 36-wide
// label, which moves the edit to 292 and the combo from 404 to 414. In Large the edit ends at 451
// both times: 351 + 100 for 床号 and 361 + 90 for 住院号, so the combo stays at 488.
void MainWindowTest::addressLabelFromSettings_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("edit");
    QTest::addColumn<int>("labelWidth");
    QTest::addColumn<int>("departmentLeft");
    QTest::newRow("small 地址") << LayoutKind::Small << 0 << QStringLiteral("地址") << QRect(282, 210, 90, 24) << 26 << 404;
    QTest::newRow("small 门诊号") << LayoutKind::Small << 2 << QStringLiteral("门诊号") << QRect(292, 210, 90, 24) << 36
                               << 414;
    QTest::newRow("large 床号") << LayoutKind::Large << 3 << QStringLiteral("床号") << QRect(351, 257, 100, 24) << 26 << 488;
    QTest::newRow("large 住院号") << LayoutKind::Large << 1 << QStringLiteral("住院号") << QRect(361, 257, 90, 24) << 36
                               << 488;
}

void MainWindowTest::addressLabelFromSettings()
{
    QFETCH(LayoutKind, kind);
    QFETCH(int, code);
    QFETCH(QString, caption);
    QFETCH(QRect, edit);
    QFETCH(int, labelWidth);
    QFETCH(int, departmentLeft);
    Workstation ws(kind);
    ws.settings->setAddressKind(code);
    ws.open();
    auto* label = ws.find<QLabel>(QStringLiteral("地址标签"));
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->width(), labelWidth);
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("地址编辑框"))->geometry(), edit);
    QCOMPARE(ws.find<QComboBox>(QStringLiteral("送检科室组合框"))->x(), departmentLeft);
}

void MainWindowTest::listsAndFontFromSettings()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    // Lists keep the order they were added in, and size 14 reaches all three text boxes.
    ws.settings->addDepartment("内科");
    ws.settings->addDepartment("妇产科");
    ws.settings->addExaminingDoctor("张三");
    ws.settings->addExaminingDoctor("李四");
    ws.settings->setReportFontSize(14);
    ws.open();

    // Collects a combo box's item texts in order.
    auto items = [](QComboBox* box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    };
    QCOMPARE(
        items(ws.find<QComboBox>(QStringLiteral("送检科室组合框"))), QStringList({ u"内科"_s, u"妇产科"_s }));
    QCOMPARE(
        items(ws.find<QComboBox>(QStringLiteral("检查医师组合框"))), QStringList({ u"张三"_s, u"李四"_s }));
    for (const char* stem : { "超声所见编辑框", "超声提示编辑框", "备注编辑框" })
        QCOMPARE(ws.find<QPlainTextEdit>(QString::fromUtf8(stem))->font().pointSize(), 14);
}

void MainWindowTest::quickTemplateTextsReachTheBoxes()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    ws.makeDatabase({});
    MainWindow& w = ws.open();
    QTest::mouseClick(ws.find<QAbstractButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    QVERIFY(w.isLoggedIn());
    auto* findings = ws.find<QPlainTextEdit>(QStringLiteral("超声所见编辑框"));
    auto* notes = ws.find<QPlainTextEdit>(QStringLiteral("备注编辑框"));
    // The boxes already hold text, so the checks below can tell whether composed text is appended
    // or takes the place of what was there.
    findings->setPlainText(QStringLiteral("原有所见"));
    notes->setPlainText(QStringLiteral("原有备注"));

    // The liver ticked as normal, then the compose buttons.
    QTest::mouseClick(ws.find<QAbstractButton>(QStringLiteral("肝脏选择框")), Qt::LeftButton);
    ws.find<QAbstractButton>(QStringLiteral("快速描述按钮"))->click();
    // Quick description keeps the old findings at the start and adds text after them that mentions
    // 肝.
    QVERIFY(findings->toPlainText().startsWith(QStringLiteral("原有所见")));
    QVERIFY(findings->toPlainText().size() > QStringLiteral("原有所见").size());
    QVERIFY(findings->toPlainText().contains(QStringLiteral("肝")));

    ws.find<QAbstractButton>(QStringLiteral("快速备注按钮"))->click();
    // After quick note the old notes no longer begin the box.
    QVERIFY(!notes->toPlainText().startsWith(QStringLiteral("原有备注")));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
