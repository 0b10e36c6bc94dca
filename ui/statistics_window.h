#pragma once

// moc of Qt 6.4 cannot parse <compare>, which the record headers need.
#ifndef Q_MOC_RUN
#include "records/exam_statistics.h"
#endif

#include <QDate>
#include <QWidget>

#include <array>

class QDateEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class QChartView;

namespace hc::records {
class StoreBackend;
}

namespace hc::ui {

class Prompter;

// The workload statistics of the 记录 page ("统计"): the examinations of a
// day range counted by examining doctor, referring department, referring
// doctor, sex, day, month and impression, each on its own tab as a table
// (most first; days and months in order) beside a chart (bars for the
// categories, a line for days and months). "导出" writes the table of the
// tab in front to a workbook. A window of its own, so the record page stays
// usable beside it. UI thread only; the counts are read from the store on
// each "统计".
class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    // The range starts as the month of `today` up to `today`.
    StatisticsWindow(
        const records::StoreBackend& store, Prompter& prompter, QDate today, QWidget* parent = nullptr);

    // The tab captions and the title of each table's first column.
    static QString captionOf(records::Grouping grouping);
    // How an empty value shows in a table.
    static QString emptyKeyText() { return QStringLiteral("（空）"); }

    // Counts the range of the two date boxes again.
    void recount();
    // Writes the table in front to a file the user names.
    void exportTable();

    QTableWidget* table(records::Grouping grouping) const;
    QChartView* chart(records::Grouping grouping) const;

private:
    void fill(std::size_t index, const std::vector<records::KeyCount>& counts);

    const records::StoreBackend& m_store;
    Prompter& m_prompter;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QPushButton* m_count;
    QPushButton* m_export;
    QTabWidget* m_tabs;
    std::array<QTableWidget*, 7> m_tables {};
    std::array<QChartView*, 7> m_charts {};
};

} // namespace hc::ui
