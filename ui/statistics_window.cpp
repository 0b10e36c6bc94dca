/*
 * A workload statistics window that counts examinations between two dates in every grouping at
 * once and shows each grouping on its own tab as a table beside a chart. The tables and charts are
 * held in arrays indexed by position in kGroupings. recount fills each tab through fill, using a
 * line chart for calendar groupings and a bar chart for the rest. exportTable writes the current
 * tab's table, as shown, to an xls or xlsx workbook.
 */
#include "ui/statistics_window.h"

#include "export/table_workbook.h"
#include "records/exam_store.h"
#include "records/store_backend.h"
#include "ui/prompter.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace hc::ui {

namespace {

using records::Grouping;
using records::kGroupings;

// A bar chart of thousands of impressions says nothing: it shows the leaders.
constexpr int kMostBars = 20;

QString dayText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// "a.XLSX" is kept as it is; "report" becomes "report.xlsx" when the chosen filter mentions xlsx,
// and "report.xls" otherwise.
QString withExtension(const QString& path, const QString& filter)
{
    const QString lower = path.toLower();
    if (lower.endsWith(QStringLiteral(".xls")) || lower.endsWith(QStringLiteral(".xlsx")))
        return path;
    return path
        + (filter.contains(QStringLiteral("xlsx")) ? QStringLiteral(".xlsx") : QStringLiteral(".xls"));
}

// Whole numbers only: a step of 1, 2, 3… with at most six ticks.
QValueAxis* countAxis(int most)
{
    // A step of ceil(most/5) keeps the ticks to six or fewer. With most 7: step 2, top 8, 5 ticks.
    // With most 23: step 5, top 25, 6 ticks. With most 0: step 1, top 1, 2 ticks.
    const int step = std::max(1, (most + 4) / 5);
    const int top = std::max(step, (most + step - 1) / step * step);
    auto* axis = new QValueAxis;
    axis->setRange(0, top);
    axis->setTickCount(top / step + 1);
    axis->setLabelFormat(QStringLiteral("%d"));
    return axis;
}

QChart* barChart(const std::vector<records::KeyCount>& counts)
{
    auto* chart = new QChart;
    auto* set = new QBarSet(QStringLiteral("人数"));
    QStringList categories;
    int most = 0;
    // Only the first kMostBars entries are drawn, in the order given; the table in fill still
    // lists all of them.
    for (std::size_t i = 0; i < counts.size() && i < std::size_t(kMostBars); ++i) {
        *set << counts[i].count;
        categories << (counts[i].key.empty() ? StatisticsWindow::emptyKeyText()
                                             : QString::fromStdString(counts[i].key));
        most = std::max(most, counts[i].count);
    }
    auto* series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    // Labels are slanted once there are more than six categories, so that they do not overlap.
    x->setLabelsAngle(categories.size() > 6 ? -45 : 0);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = countAxis(most);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    return chart;
}

QChart* lineChart(const std::vector<records::KeyCount>& counts, bool months)
{
    auto* chart = new QChart;
    auto* series = new QLineSeries;
    series->setName(QStringLiteral("人数"));
    series->setPointsVisible(true);
    // Days and months without an examination are drawn as 0, not bridged.
    int most = 0;
    QDateTime first, last;
    QDate next;
    // Records the first and last plotted times for the axis range.
    const auto plot = [&](const QDate& date, int count) {
        const QDateTime at(date, QTime(0, 0));
        series->append(double(at.toMSecsSinceEpoch()), count);
        if (!first.isValid())
            first = at;
        last = at;
    };
    for (const records::KeyCount& c : counts) {
        const QString key = QString::fromStdString(c.key);
        const QDate date = months
            ? QDate::fromString(key + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"))
            : QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
        // Keys that do not parse as a date, such as an empty key, are skipped.
        if (!date.isValid())
            continue;
        // Filling gaps assumes ascending keys. For keys on day 3 and day 6, days 4 and 5 are
        // plotted as 0. A key not after the one before it fills nothing.
        for (; next.isValid() && next < date; next = months ? next.addMonths(1) : next.addDays(1))
            plot(next, 0);
        plot(date, c.count);
        most = std::max(most, c.count);
        next = months ? date.addMonths(1) : date.addDays(1);
    }
    chart->addSeries(series);
    auto* x = new QDateTimeAxis;
    x->setFormat(months ? QStringLiteral("yyyy-MM") : QStringLiteral("MM-dd"));
    if (first.isValid())
        x->setRange(first, last == first ? first.addDays(1) : last);
    // Based on the number of keys, not of plotted points, held between 2 and 8.
    x->setTickCount(std::clamp(int(counts.size()), 2, 8));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = countAxis(most);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    return chart;
}

} // namespace

// Any value outside the switch gives an empty caption.
QString StatisticsWindow::captionOf(Grouping grouping)
{
    switch (grouping) {
    case Grouping::Doctor:
        return QStringLiteral("检查医师");
    case Grouping::Department:
        return QStringLiteral("送检科室");
    case Grouping::Referrer:
        return QStringLiteral("送检医师");
    case Grouping::Sex:
        return QStringLiteral("性别");
    case Grouping::Day:
        return QStringLiteral("日期");
    case Grouping::Month:
        return QStringLiteral("月份");
    case Grouping::Impression:
        return QStringLiteral("诊断");
    }
    return {};
}

StatisticsWindow::StatisticsWindow(
    const records::StoreBackend& store, Prompter& prompter, QDate today, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_store(store)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("统计窗口"));
    setWindowTitle(QStringLiteral("工作量统计"));
    resize(900, 560);

    // The range starts on the first of today's month and ends today.
    m_from = new QDateEdit(QDate(today.year(), today.month(), 1), this);
    m_from->setObjectName(QStringLiteral("统计起始日期框"));
    m_to = new QDateEdit(today, this);
    m_to->setObjectName(QStringLiteral("统计截止日期框"));
    for (QDateEdit* box : { m_from, m_to }) {
        box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        box->setCalendarPopup(true);
    }
    m_count = new QPushButton(QStringLiteral("统计"), this);
    m_count->setObjectName(QStringLiteral("统计刷新按钮"));
    m_export = new QPushButton(QStringLiteral("导出"), this);
    m_export->setObjectName(QStringLiteral("统计导出按钮"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("日期"), this));
    bar->addWidget(m_from);
    bar->addWidget(new QLabel(QStringLiteral("至"), this));
    bar->addWidget(m_to);
    bar->addWidget(m_count);
    bar->addStretch(1);
    bar->addWidget(m_export);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("统计分类选择夹"));
    // One tab per grouping; table and chart share the row 2:3.
    for (std::size_t i = 0; i < kGroupings.size(); ++i) {
        const QString caption = captionOf(kGroupings[i]);
        auto* page = new QWidget(m_tabs);
        auto* table = new QTableWidget(0, 2, page);
        table->setObjectName(caption + QStringLiteral("统计表格"));
        table->setHorizontalHeaderLabels({ caption, QStringLiteral("人数") });
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->verticalHeader()->setVisible(false);
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        auto* chart = new QChartView(page);
        chart->setObjectName(caption + QStringLiteral("统计图表"));
        chart->setRenderHint(QPainter::Antialiasing);
        auto* row = new QHBoxLayout(page);
        row->addWidget(table, 2);
        row->addWidget(chart, 3);
        m_tables[i] = table;
        m_charts[i] = chart;
        m_tabs->addTab(page, caption);
    }

    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(m_tabs, 1);

    connect(m_count, &QPushButton::clicked, this, &StatisticsWindow::recount);
    connect(m_export, &QPushButton::clicked, this, &StatisticsWindow::exportTable);
}

// Indexes by the enum's value, which assumes each grouping's value equals its position in
// kGroupings, the order the constructor filled the arrays in.
QTableWidget* StatisticsWindow::table(Grouping grouping) const
{
    return m_tables[static_cast<std::size_t>(grouping)];
}

QChartView* StatisticsWindow::chart(Grouping grouping) const
{
    return m_charts[static_cast<std::size_t>(grouping)];
}

void StatisticsWindow::recount()
{
    // One store read covers every grouping; the wait cursor is restored before any message is
    // shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto counts = records::countAllGroupings(
        m_store, { dayText(m_from->date()).toStdString(), dayText(m_to->date()).toStdString() });
    QApplication::restoreOverrideCursor();
    if (!counts) {
        m_prompter.inform(this, QStringLiteral("提示"), QStringLiteral("数据库读取出错，不能统计。"),
            Prompter::Icon::Warning);
        return;
    }
    for (std::size_t i = 0; i < kGroupings.size(); ++i)
        fill(i, (*counts)[i]);
}

void StatisticsWindow::fill(std::size_t index, const std::vector<records::KeyCount>& counts)
{
    QTableWidget* table = m_tables[index];
    // Resetting to 0 first drops the old items before the new rows are sized.
    table->setRowCount(0);
    table->setRowCount(int(counts.size()));
    for (int r = 0; r < int(counts.size()); ++r) {
        const records::KeyCount& c = counts[std::size_t(r)];
        auto* key = new QTableWidgetItem(c.key.empty() ? emptyKeyText() : QString::fromStdString(c.key));
        // The raw key is kept under UserRole because an empty key is shown as emptyKeyText.
        key->setData(Qt::UserRole, QString::fromStdString(c.key));
        auto* count = new QTableWidgetItem(QString::number(c.count));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(r, 0, key);
        table->setItem(r, 1, count);
    }
    const Grouping grouping = kGroupings[index];
    QChart* chart
        = records::isCalendar(grouping) ? lineChart(counts, grouping == Grouping::Month) : barChart(counts);
    chart->setTitle(captionOf(grouping) + QStringLiteral("工作量"));
    chart->legend()->hide();
    // setChart does not delete the chart it replaces, so the old one is deleted once the view has
    // let it go.
    QChart* old = m_charts[index]->chart();
    m_charts[index]->setChart(chart);
    delete old;
}

void StatisticsWindow::exportTable()
{
    const int index = m_tabs->currentIndex();
    // -1 means there is no tab at all.
    if (index < 0)
        return;
    QTableWidget* table = m_tables[std::size_t(index)];
    const QStringList filters { QStringLiteral("EXCEL (*.xls)"), QStringLiteral("EXCEL 2007 (*.xlsx)") };
    QString chosenFilter;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QString path
        = m_prompter.saveFileNameOfType(this, QStringLiteral("导出统计"), desktop, filters, &chosenFilter);
    if (path.isEmpty())
        return;
    path = withExtension(path, chosenFilter);
    exporting::TextTable rows;
    // The header row comes first, followed by each row's shown text, so an empty key is exported
    // as emptyKeyText.
    rows.push_back({ captionOf(kGroupings[std::size_t(index)]).toStdString(), "人数" });
    for (int r = 0; r < table->rowCount(); ++r)
        rows.push_back({ table->item(r, 0)->text().toStdString(), table->item(r, 1)->text().toStdString() });
    const auto format = exporting::formatOfPath(path.toStdString());
    const exporting::WriteResult result = exporting::writeTableWorkbook(
        path.toStdString(), format.value_or(exporting::WorkbookFormat::Xls), rows);
    // The row count handed to the message leaves out the header row.
    if (result.status == exporting::WriteStatus::TooManyForXls)
        m_prompter.inform(this, QStringLiteral("提示"),
            QString::fromStdString(exporting::tooManyForXls(int(rows.size()) - 1)), Prompter::Icon::Warning);
    else if (result.status != exporting::WriteStatus::Ok)
        m_prompter.inform(this, QStringLiteral("提示"),
            QString::fromStdString(std::string(exporting::kCannotWrite)), Prompter::Icon::Warning);
}

} // namespace hc::ui
