// The workstation walked through as a user would, in both layouts, for the turns the
// other tests leave out: a path typed by hand, the re-lock without a password, a second
// try after the upgrade was declined, a new database over an open table, where the
// keyboard goes on a page change, the password choice window's boxes, and a click
// below the record tree's items.

#include "ui_test_support.h"

#include "ui/password_choice_dialog.h"
#include "ui/record_page.h"
#include "ui/record_tree_model.h"
#include "ui/record_tree_view.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace hc::ui;
using namespace hc::ui::test;
using hc::records::DateTime;

namespace {

void addLayoutRows()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

QTabWidget* tabs(Workstation& ws)
{
    return ws.find<QTabWidget>(QStringLiteral("主高级选择夹"));
}

void clickLogin(Workstation& ws)
{
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
}

bool pagesLocked(Workstation& ws)
{
    for (int page = 1; page <= 4; ++page)
        if (tabs(ws)->isTabEnabled(page))
            return false;
    return tabs(ws)->isTabEnabled(0) && tabs(ws)->isTabEnabled(5);
}

// An older file (no 地址标识) with one year record, so that opening it asks to upgrade.
QString oldDatabase(Workstation& ws)
{
    std::vector<hc::records::FieldDef> fields;
    for (const hc::records::FieldDef& f : hc::records::kExamSchema)
        if (f.name != "地址标识")
            fields.push_back(f);
    const QString file = ws.path(QStringLiteral("旧库.edb"));
    hc::records::ExamStore::create(fsPath(file), fields);
    ws.settings->setDatabasePath(file.toStdString());
    return file;
}

} // namespace

class WorkstationWalkthroughTest : public QObject {
    Q_OBJECT

private slots:
    void pathTypedByHand_data() { addLayoutRows(); }
    void pathTypedByHand();
    void relockWithoutPassword_data() { addLayoutRows(); }
    void relockWithoutPassword();
    void loginAgainAfterDecliningUpgrade_data() { addLayoutRows(); }
    void loginAgainAfterDecliningUpgrade();
    void newDatabaseOverOpenTable_data() { addLayoutRows(); }
    void newDatabaseOverOpenTable();
    void keyboardLeavesInputsOnPageChange_data() { addLayoutRows(); }
    void keyboardLeavesInputsOnPageChange();
    void passwordChoiceBoxes();
    void clickBesideItemsKeepsSelection_data() { addLayoutRows(); }
    void clickBesideItemsKeepsSelection();
};

// A path typed into the box is the one opened, and the setting keeps the chosen one.
void WorkstationWalkthroughTest::pathTypedByHand()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    const QString chosen = ws.makeDatabase({});
    const QString typed = ws.makeDatabase(
        { examination("张三", "男", DateTime { 2024, 3, 1, 9, 0, 0 }) }, QStringLiteral("另一库.edb"));
    ws.settings->setDatabasePath(chosen.toStdString());
    MainWindow& w = ws.open();
    ws.find<QLineEdit>(QStringLiteral("数据库编辑框"))->setText(typed);
    clickLogin(ws);

    QVERIFY(w.isLoggedIn());
    QCOMPARE(w.recordPage()->treeModel()->itemCount(), 3);
    QCOMPARE(QString::fromStdString(ws.settings->databasePath()), chosen);
}

// Without a password the emptied box unlocks again, by the button and by Enter.
void WorkstationWalkthroughTest::relockWithoutPassword()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    ws.makeDatabase({});
    MainWindow& w = ws.open();
    auto* box = ws.find<QLineEdit>(QStringLiteral("登陆码编辑框"));
    clickLogin(ws);
    QVERIFY(w.isLoggedIn());
    QCOMPARE(box->text(), QString());

    tabs(ws)->setCurrentIndex(0);
    QVERIFY(pagesLocked(ws));
    clickLogin(ws);
    QVERIFY(!pagesLocked(ws));
    QCOMPARE(tabs(ws)->currentIndex(), 1);

    tabs(ws)->setCurrentIndex(0);
    QVERIFY(pagesLocked(ws));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!pagesLocked(ws));
    QCOMPARE(tabs(ws)->currentIndex(), 1);

    // A typed text is not the empty password.
    tabs(ws)->setCurrentIndex(0);
    QTest::mouseClick(box, Qt::LeftButton);
    box->insert(QStringLiteral("x"));
    clickLogin(ws);
    QVERIFY(pagesLocked(ws));
    QCOMPARE(ws.prompter.messages.size(), std::size_t(1));
    QCOMPARE(ws.prompter.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(ws.prompter.messages[0].text, QStringLiteral("您输入的密码不正确。"));
    QCOMPARE(box->text(), QString());
    QVERIFY(ws.settings->passwordDigest().empty());
}

// A declined upgrade leaves the table open and the login page as it was; the next
// press of 登录 asks again and, on Yes, logs in.
void WorkstationWalkthroughTest::loginAgainAfterDecliningUpgrade()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    oldDatabase(ws);
    MainWindow& w = ws.open();
    ws.prompter.answers = { false, true };
    clickLogin(ws);
    QVERIFY(!w.isLoggedIn());
    QVERIFY(ws.store.isOpen());
    QVERIFY(pagesLocked(ws));
    QVERIFY(!ws.find<QWidget>(QStringLiteral("数据库编辑框"))->isHidden());

    clickLogin(ws);
    QCOMPARE(ws.prompter.questions.size(), std::size_t(2));
    QVERIFY(ws.prompter.messages.empty());
    QVERIFY(w.isLoggedIn());
    QCOMPARE(tabs(ws)->currentIndex(), 1);
}

// Creating a database closes the table left open by a declined upgrade and empties the tree.
void WorkstationWalkthroughTest::newDatabaseOverOpenTable()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    oldDatabase(ws);
    MainWindow& w = ws.open();
    clickLogin(ws); // declined: no answers given
    QVERIFY(ws.store.isOpen());

    ws.prompter.fileNames.push_back(ws.path(QStringLiteral("new.edb")));
    ws.prompter.dialogScript = [](QDialog& dialog) { dialog.accept(); };
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("新建数据库按钮")), Qt::LeftButton);
    QVERIFY(!ws.store.isOpen());
    QVERIFY(!w.isLoggedIn());
    QCOMPARE(w.recordPage()->treeModel()->itemCount(), 0);
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("数据库编辑框"))->text(), ws.path(QStringLiteral("new.edb")));
}

// Pages 1 and 3 take the keyboard away from their input boxes; page 0 gives it to the password.
void WorkstationWalkthroughTest::keyboardLeavesInputsOnPageChange()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    ws.makeDatabase({});
    MainWindow& w = ws.open();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    clickLogin(ws);
    QVERIFY(w.isLoggedIn());

    for (int page : { 1, 3 }) {
        tabs(ws)->setCurrentIndex(2);
        ws.find<QWidget>(QStringLiteral("姓名编辑框"))->setFocus();
        tabs(ws)->setCurrentIndex(page);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(!qobject_cast<QLineEdit*>(focus) && !qobject_cast<QPlainTextEdit*>(focus)
                && !qobject_cast<QComboBox*>(focus),
            focus->metaObject()->className());
    }
    tabs(ws)->setCurrentIndex(0);
    QCOMPARE(QApplication::focusWidget(), ws.find<QWidget>(QStringLiteral("登陆码编辑框")));
}

// Clicking into the second box picks "我要设置密码" and leaves the typing there;
// picking the radio button itself puts the typing into the first box.
void WorkstationWalkthroughTest::passwordChoiceBoxes()
{
    PasswordChoiceDialog dialog;
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* set = dialog.findChild<QRadioButton*>(QStringLiteral("我要设置密码单选框"));
    auto* none = dialog.findChild<QRadioButton*>(QStringLiteral("不设登录密码单选框"));
    auto* first = dialog.findChild<QLineEdit*>(QStringLiteral("新密码编辑框"));
    auto* second = dialog.findChild<QLineEdit*>(QStringLiteral("新密码确认编辑框"));

    QTest::mouseClick(second, Qt::LeftButton);
    QVERIFY(set->isChecked());
    QCOMPARE(QApplication::focusWidget(), second);

    QTest::mouseClick(none, Qt::LeftButton);
    QVERIFY(none->isChecked());
    QTest::mouseClick(set, Qt::LeftButton);
    QVERIFY(set->isChecked());
    QCOMPARE(QApplication::focusWidget(), first);

    // Both boxes mask what is typed.
    QCOMPARE(first->echoMode(), QLineEdit::Password);
    QCOMPARE(second->echoMode(), QLineEdit::Password);
}

// A left click below the last item neither clears the selection nor shows anything.
void WorkstationWalkthroughTest::clickBesideItemsKeepsSelection()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    ws.makeDatabase({ examination("张三", "男", DateTime { 2024, 3, 1, 9, 0, 0 }) });
    MainWindow& w = ws.open();
    clickLogin(ws);
    tabs(ws)->setCurrentIndex(2);
    RecordTreeView* tree = w.recordPage()->tree();
    const QModelIndex year = tree->recordModel()->indexOfItem(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(year).center());
    QCOMPARE(tree->currentItem(), 0);

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(20, tree->viewport()->height() - 5));
    QCOMPARE(tree->currentItem(), 0);
}

QTEST_MAIN(WorkstationWalkthroughTest)
#include "workstation_walkthrough_test.moc"
