// The record tree over "超声库": the fill from the table (orphans at the root), the
// expand and collapse writes, the selection by click, keys and program, and the
// right-button menu with the items of each kind and its place.

#include "ui_test_support.h"

#include "records/save_examination.h"
#include "ui/record_area.h"
#include "ui/record_page.h"
#include "ui/record_tree_model.h"
#include "ui/record_tree_view.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

using namespace hc::ui;
using namespace hc::ui::test;
using hc::records::DateTime;
using hc::records::Field;
using namespace Qt::StringLiterals;

namespace {

// Items, in table order:
//  0 2023年   1 11月   2 3—张三   3 3—李梅   4 12月   5 10—王五   6 2024年   7 1月   8 5—赵六
std::vector<hc::records::Examination> fourExaminations()
{
    return { examination("张三", "男", DateTime { 2023, 11, 3, 9, 30, 0 }),
             examination("李梅", "女", DateTime { 2023, 11, 3, 10, 5, 0 }),
             examination("王五", "男", DateTime { 2023, 12, 10, 14, 0, 0 }),
             examination("赵六", "", DateTime { 2024, 1, 5, 8, 45, 0 }) };
}

enum Item { Year2023, Nov, Zhang, Li, Dec, Wang, Year2024, Jan, Zhao };

hc::records::TreeRow row(int index, int parent, const char* name)
{
    const int image = parent == -1 || std::string_view(name).find("月") != std::string_view::npos ? 4 : 0;
    return { index, parent, image, image + 1, name };
}

} // namespace

class RecordTreeTest : public QObject {
    Q_OBJECT

private slots:
    void fillShapes_data();
    void fillShapes();
    void fillFromTable_data() { layouts_data(); }
    void fillFromTable();
    void expandAndCollapseWrite_data();
    void expandAndCollapseWrite();
    void asteriskExpandsASubtreeAsOneBatch_data() { layouts_data(); }
    void asteriskExpandsASubtreeAsOneBatch();
    void collapseAncestorOfSelection_data() { layouts_data(); }
    void collapseAncestorOfSelection();
    void clickVersusKeys_data() { layouts_data(); }
    void clickVersusKeys();
    void menuPerKind_data();
    void menuPerKind();
    void pressBesideItems_data() { layouts_data(); }
    void pressBesideItems();
    void savedItemsAppended_data() { layouts_data(); }
    void savedItemsAppended();

private:
    void layouts_data();
    // Logs in to a table with the four examinations and shows the 记录 page.
    MainWindow& openRecords(Workstation& ws);
    QPoint onItem(Workstation& ws, int item);
};

void RecordTreeTest::layouts_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

MainWindow& RecordTreeTest::openRecords(Workstation& ws)
{
    ws.makeDatabase(fourExaminations());
    MainWindow& w = ws.open();
    // Where the whole tree is on the (small) test screen, so that no menu is pushed aside.
    w.move(0, 0);
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    if (!w.isLoggedIn())
        qWarning("login failed");
    ws.find<QTabWidget>(QStringLiteral("主高级选择夹"))->setCurrentIndex(2);
    return w;
}

// A point on the item's icon, in viewport coordinates; the item's parents are expanded first.
QPoint RecordTreeTest::onItem(Workstation& ws, int item)
{
    RecordTreeView* tree = ws.window->recordPage()->tree();
    const QModelIndex index = tree->recordModel()->indexOfItem(item);
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        if (!tree->isExpanded(p))
            tree->expand(p);
    tree->scrollTo(index);
    const QRect r = tree->visualRect(index);
    return QPoint(r.left() + 8, r.center().y());
}

void RecordTreeTest::fillShapes_data()
{
    QTest::addColumn<std::vector<hc::records::TreeRow>>("rows");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty table") << std::vector<hc::records::TreeRow> {} << QString();
    QTest::newRow("pre-order")
        << std::vector { row(0, -1, "2023年"), row(1, 0, "11月"), row(2, 1, "3—甲"), row(3, 0, "12月"),
                         row(4, 3, "1—乙"), row(5, -1, "2024年"), row(6, 5, "1月") }
        << QStringLiteral("2023年[11月[3—甲] 12月[1—乙]] 2024年[1月]");
    QTest::newRow("parent not on the path goes to the root")
        << std::vector { row(0, -1, "2023年"), row(1, 0, "11月"), row(2, 1, "3—甲"), row(3, 7, "4—孤"),
                         row(4, 1, "5—乙") }
        << QStringLiteral("2023年[11月[3—甲 5—乙]] 4—孤");
    QTest::newRow("a sibling branch drops the deeper path")
        << std::vector { row(0, -1, "2023年"), row(1, 0, "11月"), row(2, 1, "3—甲"), row(3, 0, "12月"),
                         row(4, 1, "9—丙") }
        << QStringLiteral("2023年[11月[3—甲] 12月] 9—丙");
    QTest::newRow("children of an orphan stay with it")
        << std::vector { row(0, 5, "1月"), row(1, 0, "2—丁") } << QStringLiteral("1月[2—丁]");
}

void RecordTreeTest::fillShapes()
{
    QFETCH(std::vector<hc::records::TreeRow>, rows);
    QFETCH(QString, expected);
    RecordTreeModel model;
    const int count = static_cast<int>(rows.size());
    model.fill(rows);
    QCOMPARE(shape(model), expected);
    // Item n is row n of the table, whatever its place in the tree.
    QCOMPARE(model.itemCount(), count);
    for (int item = 0; item < count; ++item) {
        const QModelIndex index = model.indexOfItem(item);
        QCOMPARE(model.itemOf(index), item);
        QCOMPARE(index.data().toString(), QString::fromStdString(rows[std::size_t(item)].itemName));
    }
}

void RecordTreeTest::fillFromTable()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = openRecords(ws);
    RecordTreeModel* model = w.recordPage()->treeModel();
    QCOMPARE(shape(*model),
             QStringLiteral("2023年[11月[3—张三 3—李梅] 12月[10—王五]] 2024年[1月[5—赵六]]"));
    const std::vector<int> images { 4, 4, 0, 2, 4, 0, 4, 4, 2 };
    for (int item = 0; item < model->itemCount(); ++item) {
        QCOMPARE(model->row(item).imageIndex, images[std::size_t(item)]);
        QCOMPARE(model->row(item).selectedImageIndex, images[std::size_t(item)] + 1);
    }
    // Everything starts collapsed and nothing is selected or shown.
    RecordTreeView* tree = w.recordPage()->tree();
    QVERIFY(!tree->isExpanded(model->indexOfItem(Year2023)));
    QVERIFY(!tree->isExpanded(model->indexOfItem(Year2024)));
    QCOMPARE(tree->currentItem(), -1);
    QCOMPARE(w.recordPage()->recordArea()->shownRecord().recordNumber, 0);
}

void RecordTreeTest::expandAndCollapseWrite_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<int>("storedImage");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        const QByteArray tag = kind == LayoutKind::Small ? "small" : "large";
        QTest::newRow(tag + " closed folder") << kind << 4;
        QTest::newRow(tag + " left open in an earlier run") << kind << 6;
    }
}

void RecordTreeTest::expandAndCollapseWrite()
{
    QFETCH(LayoutKind, kind);
    QFETCH(int, storedImage);
    Workstation ws(kind);
    const QString file = ws.makeDatabase(fourExaminations());
    {
        hc::records::ExamStore table;
        table.open(fsPath(file));
        table.writeField(Year2023, Field::ImageIndex, storedImage);
        table.writeField(Year2023, Field::SelectedImageIndex, storedImage + 1);
        table.writeField(Year2023, Field::Expanded, storedImage == 6);
    }
    MainWindow& w = ws.open();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    ws.find<QTabWidget>(QStringLiteral("主高级选择夹"))->setCurrentIndex(2);
    RecordTreeView* tree = w.recordPage()->tree();
    RecordTreeModel* model = w.recordPage()->treeModel();

    // The fill applies neither the stored expansion nor writes anything.
    QVERIFY(!tree->isExpanded(model->indexOfItem(Year2023)));
    QCOMPARE(model->row(Year2023).imageIndex, storedImage);
    QCOMPARE(std::get<bool>(ws.store.readField(Year2023, Field::Expanded)), storedImage == 6);

    tree->expand(model->indexOfItem(Year2023));
    QCOMPARE(std::get<bool>(ws.store.readField(Year2023, Field::Expanded)), true);
    QCOMPARE(std::get<std::int32_t>(ws.store.readField(Year2023, Field::ImageIndex)), 6);
    QCOMPARE(std::get<std::int32_t>(ws.store.readField(Year2023, Field::SelectedImageIndex)), 7);
    QCOMPARE(model->row(Year2023).imageIndex, 6);
    QCOMPARE(model->row(Year2023).selectedImageIndex, 7);

    tree->collapse(model->indexOfItem(Year2023));
    QCOMPARE(std::get<bool>(ws.store.readField(Year2023, Field::Expanded)), false);
    QCOMPARE(std::get<std::int32_t>(ws.store.readField(Year2023, Field::ImageIndex)), 4);
    QCOMPARE(std::get<std::int32_t>(ws.store.readField(Year2023, Field::SelectedImageIndex)), 5);
    QCOMPARE(model->row(Year2023).imageIndex, 4);

    // A click on the expand mark of a month writes its record only.
    tree->expand(model->indexOfItem(Year2023));
    tree->expand(model->indexOfItem(Dec));
    QCOMPARE(std::get<bool>(ws.store.readField(Dec, Field::Expanded)), true);
    QCOMPARE(std::get<bool>(ws.store.readField(Nov, Field::Expanded)), false);
    QCOMPARE(std::get<std::int32_t>(ws.store.readField(Nov, Field::ImageIndex)), 4);
}

void RecordTreeTest::asteriskExpandsASubtreeAsOneBatch()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = openRecords(ws);
    RecordTreeView* tree = w.recordPage()->tree();
    RecordTreeModel* model = w.recordPage()->treeModel();
    tree->setFocus();
    tree->selectItem(Year2023);
    QTest::keyClick(tree, Qt::Key_Asterisk);

    // The year and both its months are open, on screen and in the table; the
    // examinations (no children) are not touched; the next year stays closed.
    for (int item : { Year2023, Nov, Dec }) {
        QVERIFY2(tree->isExpanded(model->indexOfItem(item)), qPrintable(QString::number(item)));
        QCOMPARE(std::get<bool>(ws.store.readField(item, Field::Expanded)), true);
        QCOMPARE(std::get<std::int32_t>(ws.store.readField(item, Field::ImageIndex)), 6);
        QCOMPARE(model->row(item).imageIndex, 6);
    }
    for (int item : { Zhang, Li, Wang, Year2024, Jan })
        QCOMPARE(std::get<bool>(ws.store.readField(item, Field::Expanded)), false);
    QCOMPARE(model->row(Year2024).imageIndex, 4);

    // Collapsing the year closes its own folder; the months keep the state they have.
    tree->collapse(model->indexOfItem(Year2023));
    QCOMPARE(std::get<std::int32_t>(ws.store.readField(Year2023, Field::ImageIndex)), 4);
    QCOMPARE(model->row(Year2023).imageIndex, 4);
    QCOMPARE(model->row(Nov).imageIndex, 6);
    QVERIFY(tree->isExpanded(model->indexOfItem(Nov)));
}

void RecordTreeTest::collapseAncestorOfSelection()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = openRecords(ws);
    RecordTreeView* tree = w.recordPage()->tree();
    RecordTreeModel* model = w.recordPage()->treeModel();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onItem(ws, Wang));
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("记录姓名编辑框"))->text(), QStringLiteral("王五"));

    // Collapsing another month leaves the area alone.
    tree->expand(model->indexOfItem(Nov));
    tree->collapse(model->indexOfItem(Nov));
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("记录姓名编辑框"))->text(), QStringLiteral("王五"));
    QCOMPARE(tree->currentItem(), int(Wang));

    // Collapsing the month that holds the selection shows the month: an empty area.
    tree->collapse(model->indexOfItem(Dec));
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("记录姓名编辑框"))->text(), QString());
    QCOMPARE(tree->currentItem(), int(Dec));
    // The shown record stays the examination, for a reprint.
    QCOMPARE(w.recordPage()->recordArea()->shownRecord().recordNumber, Wang + 1);
}

void RecordTreeTest::clickVersusKeys()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = openRecords(ws);
    RecordTreeView* tree = w.recordPage()->tree();
    auto* name = ws.find<QLineEdit>(QStringLiteral("记录姓名编辑框"));

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onItem(ws, Zhang));
    QCOMPARE(tree->currentItem(), int(Zhang));
    QCOMPARE(name->text(), QStringLiteral("张三"));

    // The arrow keys move the selection without showing anything.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->currentItem(), int(Li));
    QCOMPARE(name->text(), QStringLiteral("张三"));

    // Neither does a selection by the program.
    tree->selectItem(Wang);
    QCOMPARE(name->text(), QStringLiteral("张三"));

    // Clicking shows, also a female patient and then a month (which empties the area).
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onItem(ws, Li));
    QCOMPARE(name->text(), QStringLiteral("李梅"));
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("记录性别编辑框"))->text(), QStringLiteral("女"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onItem(ws, Nov));
    QCOMPARE(name->text(), QString());
    QCOMPARE(w.recordPage()->recordArea()->shownRecord().recordNumber, Li + 1);
}

void RecordTreeTest::menuPerKind_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QString>("shownName");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        const QByteArray tag = kind == LayoutKind::Small ? "small" : "large";
        QTest::newRow(tag + " examination")
            << kind << int(Wang) << QStringList { u"统计此日人数"_s, u"删除此项"_s }
            << QStringLiteral("王五");
        QTest::newRow(tag + " month")
            << kind << int(Jan) << QStringList { u"统计此月人数"_s, u"删除此月全部记录"_s } << QString();
        QTest::newRow(tag + " year") << kind << int(Year2024)
                                     << QStringList { u"统计此年人数"_s, u"删除此年全部记录"_s } << QString();
    }
}

void RecordTreeTest::menuPerKind()
{
    QFETCH(LayoutKind, kind);
    QFETCH(int, item);
    QFETCH(QStringList, visible);
    QFETCH(QString, shownName);
    Workstation ws(kind);
    MainWindow& w = openRecords(ws);
    RecordTreeView* tree = w.recordPage()->tree();
    auto* name = ws.find<QLineEdit>(QStringLiteral("记录姓名编辑框"));
    // Something else is shown first, so that the right press visibly shows its own item.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onItem(ws, Zhao));
    QCOMPARE(name->text(), QStringLiteral("赵六"));

    const QPoint at = onItem(ws, item);
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, at);
    QMenu* menu = w.recordPage()->treeMenu();
    QCOMPARE(menu->objectName(), QStringLiteral("树形框右键"));
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, at);

    QCOMPARE(tree->currentItem(), item);
    QCOMPARE(name->text(), shownName);
    QStringList shown;
    bool separatorShown = false;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            separatorShown = action->isVisible();
        else if (action->isVisible())
            shown << action->text();
    }
    QCOMPARE(shown, visible);
    QVERIFY(separatorShown);

    // At the mouse's x, just under the row, rows taken as 30 pixels high.
    const QPoint global = tree->viewport()->mapToGlobal(at);
    const int top = tree->mapToGlobal(QPoint(0, 0)).y();
    QCOMPARE(menu->pos().x(), global.x());
    QCOMPARE(menu->pos().y(), top + (global.y() - top) / 30 * 30 + 22);
    menu->hide();
}

void RecordTreeTest::pressBesideItems()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = openRecords(ws);
    RecordTreeView* tree = w.recordPage()->tree();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onItem(ws, Zhang));

    // Right of a label and below the last item: no selection change, no menu.
    const QRect r = tree->visualRect(tree->recordModel()->indexOfItem(Year2024));
    for (QPoint beside : { QPoint(tree->viewport()->width() - 4, r.center().y()),
                           QPoint(20, tree->viewport()->height() - 4) }) {
        QTest::mousePress(tree->viewport(), Qt::RightButton, {}, beside);
        QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, beside);
        QVERIFY(!w.recordPage()->treeMenu()->isVisible());
        QCOMPARE(tree->currentItem(), int(Zhang));
    }
}

void RecordTreeTest::savedItemsAppended()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = openRecords(ws);
    RecordPage* page = w.recordPage();
    // Same month as the latest: one item; a new month; an earlier year after the latest.
    for (const DateTime& time : { DateTime { 2024, 1, 20, 9, 0, 0 }, DateTime { 2024, 2, 1, 9, 0, 0 },
                                  DateTime { 2023, 12, 31, 9, 0, 0 } }) {
        const auto saved = hc::records::saveExamination(ws.store, examination("新人", "男", time));
        QVERIFY(saved);
        page->addSavedItems(*saved);
        QCOMPARE(page->tree()->currentItem(), saved->examIndex);
    }
    QCOMPARE(shape(*page->treeModel()),
             QStringLiteral("2023年[11月[3—张三 3—李梅] 12月[10—王五]] 2024年[1月[5—赵六 20—新人] 2月[1—新人]] "
                            "2023年[12月[31—新人]]"));
    // The grown tree is the image of the table: a refill gives the same items.
    const QString grown = shape(*page->treeModel());
    page->fillTree();
    QCOMPARE(shape(*page->treeModel()), grown);
}

QTEST_MAIN(RecordTreeTest)
#include "record_tree_test.moc"
