// The backup group of 设置, the restore, the recycle bin and the audit trail as
// the physician meets them, in both layouts.

#include "ui_test_support.h"

#include "records/audit_trail.h"
#include "records/recycle_bin.h"
#include "records/store_backup.h"
#include "ui/backup_setting.h"
#include "ui/record_page.h"
#include "ui/record_tree_model.h"
#include "ui/record_tree_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace hc::ui;
using namespace hc::ui::test;
using hc::records::DateTime;

namespace {

// Items: 0 2023年  1 11月  2 1—甲  3 2—乙  4 12月  5 3—丙  6 2024年  7 1月  8 5—丁
std::vector<hc::records::Examination> fourExaminations()
{
    return { examination("甲", "男", DateTime { 2023, 11, 1, 9, 0, 0 }),
        examination("乙", "女", DateTime { 2023, 11, 2, 9, 0, 0 }),
        examination("丙", "男", DateTime { 2023, 12, 3, 9, 0, 0 }),
        examination("丁", "女", DateTime { 2024, 1, 5, 9, 0, 0 }) };
}

// Builds the database from fourExaminations, opens the window at the screen origin, types the
// examining doctor into its combo box and presses login, so every audit entry made after this
// carries that name as its actor.
void logIn(Workstation& ws)
{
    ws.makeDatabase(fourExaminations());
    ws.open().move(0, 0);
    ws.find<QComboBox>(QStringLiteral("检查医师组合框"))->setEditText(QStringLiteral("赵医生"));
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    QVERIFY(ws.window->isLoggedIn());
}

// The hint label is where the backup and the restore report their progress and their result, so
// the tests read outcomes from its text.
QString hint(Workstation& ws)
{
    return ws.find<QLabel>(QStringLiteral("提示透明标签"))->text();
}

// Each audit entry becomes "actor action name"; an entry without a name keeps the trailing space,
// as in "赵医生 登录 ".
QStringList actions(const hc::records::ExamStore& store)
{
    QStringList out;
    const auto entries = hc::records::auditEntries(store);
    for (const auto& e : entries.value())
        out << QString::fromStdString(e.actor + " " + e.action + " " + e.name);
    return out;
}

// The bin and audit windows are looked up among the application's top-level widgets by object
// name, not with ws.find; a window that exists but is hidden is not returned, and the result is
// nullptr when none matches.
QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

class BackupAndBinTest : public QObject {
    Q_OBJECT

private slots:
    void layouts_data();
    // Both tests take their rows from layouts_data, so each one runs once in the small layout and
    // once in the large.
    void backupWhileSavingThenRestore_data() { layouts_data(); }
    void backupWhileSavingThenRestore();
    void yearDeletedIntoTheBinComesBack_data() { layouts_data(); }
    void yearDeletedIntoTheBinComesBack();
};

void BackupAndBinTest::layouts_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

void BackupAndBinTest::backupWhileSavingThenRestore()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    logIn(ws);
    const QString folder = ws.path(QStringLiteral("备份"));
    QVERIFY(QDir().mkpath(folder));
    auto* folderBox = ws.find<QLineEdit>(QStringLiteral("备份文件夹编辑框"));
    folderBox->setText(folder);
    // setText does not emit editingFinished, so the signal is sent by hand to make the setting
    // take up the folder as if the user had left the box.
    emit folderBox->editingFinished();
    QCOMPARE(ws.find<QLabel>(QStringLiteral("上次备份标签"))->text(), QStringLiteral("上次成功备份：无"));

    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("立即备份按钮")), Qt::LeftButton);
    // The hint is read straight after the click while the backup is still running, which the next
    // check confirms through isRunning.
    QCOMPARE(hint(ws), QStringLiteral("正在备份数据库……"));
    auto* backup = ws.window->findChild<BackupSetting*>();
    QVERIFY(backup && backup->isRunning());
    // A save while the backup runs is not held up.
    ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->setText(QStringLiteral("戊"));
    ws.find<QDateTimeEdit>(QStringLiteral("检查日期框"))
        ->setDateTime(QDateTime(QDate(2024, 1, 6), QTime(9, 0)));
    // This save falls between the start and the end of the backup; the button text is checked at
    // once, without waiting for the backup to finish.
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("记录备案按钮")), Qt::LeftButton);
    QCOMPARE(ws.find<QPushButton>(QStringLiteral("记录备案按钮"))->text(), QStringLiteral("记录成功！"));
    // QTRY_VERIFY keeps processing events and polling until the backup reports it has stopped, or
    // its timeout fails the test.
    QTRY_VERIFY(!backup->isRunning());
    QVERIFY2(hint(ws).startsWith(QStringLiteral("备份完成并已校验：")), qPrintable(hint(ws)));
    // The path of the backup copy is whatever follows the fixed prefix in the hint; that file is
    // then checked on its own with verifyBackup, and its examination count is kept for the restore
    // below.
    const QString copy = hint(ws).mid(QStringLiteral("备份完成并已校验：").size());
    const hc::records::Verification v = hc::records::verifyBackup(fsPath(copy));
    QVERIFY2(v.ok, v.problem.c_str());
    QCOMPARE(ws.find<QLabel>(QStringLiteral("上次备份标签"))->text(),
        QStringLiteral("上次成功备份：2026-03-14 08:30"));
    QCOMPARE(actions(ws.store),
        (QStringList { QStringLiteral("赵医生 登录 "), QStringLiteral("赵医生 记录备案 戊"),
            QStringLiteral("赵医生 备份 ") }));

    // Another save, then the backup is put back: that save is gone, the trail is not.
    ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->setText(QStringLiteral("己"));
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("记录备案按钮")), Qt::LeftButton);
    // The prompter is primed before the click: the file name answers the file chooser and true
    // answers the one confirmation question; no message box may appear.
    ws.prompter.fileNames.push_back(copy);
    ws.prompter.answers.push_back(true);
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("恢复备份按钮")), Qt::LeftButton);
    QCOMPARE(ws.prompter.questions.size(), std::size_t(1));
    QCOMPARE(ws.prompter.questions[0].text, QStringLiteral("恢复将用备份替换当前数据库…"));
    QVERIFY(ws.prompter.messages.empty());
    QVERIFY(ws.store.isOpen());
    // The restored store must hold exactly as many examinations as the verified backup, and none
    // named 己, since that save came after the copy was made.
    int examinations = 0;
    for (int p = 0; p < ws.store.count(); ++p) {
        const auto r = ws.store.recordAt(p);
        examinations += r->isExamination() ? 1 : 0;
        QVERIFY(r->name != "己");
    }
    QCOMPARE(examinations, v.examinations);
    // Two top-level rows remain in the record tree, one for each year that the restored
    // examinations span.
    QCOMPARE(ws.window->recordPage()->tree()->recordModel()->rowCount(), 2);
    QVERIFY2(hint(ws).startsWith(
                 QStringLiteral("已恢复备份；原数据库保存为 检查.before-restore-20260314-083000.edb")),
        qPrintable(hint(ws)));
    QVERIFY(QFile::exists(ws.path(QStringLiteral("检查.before-restore-20260314-083000.edt"))));
    // The trail is not rolled back by the restore: the three entries above plus the save of 己 at
    // index 3 and the restore itself at index 4.
    const QStringList trail = actions(ws.store);
    QCOMPARE(trail.size(), 5);
    QCOMPARE(trail[3], QStringLiteral("赵医生 记录备案 己"));
    QCOMPARE(trail[4], QStringLiteral("赵医生 恢复 "));
}

void BackupAndBinTest::yearDeletedIntoTheBinComesBack()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    logIn(ws);
    // The bin option starts off; checking it is read back through BackupSettings from the settings
    // file, so the choice is stored at once.
    auto* toBin = ws.find<QCheckBox>(QStringLiteral("回收站选择框"));
    QVERIFY(!toBin->isChecked());
    toBin->setChecked(true);
    QVERIFY(hc::app::BackupSettings(fsPath(ws.path(QStringLiteral("set.dll")))).deleteToBin());
    ws.find<QTabWidget>(QStringLiteral("主高级选择夹"))->setCurrentIndex(MainWindow::RecordTab);

    // True answers the confirmation question that deleting a whole year asks, before the menu
    // entry on tree item 0 is chosen.
    ws.prompter.answers.push_back(true);
    chooseFromMenu(ws, 0, QStringLiteral("删除此年全部记录"));
    QCOMPARE(ws.store.count(), 3);
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("回收站按钮")), Qt::LeftButton);
    auto* bin = topLevel(QStringLiteral("回收站窗口"));
    QVERIFY(bin);
    auto* list = bin->findChild<QTreeWidget*>(QStringLiteral("回收站列表"));
    QCOMPARE(list->topLevelItemCount(), 3);
    // Deleted together, they are listed oldest examination first: the year comes back in its order.
    while (list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
        QTest::mouseClick(bin->findChild<QPushButton*>(QStringLiteral("回收站恢复按钮")), Qt::LeftButton);
    }
    QCOMPARE(ws.store.count(), 3 + 6);
    QCOMPARE(shape(*ws.window->recordPage()->tree()->recordModel()),
        QStringLiteral("2024年[1月[5—丁]] 2023年[11月[1—甲 2—乙] 12月[3—丙]]"));

    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("操作记录按钮")), Qt::LeftButton);
    auto* audit = topLevel(QStringLiteral("操作记录窗口"));
    QVERIFY(audit);
    auto* entries = audit->findChild<QTreeWidget*>(QStringLiteral("操作记录列表"));
    // The date filter's lower bound is set, then the action filter is switched between the two bin
    // actions; each shows the three entries, with the actor in column 1, a 64-character value in
    // column 6 and the name in column 4.
    audit->findChild<QDateEdit*>(QStringLiteral("操作记录甲日期框"))->setDate(QDate(2026, 3, 1));
    auto* action = audit->findChild<QComboBox*>(QStringLiteral("操作记录操作组合框"));
    action->setCurrentText(QStringLiteral("放入回收站"));
    QCOMPARE(entries->topLevelItemCount(), 3);
    QCOMPARE(entries->topLevelItem(0)->text(1), QStringLiteral("赵医生"));
    QCOMPARE(entries->topLevelItem(0)->text(6).size(), 64);
    action->setCurrentText(QStringLiteral("从回收站恢复"));
    QCOMPARE(entries->topLevelItemCount(), 3);
    // Newest first.
    QCOMPARE(entries->topLevelItem(0)->text(4), QStringLiteral("丙"));
}

QTEST_MAIN(BackupAndBinTest)
#include "backup_and_bin_test.moc"
