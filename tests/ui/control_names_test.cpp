// The workstation window seen from outside: every control of the window, the login page,
// the built part of the 诊断 page and the 记录 page is found by its name ("小"/"大" + stem)
// on its page, with the kind of control a user sees there, its caption or text, and
// the sizes and places the two layouts fix. Also the password choice window and the
// record tree's pop-up menu, which are found by their own names.

#include "ui_test_support.h"

#include "ui/app_images.h"
#include "ui/password_choice_dialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>

using namespace hc::ui;
using namespace hc::ui::test;

namespace {

// The kinds of control a row can demand; hasKind tests each one with qobject_cast against a Qt
// widget class.
enum class Kind { Tabs, Label, LineEdit, TextEdit, Button, Combo, DateBox, Group, Tree, Canvas };

// The page of 主高级选择夹 a control sits on; Window for the controls of the window itself.
enum Page { Window = -1, LoginPage = 0, DiagnosisPage = 1, RecordPage = 2 };

// One expected control: its stem without the layout prefix, its kind, the page it sits on and its
// starting text.
struct ControlRow {
    const char* stem;
    Kind kind;
    Page page;
    const char* text; // caption or text at start; nullptr where none is fixed
};

// A window opened on a fresh folder: no password, no database chosen.
const ControlRow kControls[] = {
    { "主高级选择夹", Kind::Tabs, Window, nullptr },
    { "提示透明标签", Kind::Label, Window, "" },

    { "登录码标签", Kind::Label, LoginPage, "登录密码" },
    { "登陆码编辑框", Kind::LineEdit, LoginPage, "未设密码可直接登录" },
    { "数据库标签", Kind::Label, LoginPage, "数据库" },
    { "数据库编辑框", Kind::LineEdit, LoginPage, "数据库未指定" },
    { "新建数据库按钮", Kind::Button, LoginPage, "新建" },
    { "浏览数据库按钮", Kind::Button, LoginPage, "浏览" },
    { "确定登录按钮", Kind::Button, LoginPage, "登录" },
    { "首次使用提示标签", Kind::Label, LoginPage,
        "如果首次使用本软件，请先点击新建按钮，新建一超声数据库后再登录。" },
    { "升级数据库标签", Kind::Label, LoginPage, " 正在升级数据库，请勿关闭软件！" },
    { "升级提醒图片框", Kind::Label, LoginPage, nullptr },

    { "视频标签", Kind::Label, DiagnosisPage, nullptr },
    { "诊断分组框", Kind::Group, DiagnosisPage, "诊断" },
    { "诊断画板", Kind::Canvas, DiagnosisPage, nullptr },
    { "姓名编辑框", Kind::LineEdit, DiagnosisPage, "" },
    { "性别标签", Kind::Label, DiagnosisPage, "性别" },
    { "性别编辑框", Kind::LineEdit, DiagnosisPage, "" },
    { "年龄标签", Kind::Label, DiagnosisPage, "年龄" },
    { "年龄编辑框", Kind::LineEdit, DiagnosisPage, "" },
    { "岁标签", Kind::Label, DiagnosisPage, "岁" },
    { "地址标签", Kind::Label, DiagnosisPage, "地址" },
    { "地址编辑框", Kind::LineEdit, DiagnosisPage, "" },
    { "科室标签", Kind::Label, DiagnosisPage, "科室" },
    { "送检科室组合框", Kind::Combo, DiagnosisPage, "" },
    { "超声所见编辑框", Kind::TextEdit, DiagnosisPage, "" },
    { "超声提示编辑框", Kind::TextEdit, DiagnosisPage, "" },
    { "备注编辑框", Kind::TextEdit, DiagnosisPage, "" },
    { "检查日期框", Kind::DateBox, DiagnosisPage, nullptr },
    { "送检医师组合框", Kind::Combo, DiagnosisPage, "" },
    { "检查医师组合框", Kind::Combo, DiagnosisPage, "" },
    { "新建按钮", Kind::Button, DiagnosisPage, "新建" },
    { "记录备案按钮", Kind::Button, DiagnosisPage, "记录备案" },

    { "记录树型框", Kind::Tree, RecordPage, nullptr },
    { "记录诊断分组框", Kind::Group, RecordPage, "诊断" },
    { "记录画板", Kind::Canvas, RecordPage, nullptr },
    { "记录姓名编辑框", Kind::LineEdit, RecordPage, "" },
    { "记录性别编辑框", Kind::LineEdit, RecordPage, "" },
    { "记录年龄编辑框", Kind::LineEdit, RecordPage, "" },
    { "记录岁标签", Kind::Label, RecordPage, "岁" },
    { "记录地址标签", Kind::Label, RecordPage, "地址" },
    { "记录地址编辑框", Kind::LineEdit, RecordPage, "" },
    { "记录科室标签", Kind::Label, RecordPage, "科室" },
    { "记录科室编辑框", Kind::LineEdit, RecordPage, "" },
    { "记录描述编辑框", Kind::TextEdit, RecordPage, "" },
    { "记录结论编辑框", Kind::TextEdit, RecordPage, "" },
    { "记录备注编辑框", Kind::TextEdit, RecordPage, "" },
    { "记录日期框", Kind::DateBox, RecordPage, nullptr },
    { "记录送检医师编辑框", Kind::LineEdit, RecordPage, "" },
    { "记录检查医师编辑框", Kind::LineEdit, RecordPage, "" },
};

// A null qobject_cast result converts to false, so a widget passes only when it is of the class
// its kind names; TextEdit accepts a plain or a rich text edit.
bool hasKind(QWidget* w, Kind kind)
{
    switch (kind) {
    case Kind::Tabs:
        return qobject_cast<QTabWidget*>(w);
    case Kind::Label:
        return qobject_cast<QLabel*>(w);
    case Kind::LineEdit:
        return qobject_cast<QLineEdit*>(w);
    case Kind::TextEdit:
        return qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
    case Kind::Button:
        return qobject_cast<QPushButton*>(w);
    case Kind::Combo:
        return qobject_cast<QComboBox*>(w);
    case Kind::DateBox:
        return qobject_cast<QDateTimeEdit*>(w);
    case Kind::Group:
        return qobject_cast<QGroupBox*>(w);
    case Kind::Tree:
        return qobject_cast<QTreeView*>(w);
    case Kind::Canvas:
        // A drawing surface, not an input box.
        return !qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractButton*>(w);
    }
    // Reached only for a value outside the listed kinds.
    return false;
}

// The order matters: a label, line edit or text edit gives its text, any button its caption, a
// combo box its current text and a group box its title; any other widget yields an empty string,
// which matches a row whose text is "".
QString shownText(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w))
        return edit->toPlainText();
    if (auto* edit = qobject_cast<QTextEdit*>(w))
        return edit->toPlainText();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return group->title();
    return {};
}

// The index of the page of 主高级选择夹 that holds w; Window when it lies outside the pages.
int pageOf(QTabWidget* tabs, QWidget* w)
{
    // isAncestorOf looks through every level of nesting, so a control deep inside a page still
    // counts for that page; the returned indices line up with the Page values 0, 1 and 2.
    for (int page = 0; page < tabs->count(); ++page)
        if (tabs->widget(page)->isAncestorOf(w))
            return page;
    return Window;
}

// Expected geometry of one control for each layout; the coordinates are relative to the control's
// parent.
struct Rect {
    const char* stem;
    QRect small;
    QRect large;
};

// Places the layouts fix, in the control's parent. A negative value is not fixed for that layout.
const Rect kFixedGeometry[] = {
    { "视频标签", { -1, -1, 458, 343 }, { -1, -1, 458, 343 } },
    { "诊断画板", { -1, -1, 472, 184 }, { -1, -1, 592, 231 } },
    { "提示透明标签", { -1, -1, 620, 20 }, { -1, -1, -1, -1 } },
    // The record area with its designed two-character address caption "地址".
    { "记录地址标签", { -1, -1, 26, -1 }, { -1, -1, 26, -1 } },
    { "记录地址编辑框", { 282, -1, -1, -1 }, { 351, -1, 106, -1 } },
    { "记录科室标签", { 378, -1, -1, -1 }, { -1, -1, -1, -1 } },
    { "记录科室编辑框", { 404, -1, 82, -1 }, { -1, -1, -1, -1 } },
};

// The same two layout rows serve every test that takes only a layout.
void addLayoutRows()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

} // namespace

class ControlNamesTest : public QObject {
    Q_OBJECT

private slots:
    void windowAndPages_data() { addLayoutRows(); }
    void windowAndPages();
    void controlsByName_data();
    void controlsByName();
    void namesAreUniqueAndPrefixed_data() { addLayoutRows(); }
    void namesAreUniqueAndPrefixed();
    void fixedGeometry_data();
    void fixedGeometry();
    void hintLabelRightOfTabHeaders_data() { addLayoutRows(); }
    void hintLabelRightOfTabHeaders();
    void treeMenu_data() { addLayoutRows(); }
    void treeMenu();
    void treeImages();
    void passwordChoiceWindow();
};

void ControlNamesTest::windowAndPages()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = ws.open();
    QCOMPARE(w.windowTitle(), QStringLiteral("泓澈超声工作站 V4.0"));
    // The window height differs per layout, 687 in the small and 822 in the large.
    QCOMPARE(w.height(), kind == LayoutKind::Small ? 687 : 822);
    QCOMPARE(w.objectName(), controlName(kind, QStringLiteral("主窗口")));
    // Centred vertically on the work area: floor(bottom / 2) - round(height / 2).
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const int bottom = work.y() + work.height();
    // With a work area of y 0 and height 1040 and a frame 715 high: 1040 / 2 = 520, (715 + 1) / 2
    // = 358, so the frame's top must be 162; adding 1 before dividing rounds half up.
    QCOMPARE(w.frameGeometry().top(), bottom / 2 - (w.frameGeometry().height() + 1) / 2);

    auto* tabs = ws.find<QTabWidget>(QStringLiteral("主高级选择夹"));
    QVERIFY(tabs);
    // Six pages with fixed captions in this order, and the login page is current when the window
    // opens.
    QCOMPARE(tabs->count(), 6);
    const char* captions[] = { "登录", "诊断", "记录", "设置", "知识", "帮助" };
    for (int page = 0; page < 6; ++page)
        QCOMPARE(tabs->tabText(page), QString::fromUtf8(captions[page]));
    QCOMPARE(tabs->currentIndex(), 0);
}

// One row per control per layout, named by the full control name so that a failure names the
// control; a row with a null text gets hasText false and an empty string.
void ControlNamesTest::controlsByName_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<QString>("stem");
    QTest::addColumn<int>("controlKind");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("hasText");
    QTest::addColumn<QString>("text");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large })
        for (const ControlRow& row : kControls) {
            const QString name = controlName(kind, QString::fromUtf8(row.stem));
            QTest::newRow(name.toUtf8().constData())
                << kind << QString::fromUtf8(row.stem) << int(row.kind) << int(row.page)
                << (row.text != nullptr) << QString::fromUtf8(row.text ? row.text : "");
        }
}

void ControlNamesTest::controlsByName()
{
    QFETCH(LayoutKind, kind);
    QFETCH(QString, stem);
    QFETCH(int, controlKind);
    QFETCH(int, page);
    QFETCH(bool, hasText);
    QFETCH(QString, text);
    Workstation ws(kind);
    MainWindow& w = ws.open();

    // findChild searches all descendants of the main window for the full, prefixed name.
    auto* control = w.findChild<QWidget*>(controlName(kind, stem));
    QVERIFY2(control, qPrintable(controlName(kind, stem)));
    // On failure the message is the class of the widget that was actually found.
    QVERIFY2(hasKind(control, Kind(controlKind)), control->metaObject()->className());
    QCOMPARE(pageOf(ws.find<QTabWidget>(QStringLiteral("主高级选择夹")), control), page);
    if (hasText)
        QCOMPARE(shownText(control), text);
}

// Only names with a character at or above U+4E00 are checked, which leaves out plain Latin names
// such as Qt's internal ones; menus are left out too, since the tree's pop-up menu has its own
// unprefixed name (see treeMenu). Every other name must start with this layout's prefix and occur
// once.
void ControlNamesTest::namesAreUniqueAndPrefixed()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = ws.open();
    const QString own = layoutPrefix(kind);
    QSet<QString> seen;
    for (QWidget* child : w.findChildren<QWidget*>()) {
        const QString name = child->objectName();
        const bool chinese
            = std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() >= 0x4E00; });
        if (!chinese || qobject_cast<QMenu*>(child))
            continue;
        QVERIFY2(name.startsWith(own), qPrintable(name));
        QVERIFY2(!seen.contains(name), qPrintable(name));
        seen.insert(name);
    }
}

// Rows whose rectangle is all -1 for a layout produce no test row; the hint label in the large
// layout and the record department caption in the large layout are such cases.
void ControlNamesTest::fixedGeometry_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QRect>("fixed");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large })
        for (const Rect& row : kFixedGeometry) {
            const QRect fixed = kind == LayoutKind::Small ? row.small : row.large;
            if (fixed == QRect(-1, -1, -1, -1))
                continue;
            QTest::newRow(controlName(kind, QString::fromUtf8(row.stem)).toUtf8().constData())
                << kind << QString::fromUtf8(row.stem) << fixed;
        }
}

void ControlNamesTest::fixedGeometry()
{
    QFETCH(LayoutKind, kind);
    QFETCH(QString, stem);
    QFETCH(QRect, fixed);
    Workstation ws(kind);
    ws.open();
    auto* control = ws.find<QWidget>(stem);
    QVERIFY(control);
    // Each non-negative field is compared on its own: for the record address edit box in the small
    // layout only the left edge, 282, is checked.
    const QRect g = control->geometry();
    if (fixed.left() >= 0)
        QCOMPARE(g.left(), fixed.left());
    if (fixed.top() >= 0)
        QCOMPARE(g.top(), fixed.top());
    if (fixed.width() >= 0)
        QCOMPARE(g.width(), fixed.width());
    if (fixed.height() >= 0)
        QCOMPARE(g.height(), fixed.height());
}

// The hint line runs along the top edge, right of the tab headers, inside the window.
void ControlNamesTest::hintLabelRightOfTabHeaders()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = ws.open();
    // Waiting until the window is exposed lets the layout place the tab bar and the hint before
    // their positions are read.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* hint = ws.find<QLabel>(QStringLiteral("提示透明标签"));
    QTabBar* bar = ws.find<QTabWidget>(QStringLiteral("主高级选择夹"))->tabBar();
    const QRect hintInWindow(hint->mapTo(&w, QPoint(0, 0)), hint->size());
    // tabRect is in tab bar coordinates, so it is shifted by the bar's offset in the window before
    // being compared with the hint.
    const QRect lastTab = bar->tabRect(bar->count() - 1).translated(bar->mapTo(&w, QPoint(0, 0)));
    QVERIFY(hint->isVisible());
    QVERIFY2(hintInWindow.left() > lastTab.right(),
        qPrintable(QStringLiteral("%1 > %2").arg(hintInWindow.left()).arg(lastTab.right())));
    // The hint starts strictly right of the last tab, its top lies at most 4 pixels below that
    // tab's top, and it stays wholly inside the window.
    QVERIFY(hintInWindow.top() <= lastTab.top() + 4);
    QVERIFY(w.rect().contains(hintInWindow));
}

void ControlNamesTest::treeMenu()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = ws.open();
    auto* menu = w.findChild<QMenu*>(QStringLiteral("树形框右键"));
    QVERIFY(menu);
    QStringList items;
    for (QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // Seven entries, of which the six named actions must all be present and at least one is a
    // separator, so exactly one separator is allowed; each action must also be findable as a child
    // of the menu by an object name equal to its text.
    QCOMPARE(items.size(), 7);
    QVERIFY(items.contains(QStringLiteral("-")));
    for (const char* item : { "统计此日人数", "删除此项", "统计此年人数", "删除此年全部记录", "统计此月人数",
             "删除此月全部记录" }) {
        QVERIFY2(items.contains(QString::fromUtf8(item)), item);
        QVERIFY2(menu->findChild<QAction*>(QString::fromUtf8(item)), item);
    }
}

// Eight pictures, each its own: a user tells apart patient, folder, open and selected.
void ControlNamesTest::treeImages()
{
    QList<QImage> pictures;
    // Each picture, rendered at 24, is compared with every picture before it, so any two equal
    // pictures fail with both indices in the message.
    for (int index = 0; index < images::kTreeImageCount; ++index) {
        const QImage picture = images::treeImage(index, 24).toImage();
        QVERIFY(!picture.isNull());
        for (int other = 0; other < pictures.size(); ++other)
            QVERIFY2(picture != pictures[other], qPrintable(QStringLiteral("%1 = %2").arg(index).arg(other)));
        pictures << picture;
    }
}

void ControlNamesTest::passwordChoiceWindow()
{
    PasswordChoiceDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("是否设置软件登录密码"));
    QCOMPARE(dialog.height(), 132);

    auto* none = dialog.findChild<QRadioButton*>(QStringLiteral("不设登录密码单选框"));
    auto* set = dialog.findChild<QRadioButton*>(QStringLiteral("我要设置密码单选框"));
    QVERIFY(none && set);
    QCOMPARE(none->text(), QStringLiteral("不设登录密码"));
    QCOMPARE(set->text(), QStringLiteral("我要设置密码"));
    // The dialog opens with no password chosen.
    QVERIFY(none->isChecked());
    QVERIFY(!set->isChecked());

    QVERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("新密码编辑框")));
    QVERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("新密码确认编辑框")));
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    QVERIFY(labels.contains(QStringLiteral("输入密码：")));
    QVERIFY(labels.contains(QStringLiteral("再次确认：")));

    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("确认登录密码按钮"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("确定"));
    // The dialog is activated and the test waits until it is active, so the focus check sees the
    // dialog's own focus, which must be on the confirm button.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), ok);
}

QTEST_MAIN(ControlNamesTest)
#include "control_names_test.moc"
