// The record tree's menu actions: counting a day, a month and a year, and deleting an
// examination, a month or a year with their questions, the new selection, the record
// area, and a tree that stays the image of the table.

#include "ui_test_support.h"

#include "records/exam_check.h"
#include "ui/record_page.h"
#include "ui/record_tree_model.h"
#include "ui/record_tree_view.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

using namespace hc::ui;
using namespace hc::ui::test;
using hc::records::DateTime;
using namespace Qt::StringLiterals;

namespace {

// Items, in table order:
//  0 2023年  1 11月  2 1—甲  3 1—乙  4 10—丙  5 12—丁  6 12月  7 1—戊  8 2024年  9 1月  10 5—己
std::vector<hc::records::Examination> sixExaminations()
{
    // Two examinations on 1 November, one on the 10th, one on the 12th, one in December and one in
    // 2024 build the eleven items listed above.
    return { examination("甲", "男", DateTime { 2023, 11, 1, 9, 0, 0 }),
        examination("乙", "女", DateTime { 2023, 11, 1, 10, 0, 0 }),
        examination("丙", "男", DateTime { 2023, 11, 10, 9, 0, 0 }),
        examination("丁", "男", DateTime { 2023, 11, 12, 9, 0, 0 }),
        examination("戊", "女", DateTime { 2023, 12, 1, 9, 0, 0 }),
        examination("己", "男", DateTime { 2024, 1, 5, 9, 0, 0 }) };
}

// Every record as "父项索引|项目名称", in table order.
QStringList tableRows(const hc::records::ExamStore& store)
{
    // Lists the table as parent|name, one entry per record.
    QStringList rows;
    for (int i = 0; i < store.count(); ++i) {
        const auto r = store.recordAt(i);
        rows << QStringLiteral("%1|%2").arg(r->parentIndex).arg(QString::fromStdString(r->itemName));
        // A record whose itemIndex differs from its position adds an extra entry, so the row
        // comparison fails and shows where the mismatch is.
        if (r->itemIndex != i)
            rows << QStringLiteral("项目索引 %1 at %2").arg(r->itemIndex).arg(i);
    }
    return rows;
}

// Fills the database with the six examinations, opens the window at the origin, logs in and shows
// the record tab.
MainWindow& openRecords(Workstation& ws)
{
    ws.makeDatabase(sixExaminations());
    MainWindow& w = ws.open();
    w.move(0, 0);
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    // QVERIFY cannot be used in a function that returns a reference, so a failed login only prints
    // a warning here.
    if (!w.isLoggedIn())
        qWarning("login failed");
    ws.find<QTabWidget>(QStringLiteral("主高级选择夹"))->setCurrentIndex(MainWindow::RecordTab);
    return w;
}

} // namespace

class RecordTreeActionsTest : public QObject {
    Q_OBJECT

private slots:
    void counts_data();
    void counts();
    void deletions_data();
    void deletions();
};

// For each layout, checks how many examinations each count action reports for a chosen item.
void RecordTreeActionsTest::counts_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        const QByteArray k = kind == LayoutKind::Small ? "small: " : "large: ";
        // Item 3 (1—乙) counts 1 November: 甲 and 乙 give 2.
        QTest::newRow(k + "a day of two") << kind << 3 << QStringLiteral("统计此日人数") << QStringLiteral("此日人数为：2");
        QTest::newRow(k + "the 10th counts only the 10th")
            << kind << 4 << QStringLiteral("统计此日人数") << QStringLiteral("此日人数为：1");
        // Item 7 (1—戊) is also a 1st, but in December, so it counts 1, not 3.
        QTest::newRow(k + "the 1st of the next month counts only its month")
            << kind << 7 << QStringLiteral("统计此日人数") << QStringLiteral("此日人数为：1");
        // Item 1 (11月) counts its four examinations. Item 0 (2023年) counts 5: the four in November
        // plus 戊, with the folders left out.
        QTest::newRow(k + "a month") << kind << 1 << QStringLiteral("统计此月人数") << QStringLiteral("此月人数为：4");
        QTest::newRow(k + "a year, its months left out")
            << kind << 0 << QStringLiteral("统计此年人数") << QStringLiteral("此年人数为：5");
        QTest::newRow(k + "the last year") << kind << 8 << QStringLiteral("统计此年人数") << QStringLiteral("此年人数为：1");
    }
}

// A count must raise exactly one message titled 提示, ask no question and leave the table row for
// row unchanged.
void RecordTreeActionsTest::counts()
{
    QFETCH(LayoutKind, kind);
    QFETCH(int, item);
    QFETCH(QString, entry);
    QFETCH(QString, message);
    Workstation ws(kind);
    openRecords(ws);
    const QStringList before = tableRows(ws.store);
    chooseFromMenu(ws, item, entry);
    QCOMPARE(ws.prompter.messages.size(), std::size_t(1));
    QCOMPARE(ws.prompter.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(ws.prompter.messages[0].text, message);
    QVERIFY(ws.prompter.questions.empty());
    QCOMPARE(tableRows(ws.store), before);
}

// For each layout, lists the table expected after each deletion. Parent indexes are positions, so
// removing rows shifts every later parent down.
void RecordTreeActionsTest::deletions_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("shownName"); // the record area's name afterwards

    const QStringList all { u"-1|2023年"_s, u"0|11月"_s, u"1|1—甲"_s, u"1|1—乙"_s, u"1|10—丙"_s, u"1|12—丁"_s,
        u"0|12月"_s, u"6|1—戊"_s, u"-1|2024年"_s, u"8|1月"_s, u"9|5—己"_s };
    const QString month = QStringLiteral("此操作将会删除此月全部记录，请问是否继续？");
    const QString year = QStringLiteral("此操作将会删除此年全部记录，请问是否继续？");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        const QByteArray k = kind == LayoutKind::Small ? "small: " : "large: ";
        // Deleting item 3 turns 6|1—戊 into 5|1—戊 and 9|5—己 into 8|5—己. Selection stays at position
        // 3, which is now 丙, and the area shows 丙.
        QTest::newRow(k + "an examination in the middle")
            << kind << 3 << QStringLiteral("删除此项") << QString() << true
            << QStringList { u"-1|2023年"_s, u"0|11月"_s, u"1|1—甲"_s, u"1|10—丙"_s, u"1|12—丁"_s,
                   u"0|12月"_s, u"5|1—戊"_s, u"-1|2024年"_s, u"7|1月"_s, u"8|5—己"_s }
            << 3 << QStringLiteral("丙");
        // Deleting 戊, the only examination in December, keeps the empty 12月 folder. It is selected
        // at 6, and the area is emptied.
        QTest::newRow(k + "the only examination of a month")
            << kind << 7 << QStringLiteral("删除此项") << QString() << true
            << QStringList { u"-1|2023年"_s, u"0|11月"_s, u"1|1—甲"_s, u"1|1—乙"_s, u"1|10—丙"_s,
                   u"1|12—丁"_s, u"0|12月"_s, u"-1|2024年"_s, u"7|1月"_s, u"8|5—己"_s }
            << 6 << QString();
        // Deleting November removes the folder and its four examinations. 12月 then sits at
        // position 1 and is selected.
        QTest::newRow(k + "a whole month") << kind << 1 << QStringLiteral("删除此月全部记录") << month << true
                                           << QStringList { u"-1|2023年"_s, u"0|12月"_s, u"1|1—戊"_s,
                                                  u"-1|2024年"_s, u"3|1月"_s, u"4|5—己"_s }
                                           << 1 << QString();
        QTest::newRow(k + "a month, declined") << kind << 1 << QStringLiteral("删除此月全部记录") << month << false << all
                                               << 1 << QString();
        // Deleting 2023 removes seven rows, so 2024 becomes the root at 0 with parents 0 and 1.
        QTest::newRow(k + "a whole year")
            << kind << 0 << QStringLiteral("删除此年全部记录") << year << true
            << QStringList { u"-1|2024年"_s, u"0|1月"_s, u"1|5—己"_s } << 0 << QString();
        // Deleting the last row drops only 己. Selection moves back to its month at 9.
        QTest::newRow(k + "the last item")
            << kind << 10 << QStringLiteral("删除此项") << QString() << true << all.mid(0, 10) << 9 << QString();
    }
}

// For each row, runs the deletion through the menu and checks the question, the table, the
// selection, the area and the tree.
void RecordTreeActionsTest::deletions()
{
    QFETCH(LayoutKind, kind);
    QFETCH(int, item);
    QFETCH(QString, entry);
    QFETCH(QString, question);
    QFETCH(bool, yes);
    QFETCH(QStringList, rows);
    QFETCH(int, selected);
    QFETCH(QString, shownName);
    Workstation ws(kind);
    MainWindow& w = openRecords(ws);
    RecordPage* page = w.recordPage();
    // A folder left open elsewhere stays open.
    page->tree()->expand(page->treeModel()->indexOfItem(8));
    // The answer is queued before the menu action. Rows that ask no question never consume it.
    ws.prompter.answers.push_back(yes);

    chooseFromMenu(ws, item, entry);

    if (question.isEmpty()) {
        QVERIFY(ws.prompter.questions.empty());
    } else {
        QCOMPARE(ws.prompter.questions.size(), std::size_t(1));
        QCOMPARE(ws.prompter.questions[0].title, QStringLiteral("询问"));
        QCOMPARE(ws.prompter.questions[0].text, question);
    }
    // No deletion raises a message. checkStore must find no inconsistency in what remains.
    QVERIFY(ws.prompter.messages.empty());
    QCOMPARE(tableRows(ws.store), rows);
    QVERIFY(hc::records::checkStore(ws.store).empty());
    // A declined deletion changes nothing, so the selection and tree checks do not apply.
    if (!yes)
        return;
    QCOMPARE(page->tree()->currentItem(), selected);
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("记录姓名编辑框"))->text(), shownName);
    // The 2024 year keeps its open folder under its new number.
    const int year2024 = rows.indexOf(QStringLiteral("-1|2024年"));
    QVERIFY(page->tree()->isExpanded(page->treeModel()->indexOfItem(year2024)));
    // The tree is the one a fresh fill builds from the table.
    const QString afterDeletion = shape(*page->treeModel());
    // fillTree rebuilds the model from the table. An equal shape shows that the tree after
    // deletion matches a fresh build.
    page->fillTree();
    QCOMPARE(shape(*page->treeModel()), afterDeletion);
}

QTEST_MAIN(RecordTreeActionsTest)
#include "record_tree_actions_test.moc"
