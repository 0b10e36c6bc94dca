// The workload statistics of the 记录 page: the "统计" button beside the export bar
// opens a window whose tables hold the engine's counts for the chosen days, with a
// chart per grouping, and whose table in front goes to a workbook.

#include "ui_test_support.h"

#include "records/exam_statistics.h"
#include "ui/statistics_button.h"
#include "ui/statistics_window.h"

#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QFile>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace hc::ui;
using namespace hc::ui::test;
using hc::records::DateTime;
using hc::records::Grouping;

namespace {

// A failed login only warns: the window is still returned, so the checks after it report the
// failure.
MainWindow& logIn(Workstation& ws, const std::vector<hc::records::Examination>& seed)
{
    ws.makeDatabase(seed);
    MainWindow& w = ws.open();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    if (!w.isLoggedIn())
        qWarning("login failed");
    return w;
}

// Five examinations from 2024-02-28 to 2024-04-02. One has no examining doctor, and some
// impressions hold numbered items on several lines, as in "1、肝囊肿\r\n2、脂肪肝".
std::vector<hc::records::Examination> seed()
{
    std::vector<hc::records::Examination> exams;
    const struct {
        const char* name;
        const char* sex;
        DateTime when;
        const char* doctor;
        const char* impression;
    } rows[] = {
        { "甲", "男", { 2024, 2, 28, 9, 0, 0 }, "李医生", "1、肝囊肿\r\n2、脂肪肝" },
        { "乙", "女", { 2024, 3, 1, 9, 0, 0 }, "李医生", "1.肝囊肿" },
        { "丙", "女", { 2024, 3, 1, 10, 0, 0 }, "", "未见异常" },
        { "丁", "男", { 2024, 3, 15, 9, 0, 0 }, "赵医生", "脂肪肝" },
        { "戊", "女", { 2024, 4, 2, 9, 0, 0 }, "李医生", "肝囊肿" },
    };
    for (const auto& r : rows) {
        hc::records::Examination e = examination(r.name, r.sex, r.when);
        e.examiningDoctor = r.doctor;
        e.impression = r.impression;
        exams.push_back(e);
    }
    return exams;
}

// The table as (raw key, count) pairs.
std::vector<hc::records::KeyCount> rowsOf(const QTableWidget* table)
{
    // The key comes from column 0's UserRole data, so it is the raw key (empty for a missing
    // doctor) and not the text shown. The count is column 1's text as an int.
    std::vector<hc::records::KeyCount> out;
    for (int r = 0; r < table->rowCount(); ++r)
        out.push_back({ table->item(r, 0)->data(Qt::UserRole).toString().toStdString(),
            table->item(r, 1)->text().toInt() });
    return out;
}

QStringList xlsRows(const QString& file)
{
    // Reads the first sheet with python3 and xlrd, one line per row with cells joined by |. It
    // gives an empty list if the script fails or runs past 30 seconds.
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

} // namespace

class StatisticsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void countsEqualTheEngine_data();
    void countsEqualTheEngine();
};

void StatisticsWindowTest::countsEqualTheEngine_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

void StatisticsWindowTest::countsEqualTheEngine()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = logIn(ws, seed());
    auto* button = ws.find<QPushButton>(QStringLiteral("统计按钮"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("统计"));
    // Beside the export bar, on the page's free strip: nothing of the page under it.
    for (QWidget* other : w.recordPage()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != button && other->isVisibleTo(w.recordPage()))
            QVERIFY2(!other->geometry().intersects(button->geometry()), qPrintable(other->objectName()));
    }

    QTest::mouseClick(button, Qt::LeftButton);
    // The window is a child of the main window, so it can be found by name, yet it shows as a
    // window of its own.
    auto* window = w.findChild<StatisticsWindow*>(QStringLiteral("统计窗口"));
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());

    // The start date is after the end date. The engine is checked over 2024-02-01 to 2024-03-31,
    // so the window counts the same span with the dates swapped.
    window->findChild<QDateEdit*>(QStringLiteral("统计起始日期框"))->setDate(QDate(2024, 3, 31));
    window->findChild<QDateEdit*>(QStringLiteral("统计截止日期框"))->setDate(QDate(2024, 2, 1));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("统计刷新按钮")), Qt::LeftButton);

    // The engine is run directly on the same store over the same days. It gives one count list per
    // grouping, in the order of kGroupings.
    const auto engine = hc::records::countAllGroupings(ws.store, { "2024-02-01", "2024-03-31" });
    QVERIFY(engine);
    // For each grouping, the table and chart are found by its caption plus a suffix. The table
    // must hold the engine's rows, and the chart one series: a line series for calendar groupings
    // and another kind otherwise.
    for (std::size_t i = 0; i < hc::records::kGroupings.size(); ++i) {
        const Grouping g = hc::records::kGroupings[i];
        const QString caption = StatisticsWindow::captionOf(g);
        auto* table = window->findChild<QTableWidget*>(caption + QStringLiteral("统计表格"));
        QVERIFY2(table, qPrintable(caption));
        QVERIFY2(rowsOf(table) == (*engine)[i], qPrintable(caption));
        auto* chart = window->findChild<QChartView*>(caption + QStringLiteral("统计图表"));
        QVERIFY2(chart && chart->chart()->series().size() == 1, qPrintable(caption));
        const bool line = qobject_cast<QLineSeries*>(chart->chart()->series().front()) != nullptr;
        QCOMPARE(line, hc::records::isCalendar(g));
    }
    // Of the seed, 甲 falls in February; 乙, 丙 and 丁 fall in March; 戊, in April, is outside the
    // span.
    QCOMPARE(rowsOf(window->table(Grouping::Month)),
        (std::vector<hc::records::KeyCount> { { "2024-02", 1 }, { "2024-03", 3 } }));
    // 丙's empty doctor shows as emptyKeyText in row 1, while its raw key stays empty.
    QCOMPARE(window->table(Grouping::Doctor)->item(1, 0)->text(), StatisticsWindow::emptyKeyText());

    // The table in front, through the workbook writer.
    window->findChild<QTabWidget*>(QStringLiteral("统计分类选择夹"))
        ->setCurrentIndex(int(Grouping::Impression));
    // The file name is given without an extension, and the export adds ".xls". It is queued as the
    // answer to the file dialog.
    const QString file = ws.path(QStringLiteral("统计"));
    ws.prompter.fileNames.push_back(file);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("统计导出按钮")), Qt::LeftButton);
    // No prompt means the export raised no error.
    QVERIFY(ws.prompter.messages.empty());
    QVERIFY(QFile::exists(file + QStringLiteral(".xls")));
    // The contents are compared only where xlrd can be imported. Multi-line impressions are split
    // and their numbering dropped: 肝囊肿 counts 甲 and 乙, and 脂肪肝 counts 甲 and 丁.
    if (QProcess::execute(
            QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QStringLiteral("import xlrd") })
        == 0)
        QCOMPARE(xlsRows(file + QStringLiteral(".xls")),
            (QStringList { QStringLiteral("诊断|人数"), QStringLiteral("肝囊肿|2"),
                QStringLiteral("脂肪肝|2"), QStringLiteral("未见异常|1") }));
}

QTEST_MAIN(StatisticsWindowTest)
#include "statistics_window_test.moc"
