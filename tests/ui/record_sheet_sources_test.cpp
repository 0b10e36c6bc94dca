// The 记录 page's print and hcultws-cli render reach the sheet by one path: the
// window's record area shows a stored examination as records::shownExamination
// gives it, and its print draws what app::sheetSources makes of that.

#include "ui_test_support.h"

#include "app/sheet_sources.h"
#include "records/examination_input.h"
#include "report/page_layout.h"
#include "ui/report_sheet_controller.h"

#include <QPushButton>
#include <QTabWidget>

using namespace hc::ui;
using namespace hc::ui::test;
namespace records = hc::records;
namespace report = hc::report;

class RecordSheetSourcesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs the check once in each layout.
    void recordPrintDrawsTheShownExamination_data()
    {
        QTest::addColumn<LayoutKind>("kind");
        QTest::newRow("small") << LayoutKind::Small;
        QTest::newRow("large") << LayoutKind::Large;
    }
    void recordPrintDrawsTheShownExamination();
};

void RecordSheetSourcesTest::recordPrintDrawsTheShownExamination()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    // Two examinations that differ in sex, age unit, caption, address and findings. The second's
    // address contains a space and its findings contain a CRLF break.
    auto first = examination("张三", "男", { 2023, 1, 2, 3, 4, 5 });
    first.ageUnitText = "月";
    first.addressCaption = "门诊号";
    auto second = examination("王 五", "女", { 2024, 4, 9, 8, 0, 0 });
    second.ageUnitText = "天";
    second.address = "8 床";
    second.findings = "肝脏 大小正常。\r\n胆囊壁毛糙。";
    ws.makeDatabase({ first, second });
    {
        // Codes no caption names, and no date: the page keeps what it showed.
        records::ExamStore store;
        QCOMPARE(store.open(fsPath(ws.path(QStringLiteral("检查.edb")))), records::OpenStatus::Ok);
        // findItem is dereferenced without a check, so the item numbered 5 must exist. The loop
        // below shows items 2 and 5.
        const int position = *store.findItem(5);
        QVERIFY(store.writeField(position, records::Field::Sex, std::int32_t(7)));
        QVERIFY(store.writeField(position, records::Field::AddressKind, std::int32_t(-1)));
        QVERIFY(store.writeField(position, records::Field::Time, std::monostate()));
    }
    MainWindow& w = ws.open();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    QVERIFY(w.isLoggedIn());
    w.pages()->setCurrentIndex(MainWindow::RecordTab);

    // The page starts as an empty area dated 2000-01-01. Each shownExamination folds the newly
    // shown record onto the previous page, so codes the second record does not name keep the first
    // record's values.
    records::Examination page = records::emptyRecordArea({ 2000, 1, 1, 0, 0, 0 });
    for (int item : { 2, 5 }) {
        w.recordPage()->showExaminationAt(item);
        const auto& shown = ws.session->shownRecord();
        QVERIFY(shown.record && shown.treeIndex == item);
        page = records::shownExamination(*shown.record, page);
    }
    // Sex 7 and address kind -1 on the second record leave the first record's 男 and 门诊号.
    QCOMPARE(page.sexText, std::string("男"));
    QCOMPARE(page.addressCaption, std::string("门诊号"));

    // expected is built straight from the folded page, without the window. Each form's snapshot
    // must then lay out exactly like it.
    const auto expected
        = hc::app::sheetSources(page, report::PageOrigin::Record, hc::app::sheetChoicesOf(*ws.settings));
    for (const auto form :
        { report::PageForm::Paper16k, report::PageForm::PaperA4, report::PageForm::Export }) {
        const report::ReportSheet sheet
            = w.reportSheet()->snapshot(ReportSheetController::Source::Record, form);
        // The second record has no time, so the first examination's 2023 date survives.
        QCOMPARE(sheet.sources.date, std::string("2023年1月2日"));
        QVERIFY(report::layoutPage(sheet.sources, form) == report::layoutPage(expected, form));
    }
}

QTEST_MAIN(RecordSheetSourcesTest)
#include "record_sheet_sources_test.moc"
