// The search group and the export bar of the 记录 page in both layouts: the
// controls and captions, the scope spinner, refusals, a walk that shows its
// rows and can be stopped, opening a result, exports of both kinds, the file
// types offered, and a large export that leaves the window running and can
// be stopped.

#include "ui_test_support.h"

#include "ui/export_bar.h"
#include "ui/record_area.h"
#include "ui/record_page.h"
#include "ui/record_tree_model.h"
#include "ui/record_tree_view.h"
#include "ui/search_panel.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

using namespace hc::ui;
using namespace hc::ui::test;
using hc::records::DateTime;

namespace {

// Items: 0 2023年 1 11月 2 3—张三 3 3—李梅 4 12月 5 10—王五 6 2024年 7 1月 8 5—张小红
std::vector<hc::records::Examination> examinations()
{
    auto li = examination("李梅", "女", DateTime { 2023, 11, 3, 10, 5, 0 });
    li.impression = "胆囊结石。";
    auto zhang = examination("张小红", "女", DateTime { 2024, 1, 5, 8, 45, 0 });
    zhang.department = "外科";
    return { examination("张三", "男", DateTime { 2023, 11, 3, 9, 30, 0 }), li,
        examination("王五", "男", DateTime { 2023, 12, 10, 14, 0, 0 }), zhang };
}

QStringList rows(QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        out << item->text(3) + QLatin1Char(' ') + item->text(0) + QLatin1Char(' ') + item->text(1) + QLatin1Char(' ')
                + item->text(2);
    }
    return out;
}

// Rows of an .xls file as "cell|cell|..." lines through python3-xlrd; empty when it is missing.
QStringList xlsRows(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys, xlrd\ns = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                           "for r in range(s.nrows): print('|'.join(s.row_values(r)))\n"),
            file });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool haveXlrd()
{
    return QProcess::execute(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QStringLiteral("import xlrd") })
        == 0;
}

} // namespace

class SearchExportTest : public QObject {
    Q_OBJECT

private slots:
    void controlsAndCaptions_data() { layouts_data(); }
    void controlsAndCaptions();
    void refusals_data() { layouts_data(); }
    void refusals();
    void searchAndOpen_data() { layouts_data(); }
    void searchAndOpen();
    void stopKeepsTheRowsFound_data() { layouts_data(); }
    void stopKeepsTheRowsFound();
    void exportKinds_data() { layouts_data(); }
    void exportKinds();
    void exportFileTypes_data() { layouts_data(); }
    void exportFileTypes();
    void largeExportBesideTheWindow_data();
    void largeExportBesideTheWindow();
    void overlongCellsAreCutAndTold();

private:
    void layouts_data();
    MainWindow& openRecords(Workstation& ws);
};

void SearchExportTest::layouts_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

MainWindow& SearchExportTest::openRecords(Workstation& ws)
{
    ws.makeDatabase(examinations());
    MainWindow& w = ws.open();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    if (!w.isLoggedIn())
        qWarning("login failed");
    ws.find<QTabWidget>(QStringLiteral("主高级选择夹"))->setCurrentIndex(2);
    return w;
}

void SearchExportTest::controlsAndCaptions()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    openRecords(ws);

    const std::pair<const char16_t*, const char16_t*> captions[] = {
        { u"搜姓名标签", u"患者姓名" }, { u"开单人标签", u"送检医师" }, { u"报告人标签", u"检查医师" },
        { u"关键字标签", u"关键字" }, { u"排除标签", u"不含" }, { u"至标签", u"至" },
    };
    for (const auto& [stem, caption] : captions) {
        QLabel* label = ws.find<QLabel>(QString::fromUtf16(stem));
        QVERIFY(label);
        QCOMPARE(label->text(), QString::fromUtf16(caption));
        QVERIFY(label->isVisible());
    }
    QCOMPARE(ws.find<QPushButton>(QStringLiteral("搜索按钮"))->text(), QStringLiteral("搜索"));
    QCOMPARE(ws.find<QPushButton>(QStringLiteral("清空搜索按钮"))->text(), QStringLiteral("清空"));
    QPushButton* exportButton = ws.find<QPushButton>(QStringLiteral("导出按钮"));
    QCOMPARE(exportButton->text(), QStringLiteral("导出全员"));
    QVERIFY(ws.find<QFrame>(QStringLiteral("导出外形框")));
    QVERIFY(ws.find<QDateEdit>(QStringLiteral("甲日期框")));
    QVERIFY(ws.find<QDateEdit>(QStringLiteral("乙日期框")));
    QComboBox* departments = ws.find<QComboBox>(QStringLiteral("导出科组合框"));
    QCOMPARE(departments->itemText(0), QStringLiteral("所有科"));

    QTreeWidget* list = ws.find<QTreeWidget>(QStringLiteral("搜索结果超级列表框"));
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("姓名"));
    QCOMPARE(list->headerItem()->text(1), QStringLiteral("性别"));
    QCOMPARE(list->headerItem()->text(2), QStringLiteral("路径"));
    QCOMPARE(list->headerItem()->text(3), QStringLiteral("计数"));
    const bool small = kind == LayoutKind::Small;
    QCOMPARE(list->columnWidth(0), 85);
    QCOMPARE(list->columnWidth(1), small ? 36 : 39);
    QCOMPARE(list->columnWidth(2), 150);
    QCOMPARE(list->columnWidth(3), small ? 60 : 56);

    // The spinner cycles the scope caption both ways.
    auto* spinner = ws.find<QAbstractSpinBox>(QStringLiteral("关键字调节器"));
    QLabel* scope = ws.find<QLabel>(QStringLiteral("关键字标签"));
    const QStringList up { QStringLiteral("描述"), QStringLiteral("诊断"), QStringLiteral("关键字") };
    for (const QString& caption : up) {
        spinner->stepUp();
        QCOMPARE(scope->text(), caption);
    }
    spinner->stepDown();
    QCOMPARE(scope->text(), QStringLiteral("诊断"));
    spinner->stepDown();
    QCOMPARE(scope->text(), QStringLiteral("描述"));

    // A press on the switch changes the export kind, and back.
    QLabel* kindSwitch = ws.find<QLabel>(QStringLiteral("导出调节标签"));
    QTest::mouseClick(kindSwitch, Qt::LeftButton);
    QCOMPARE(exportButton->text(), QStringLiteral("导出此人"));
    QTest::mouseClick(kindSwitch, Qt::RightButton);
    QCOMPARE(exportButton->text(), QStringLiteral("导出此人"));
    QTest::mouseClick(kindSwitch, Qt::LeftButton);
    QCOMPARE(exportButton->text(), QStringLiteral("导出全员"));

    // A double click empties each input box.
    for (const char16_t* stem : { u"搜姓名编辑框", u"开单人编辑框", u"报告人编辑框", u"关键字编辑框", u"排除字编辑框" }) {
        QLineEdit* box = ws.find<QLineEdit>(QString::fromUtf16(stem));
        QVERIFY(box);
        box->setText(QStringLiteral("张三"));
        QTest::mouseDClick(box, Qt::LeftButton);
        QCOMPARE(box->text(), QString());
    }
}

void SearchExportTest::refusals()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    openRecords(ws);
    QPushButton* search = ws.find<QPushButton>(QStringLiteral("搜索按钮"));
    QTreeWidget* list = ws.find<QTreeWidget>(QStringLiteral("搜索结果超级列表框"));

    ws.find<QLineEdit>(QStringLiteral("搜姓名编辑框"))->setText(QStringLiteral("  "));
    QTest::mouseClick(search, Qt::LeftButton);
    QCOMPARE(ws.prompter.messages.size(), std::size_t { 1 });
    QCOMPARE(ws.prompter.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(ws.prompter.messages[0].text, QStringLiteral("您还没有输入要搜索的内容呢~"));

    QLineEdit* exclusion = ws.find<QLineEdit>(QStringLiteral("排除字编辑框"));
    ws.find<QLineEdit>(QStringLiteral("关键字编辑框"))->setText(QStringLiteral("胆囊结石"));
    exclusion->setText(QStringLiteral("结石"));
    QTest::mouseClick(search, Qt::LeftButton);
    QCOMPARE(ws.prompter.messages.size(), std::size_t { 2 });
    QCOMPARE(ws.prompter.messages[1].title, QStringLiteral("错误"));
    QCOMPARE(ws.prompter.messages[1].text, QStringLiteral("排除字与搜索内容有重叠！"));
    QCOMPARE(ws.prompter.messages[1].icon, Prompter::Icon::Warning);
    QCOMPARE(exclusion->text(), QString());
    QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(search->text(), QStringLiteral("搜索"));
}

void SearchExportTest::searchAndOpen()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = openRecords(ws);
    QPushButton* search = ws.find<QPushButton>(QStringLiteral("搜索按钮"));
    QPushButton* clear = ws.find<QPushButton>(QStringLiteral("清空搜索按钮"));
    QTreeWidget* list = ws.find<QTreeWidget>(QStringLiteral("搜索结果超级列表框"));

    ws.find<QLineEdit>(QStringLiteral("搜姓名编辑框"))->setText(QStringLiteral("张"));
    QTest::mouseClick(search, Qt::LeftButton);
    QTRY_COMPARE(search->text(), QStringLiteral("搜索"));
    QCOMPARE(clear->text(), QStringLiteral("清空"));
    QCOMPARE(rows(list),
        QStringList({ QStringLiteral("1 张小红 女 2024年\\1月\\5—张小红"), QStringLiteral("2 张三 男 2023年\\11月\\3—张三") }));

    // Opening the second row selects, expands and shows 张三 (item 2).
    const QTreeWidgetItem* second = list->topLevelItem(1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(second).center());
    QCOMPARE(w.recordPage()->tree()->currentItem(), 2);
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("记录姓名编辑框"))->text(), QStringLiteral("张三"));
    QVERIFY(w.recordPage()->tree()->isExpanded(w.recordPage()->tree()->recordModel()->indexOfItem(1)));

    // Exclusion only: the year and month rows come too, with their 项目名称 and no sex.
    ws.find<QLineEdit>(QStringLiteral("搜姓名编辑框"))->clear();
    ws.find<QLineEdit>(QStringLiteral("排除字编辑框"))->setText(QStringLiteral("结石"));
    auto* spinner = ws.find<QAbstractSpinBox>(QStringLiteral("关键字调节器"));
    spinner->stepDown(); // 诊断
    QTest::mouseClick(search, Qt::LeftButton);
    QTRY_COMPARE(search->text(), QStringLiteral("搜索"));
    QCOMPARE(list->topLevelItemCount(), 8);
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("1月"));
    QCOMPARE(list->topLevelItem(1)->text(1), QString());

    // "清空" empties the list.
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(list->topLevelItemCount(), 0);
}

void SearchExportTest::stopKeepsTheRowsFound()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = openRecords(ws);
    QPushButton* search = ws.find<QPushButton>(QStringLiteral("搜索按钮"));
    QPushButton* clear = ws.find<QPushButton>(QStringLiteral("清空搜索按钮"));
    QTreeWidget* list = ws.find<QTreeWidget>(QStringLiteral("搜索结果超级列表框"));

    // One record per turn: the walk is visibly under way between events.
    w.searchPanel()->setPace(1, 0);
    ws.find<QLineEdit>(QStringLiteral("排除字编辑框"))->setText(QStringLiteral("不在其中"));
    ws.find<QLabel>(QStringLiteral("关键字标签"))->setText(QStringLiteral("描述"));
    QTest::mouseClick(search, Qt::LeftButton);
    QCOMPARE(search->text(), QStringLiteral("正搜索中…"));
    QCOMPARE(clear->text(), QStringLiteral("停止搜索"));
    // Each turn of the event loop tests one more record (the newest first).
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const int shown = list->topLevelItemCount();
    QVERIFY2(shown >= 2 && shown < 9, qPrintable(QString::number(shown)));
    QTest::mouseClick(search, Qt::LeftButton); // a second press does nothing
    QCOMPARE(list->topLevelItemCount(), shown);
    QTest::mouseClick(clear, Qt::LeftButton);
    QTRY_COMPARE(search->text(), QStringLiteral("搜索"));
    QCOMPARE(clear->text(), QStringLiteral("清空"));
    const int kept = list->topLevelItemCount();
    QVERIFY2(kept >= shown && kept < 9, qPrintable(QString::number(kept)));
    for (int i = 0; i < kept; ++i)
        QCOMPARE(list->topLevelItem(i)->text(3), QString::number(i + 1));
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("张小红"));
    QTest::qWait(20);
    QCOMPARE(list->topLevelItemCount(), kept);
}

void SearchExportTest::exportKinds()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = openRecords(ws);
    QPushButton* exportButton = ws.find<QPushButton>(QStringLiteral("导出按钮"));
    ws.find<QDateEdit>(QStringLiteral("甲日期框"))->setDate(QDate(2024, 1, 31));
    ws.find<QDateEdit>(QStringLiteral("乙日期框"))->setDate(QDate(2023, 11, 3));

    // 导出全员 over the range written backwards.
    const QString all = ws.path(QStringLiteral("全员"));
    ws.prompter.fileNames.push_back(all);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QTRY_VERIFY(!w.exportBar()->isExporting());
    QCOMPARE(ws.prompter.fileRequests.size(), std::size_t { 1 });
    QCOMPARE(ws.prompter.fileRequests[0].title, QStringLiteral("导出EXCEL"));
    QVERIFY(ws.prompter.fileRequests[0].filter.contains(QStringLiteral("*.xls")));
    QVERIFY(ws.prompter.fileRequests[0].filter.contains(QStringLiteral("*.xlsx")));
    QVERIFY(ws.prompter.messages.empty());
    QVERIFY2(QFile::exists(all + QStringLiteral(".xls")), "a name without extension gets .xls");
    const bool xlrd = haveXlrd();
    if (xlrd)
        QCOMPARE(xlsRows(all + QStringLiteral(".xls")).size(), 5);

    // 导出此人 with nobody shown does nothing, not even the dialog.
    QTest::mouseClick(ws.find<QLabel>(QStringLiteral("导出调节标签")), Qt::LeftButton);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(ws.prompter.fileRequests.size(), std::size_t { 1 });

    // With 张三 shown, only his examinations go out.
    w.recordPage()->showExaminationAt(2);
    const QString one = ws.path(QStringLiteral("此人.xls"));
    ws.prompter.fileNames.push_back(one);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QTRY_VERIFY(!w.exportBar()->isExporting());
    QVERIFY(QFile::exists(one));
    if (xlrd) {
        const QStringList lines = xlsRows(one);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].startsWith(QStringLiteral("2023年11月3日9时30分|张三|男|42岁|清河路8号|")), qPrintable(lines[1]));
    }

    // A department with nobody in the range: the message, and no file.
    QTest::mouseClick(ws.find<QLabel>(QStringLiteral("导出调节标签")), Qt::LeftButton);
    ws.find<QComboBox>(QStringLiteral("导出科组合框"))->setEditText(QStringLiteral("儿科"));
    const QString none = ws.path(QStringLiteral("无.xlsx"));
    ws.prompter.fileNames.push_back(none);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(ws.prompter.messages.size(), std::size_t { 1 });
    QCOMPARE(ws.prompter.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(ws.prompter.messages[0].text, QStringLiteral("数据库中没有找到符合条件的记录，不能导出。"));
    QVERIFY(!QFile::exists(none));

    // A folder that cannot take the file is reported.
    ws.find<QComboBox>(QStringLiteral("导出科组合框"))->setEditText(QStringLiteral("外 科"));
    ws.prompter.fileNames.push_back(ws.path(QStringLiteral("没有/外科.xls")));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QTRY_COMPARE(ws.prompter.messages.size(), std::size_t { 2 });
    QVERIFY(ws.prompter.messages[1].text.startsWith(QStringLiteral("无法写入")));
}

void SearchExportTest::exportFileTypes()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = openRecords(ws);
    ws.find<QDateEdit>(QStringLiteral("甲日期框"))->setDate(QDate(2023, 1, 1));
    ws.find<QDateEdit>(QStringLiteral("乙日期框"))->setDate(QDate(2024, 12, 31));
    QPushButton* exportButton = ws.find<QPushButton>(QStringLiteral("导出按钮"));

    // A name typed without an extension gets the one of the type chosen; a typed one is kept.
    const struct {
        int type;
        QString typed;
        QString written;
    } cases[] = {
        { 1, QStringLiteral("新表"), QStringLiteral("新表.xlsx") },
        { 0, QStringLiteral("旧表"), QStringLiteral("旧表.xls") },
        { 1, QStringLiteral("指定.xls"), QStringLiteral("指定.xls") },
        { 0, QStringLiteral("年报.2024"), QStringLiteral("年报.2024.xls") },
    };
    for (const auto& c : cases) {
        ws.prompter.chosenTypes.push_back(c.type);
        ws.prompter.fileNames.push_back(ws.path(c.typed));
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QTRY_VERIFY(!w.exportBar()->isExporting());
        QVERIFY2(QFile::exists(ws.path(c.written)), qPrintable(c.written));
        QFile file(ws.path(c.written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // .xlsx is a zip archive, .xls a compound file.
        QCOMPARE(file.read(2),
            c.written.endsWith(QStringLiteral(".xlsx")) ? QByteArray("PK") : QByteArray("\xD0\xCF"));
    }
    // The types are offered with their extensions.
    QCOMPARE(ws.prompter.fileRequests.back().filter, QStringLiteral("EXCEL (*.xls);;EXCEL 2007 (*.xlsx)"));
    QVERIFY(ws.prompter.messages.empty());
}

void SearchExportTest::largeExportBesideTheWindow_data()
{
    QTest::addColumn<int>("stopAt"); // the progress at which 取消 is pressed; -1: never
    QTest::newRow("stopped while reading") << 1;
    QTest::newRow("stopped while writing") << 500;
    QTest::newRow("to the end") << -1;
}

void SearchExportTest::largeExportBesideTheWindow()
{
    QFETCH(int, stopAt);
    Workstation ws(LayoutKind::Small);
    std::vector<hc::records::Examination> many;
    auto e = examination("张三", "男", DateTime { 2024, 1, 1, 8, 0, 0 });
    e.jpeg.clear();
    for (int k = 0; k < 200; ++k)
        e.impression += "1、肝脏弥漫性病变。\r\n2、胆囊结石。\r\n";
    for (int i = 0; i < 6000; ++i) {
        e.time = DateTime { 2024, 1 + i % 12, 1 + i % 28, 8, i % 60, 0 };
        many.push_back(e);
    }
    ws.makeDatabase(many);
    MainWindow& w = ws.open();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    ws.find<QTabWidget>(QStringLiteral("主高级选择夹"))->setCurrentIndex(2);
    ws.find<QDateEdit>(QStringLiteral("甲日期框"))->setDate(QDate(2024, 1, 1));
    ws.find<QDateEdit>(QStringLiteral("乙日期框"))->setDate(QDate(2024, 12, 31));

    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(1);
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start();

    const QString file = ws.path(QStringLiteral("全年.xlsx"));
    ws.prompter.fileNames.push_back(file);
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("导出按钮")), Qt::LeftButton);
    ExportBar* bar = w.exportBar();
    QVERIFY2(bar->isExporting(), "the click returns while the export goes on");
    QPointer<QDialog> box = w.findChild<QDialog*>(QStringLiteral("小导出进度框"));
    QVERIFY(box && box->isVisible());
    auto* progress = box->findChild<QProgressBar*>(QStringLiteral("小导出进度框进度条"));
    QVERIFY(progress);
    if (stopAt >= 0) {
        QTRY_VERIFY(progress->value() >= stopAt);
        if (stopAt < 500)
            QVERIFY2(progress->value() < 500, "still reading the table");
        QTest::mouseClick(
            box->findChild<QPushButton*>(QStringLiteral("小导出进度框取消按钮")), Qt::LeftButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!bar->isExporting(), 60000);
    if (stopAt < 0)
        QVERIFY2(ticks > 10, "the window's timers run during the export");
    QTRY_VERIFY2(!box, "the progress box goes with the export");
    QVERIFY(ws.prompter.messages.empty());
    const QStringList left = QDir(ws.dir.path()).entryList(QDir::Files | QDir::Hidden);
    if (stopAt >= 0) {
        QVERIFY2(!left.contains(QStringLiteral("全年.xlsx")), "a stopped export leaves no file");
        for (const QString& name : left)
            QVERIFY2(!name.contains(QStringLiteral("全年")), qPrintable(name));
    } else {
        QVERIFY(left.contains(QStringLiteral("全年.xlsx")));
    }
}

void SearchExportTest::overlongCellsAreCutAndTold()
{
    Workstation ws(LayoutKind::Large);
    auto e = examination("张三", "男", DateTime { 2024, 5, 6, 9, 0, 0 });
    e.impression = QStringLiteral("诊").repeated(40000).toStdString();
    auto other = examination("李四", "女", DateTime { 2024, 5, 6, 10, 0, 0 });
    ws.makeDatabase({ e, other });
    MainWindow& w = ws.open();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    ws.find<QTabWidget>(QStringLiteral("主高级选择夹"))->setCurrentIndex(2);
    ws.find<QDateEdit>(QStringLiteral("甲日期框"))->setDate(QDate(2024, 5, 6));
    ws.find<QDateEdit>(QStringLiteral("乙日期框"))->setDate(QDate(2024, 5, 6));
    for (const int type : { 0, 1 }) {
        ws.prompter.messages.clear();
        ws.prompter.chosenTypes.push_back(type);
        ws.prompter.fileNames.push_back(ws.path(QStringLiteral("长诊断")));
        QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("导出按钮")), Qt::LeftButton);
        QTRY_VERIFY(!w.exportBar()->isExporting());
        QVERIFY(
            QFile::exists(ws.path(type == 0 ? QStringLiteral("长诊断.xls") : QStringLiteral("长诊断.xlsx"))));
        QCOMPARE(ws.prompter.messages.size(), std::size_t { 1 });
        QCOMPARE(ws.prompter.messages[0].title, QStringLiteral("提示"));
        QCOMPARE(ws.prompter.messages[0].text, QStringLiteral("1个单元格超长，已截断"));
    }
}

QTEST_MAIN(SearchExportTest)
#include "search_export_test.moc"
