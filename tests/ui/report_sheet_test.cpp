// The report sheet from the window: both print buttons and their menu 打印右键, the
// paper choice, printing from a snapshot on a worker thread one job after the other,
// failures told in the hint label, and the export of the 诊断 page to the desktop.

#include "ui_test_support.h"

#include "platform/imaging.h"
#include "report/page_layout.h"
#include "ui/hint_label.h"
#include "ui/record_page.h"
#include "ui/report_print_queue.h"
#include "ui/report_sheet_controller.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>

#include <atomic>
#include <fstream>

using namespace hc::ui;
using namespace hc::ui::test;
using hc::report::PageForm;
using hc::report::ReportSheet;

// Drives the report sheet through the main window with the print function replaced by a test
// lambda, so each test sees the ReportSheet snapshot and paper form a print would receive, and the
// text it returns as a failure. Each slot runs twice, once per layout from layouts(), on a fresh
// Workstation. Most tests log in through openOnDiagnosis before switching pages. Clicks put jobs
// on the controller's print queue, so every check on what was printed comes after waitForIdle, and
// hint(ws) reads back what the controller told the user.
class ReportSheetTest : public QObject {
    Q_OBJECT

private slots:
    // Every _data slot feeds the same two rows, so each test runs once with the small and once
    // with the large layout.
    void menuOfEachPrintButton_data() { layouts(); }
    void menuOfEachPrintButton();
    void paperChoiceIsStoredShownAndPrinted_data() { layouts(); }
    void paperChoiceIsStoredShownAndPrinted();
    void printsSnapshotsOneAfterTheOther_data() { layouts(); }
    void printsSnapshotsOneAfterTheOther();
    void recordPagePrintsTheShownExamination_data() { layouts(); }
    void recordPagePrintsTheShownExamination();
    void exportNumbersFilesOnTheDesktop_data() { layouts(); }
    void exportNumbersFilesOnTheDesktop();
    void recordPageWithNothingShownPrintsNothing_data() { layouts(); }
    void recordPageWithNothingShownPrintsNothing();
    void charactersNoFaceHasAreNamed_data() { layouts(); }
    void charactersNoFaceHasAreNamed();

private:
    static void layouts()
    {
        QTest::addColumn<LayoutKind>("kind");
        QTest::newRow("small") << LayoutKind::Small;
        QTest::newRow("large") << LayoutKind::Large;
    }
    // Lists the visible actions in order, writing a separator as "-", so a whole menu can be
    // compared with one QStringList; hidden actions drop out, which is how the variants of the one
    // shared menu are told apart.
    static QStringList visibleItems(QMenu* menu)
    {
        QStringList items;
        for (QAction* a : menu->actions())
            if (a->isVisible())
                items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return items;
    }
    // Press and release are given no position, which QTest takes as the widget's centre.
    static void rightClick(QWidget* w)
    {
        QTest::mousePress(w, Qt::RightButton);
        QTest::mouseRelease(w, Qt::RightButton);
    }
    // Logged in on an empty database, on the 诊断 page.
    static void openOnDiagnosis(Workstation& ws)
    {
        // An empty table means the 记录 page has no examination to print, which
        // paperChoiceIsStoredShownAndPrinted relies on when it returns from the 设置 page.
        ws.makeDatabase({});
        ws.open();
        QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
        // QVERIFY in a helper only returns from the helper, so a failed login is reported but the
        // calling test still goes on.
        QVERIFY(ws.window->isLoggedIn());
        ws.window->pages()->setCurrentIndex(MainWindow::DiagnosisTab);
    }
    static QString hint(Workstation& ws) { return ws.find<HintLabel>(QStringLiteral("提示透明标签"))->text(); }
};

void ReportSheetTest::menuOfEachPrintButton()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    ws.open();
    auto* diagnosis = ws.find<QPushButton>(QStringLiteral("打印诊断报告按钮"));
    auto* record = ws.find<QPushButton>(QStringLiteral("打印记录报告按钮"));
    QVERIFY(diagnosis && record);
    QCOMPARE(diagnosis->text(), QStringLiteral("打印报告"));
    QCOMPARE(record->text(), QStringLiteral("打印报告"));
    // One menu serves both buttons; its object name depends on the layout, so controlName builds
    // it for each kind.
    auto* menu = ws.window->findChild<QMenu*>(controlName(kind, QStringLiteral("打印右键")));
    QVERIFY(menu);

    // The tail both buttons share; the record button's list differs only by lacking the export
    // item in front.
    const QStringList extras { QStringLiteral("-"), QStringLiteral("打印预览"), QStringLiteral("导出PDF") };
    // Each button is right-clicked while its own page is showing.
    ws.window->pages()->setCurrentIndex(MainWindow::RecordTab);
    rightClick(record);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(visibleItems(menu),
        QStringList({ QStringLiteral("-"), QStringLiteral("用16开纸打印"), QStringLiteral("用A4纸打印") }) + extras);
    menu->hide();
    ws.window->pages()->setCurrentIndex(MainWindow::DiagnosisTab);
    rightClick(diagnosis);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(visibleItems(menu),
        QStringList({ QStringLiteral("导出报告到桌面"), QStringLiteral("-"), QStringLiteral("用16开纸打印"),
            QStringLiteral("用A4纸打印") })
            + extras);
    menu->hide();
}

void ReportSheetTest::paperChoiceIsStoredShownAndPrinted()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    openOnDiagnosis(ws);
    ReportSheetController* sheet = ws.window->reportSheet();
    QList<PageForm> forms;
    // Replacing the print function keeps any printer out of the test; an empty returned QString
    // counts as success.
    sheet->setPrintFunction([&forms](const ReportSheet&, PageForm form) {
        forms << form; // the queue runs one job at a time
        return QString();
    });

    // The 设置 page's combo box follows the menu at once, though the page is not shown.
    auto* paperBox = ws.find<QComboBox>(QStringLiteral("报告纸张组合框"));
    QVERIFY(paperBox && !paperBox->isVisible());
    QCOMPARE(paperBox->currentIndex(), 0);
    // Index 1 of the combo box is A4 and index 0 is 16k, as the checks before and after each
    // trigger show.
    sheet->paperA4Action()->trigger();
    QCOMPARE(paperBox->currentIndex(), 1);
    QCOMPARE(hint(ws),
        QStringLiteral("当前用A4纸打印报告，若需16开纸打印请右击<打印报告>按钮或到设置标签页进行设置。"));
    // A fresh Settings read from set.dll proves the choice reached the file and not only the
    // settings in memory.
    hc::app::Settings reread(fsPath(ws.path(QStringLiteral("set.dll"))));
    reread.load();
    QVERIFY(reread.paperA4());
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("打印诊断报告按钮")), Qt::LeftButton);
    QVERIFY(sheet->printQueue().waitForIdle(10000));

    sheet->paper16kAction()->trigger();
    QCOMPARE(paperBox->currentIndex(), 0);
    QCOMPARE(hint(ws),
        QStringLiteral("当前用16开纸打印报告，若需A4纸打印请右击<打印报告>按钮或到设置标签页进行设置。"));
    QVERIFY(!ws.settings->paperA4());
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("打印诊断报告按钮")), Qt::LeftButton);
    QVERIFY(sheet->printQueue().waitForIdle(10000));

    // The other way: the combo box chooses what the next print asks for.
    ws.window->pages()->setCurrentIndex(MainWindow::SettingsTab);
    // The box is changed while the 设置 page is current, the page a user would reach it on.
    paperBox->setCurrentIndex(1);
    // (On 诊断: the 记录 page of this empty database shows no examination to print.)
    ws.window->pages()->setCurrentIndex(MainWindow::DiagnosisTab);
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("打印诊断报告按钮")), Qt::LeftButton);
    QVERIFY(sheet->printQueue().waitForIdle(10000));
    // One form per click, in click order: A4 from the menu, 16k from the menu, then A4 from the
    // combo box.
    QCOMPARE(forms, QList<PageForm>({ PageForm::PaperA4, PageForm::Paper16k, PageForm::PaperA4 }));
    // And the menu shows the right paper after it: the combo box stays with it on return.
    sheet->paper16kAction()->trigger();
    ws.window->pages()->setCurrentIndex(MainWindow::SettingsTab);
    QCOMPARE(paperBox->currentIndex(), 0);
}

void ReportSheetTest::printsSnapshotsOneAfterTheOther()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    openOnDiagnosis(ws);
    ReportSheetController* sheet = ws.window->reportSheet();
    // Shared with the worker thread: running counts jobs inside the print function, mostAtOnce
    // keeps its peak, and onUiThread turns true if any job ran on the thread that made the clicks.
    std::atomic<int> running { 0 };
    std::atomic<int> mostAtOnce { 0 };
    std::atomic<bool> onUiThread { false };
    QMutex mutex;
    QStringList printed;
    QThread* ui = QThread::currentThread();
    sheet->setPrintFunction([&](const ReportSheet& s, PageForm) {
        const int now = ++running;
        mostAtOnce = std::max(mostAtOnce.load(), now);
        onUiThread = onUiThread || QThread::currentThread() == ui;
        QThread::msleep(60); // long enough for the next click to arrive meanwhile
        {
            QMutexLocker lock(&mutex);
            // The mutex guards printed, which the worker appends to while the test thread waits.
            printed << QString::fromStdString(s.sources.name);
        }
        --running;
        // Only the third job fails, so its message must be the one left in the hint after the two
        // successes.
        return s.sources.name == "丙" ? QStringLiteral("报告未能打印：没有找到默认打印机。") : QString();
    });

    auto* name = ws.find<QLineEdit>(QStringLiteral("姓名编辑框"));
    auto* button = ws.find<QPushButton>(QStringLiteral("打印诊断报告按钮"));
    // The name changes before each click, so each job must carry the text from its own click; a
    // job reading the live field would see a later name.
    for (const char* patient : { "甲", "乙", "丙" }) {
        name->setText(QString::fromUtf8(patient));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    name->setText(QStringLiteral("丁")); // typed after the clicks: no print shows it
    QVERIFY(sheet->printQueue().waitForIdle(10000));
    // The order 甲 乙 丙 with no 丁 shows first-in-first-out snapshots, and a peak of 1 shows the jobs
    // never overlapped.
    QCOMPARE(printed, QStringList({ QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙") }));
    QCOMPARE(mostAtOnce.load(), 1);
    QVERIFY(!onUiThread);
    // QTRY_COMPARE allows the hint to arrive after waitForIdle has returned.
    QTRY_COMPARE(hint(ws), QStringLiteral("报告未能打印：没有找到默认打印机。"));
}

void ReportSheetTest::recordPagePrintsTheShownExamination()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    auto exam = examination("王五", "男", { 2024, 4, 9, 8, 0, 0 });
    exam.addressCaption = "住院号";
    exam.address = "8 床";
    ws.makeDatabase({ exam });
    MainWindow& w = ws.open();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    QVERIFY(w.isLoggedIn());
    w.pages()->setCurrentIndex(MainWindow::RecordTab);
    // Item 2 is the examination; items 0 and 1 are its year and month, as in the record tree's
    // fill.
    w.recordPage()->showExaminationAt(2);

    std::optional<ReportSheet> captured;
    std::optional<PageForm> form;
    w.reportSheet()->setPrintFunction([&](const ReportSheet& s, PageForm f) {
        captured = s;
        form = f;
        return QString();
    });
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("打印记录报告按钮")), Qt::LeftButton);
    QVERIFY(w.reportSheet()->printQueue().waitForIdle(10000));
    QVERIFY(captured);
    // No paper was chosen on this fresh workstation, so the 16k form is expected.
    QCOMPARE(*form, PageForm::Paper16k);
    const auto& s = captured->sources;
    QCOMPARE(s.origin, hc::report::PageOrigin::Record);
    QCOMPARE(s.name, std::string("王五"));
    QCOMPARE(s.addressCaption, std::string("住院号"));
    QCOMPARE(s.date, std::string("2024年4月9日"));
    QCOMPARE(s.title, std::string("XX医院超声影像报告单"));
    QCOMPARE(captured->images.picture.size(), QSize(96, 40)); // the stored picture
    QCOMPARE(captured->images.logo.size(), QSize(106, 106)); // the built-in emblem
    // The stored address "8 床" must appear in the laid-out text as "8床", without its space, in
    // exactly this op among those layoutPage returns for the snapshot and form.
    const auto ops = hc::report::layoutPage(s, *form);
    QVERIFY(std::find(ops.begin(), ops.end(), hc::report::DrawOp(hc::report::TextOp { 10814, 1880, 13, false, "8床" }))
        != ops.end());
}

void ReportSheetTest::exportNumbersFilesOnTheDesktop()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    openOnDiagnosis(ws);
    ReportSheetController* sheet = ws.window->reportSheet();
    const auto desktop = ws.desktop();
    // The space in the name is dropped from the file name, as the expected 张三1.jpg shows.
    ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->setText(QStringLiteral("张 三"));
    ws.find<QPlainTextEdit>(QStringLiteral("超声所见编辑框"))->setPlainText(QStringLiteral("肝脏大小形态正常。"));

    // Two exports under the same name are numbered 1 then 2, so the second does not overwrite the
    // first.
    sheet->exportAction()->trigger();
    sheet->exportAction()->trigger();
    for (const char* name : { "张三1.jpg", "张三2.jpg" }) {
        std::ifstream in(desktop / name, std::ios::binary);
        QVERIFY2(in, name);
        const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        const auto picture = hc::platform::decodeJpeg(bytes);
        QVERIFY(picture);
        QCOMPARE(picture->width, 570);
        QCOMPARE(picture->height, 770);
        // JFIF: 96 dots per inch (units 1 at byte 13, densities at 14 and 16).
        QVERIFY(bytes.size() > 18 && bytes[13] == 1);
        QCOMPARE((bytes[14] << 8) | bytes[15], 96);
        QCOMPARE((bytes[16] << 8) | bytes[17], 96);
    }

    // A desktop that cannot be written (here: gone): no file, and the hint says so.
    ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->setText(QStringLiteral("../李四"));
    // Renaming the desktop away leaves the export target missing; it is renamed back before the
    // next export.
    const auto away = fsPath(ws.path(QStringLiteral("桌面-移走")));
    std::filesystem::rename(desktop, away);
    QVERIFY(sheet->exportToDesktop().empty());
    QVERIFY(hint(ws).startsWith(QStringLiteral("报告未能导出")));
    std::filesystem::rename(away, desktop);
    // After the failed try the number for this name is still 1, and the ../ is stripped, so the
    // file lands directly in the desktop folder.
    QCOMPARE(sheet->exportToDesktop(), desktop / "李四1.jpg"); // the name cannot leave the folder
}

void ReportSheetTest::recordPageWithNothingShownPrintsNothing()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    ws.makeDatabase({ examination("王五", "男", { 2024, 4, 9, 8, 0, 0 }) });
    MainWindow& w = ws.open();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    QVERIFY(w.isLoggedIn());
    w.pages()->setCurrentIndex(MainWindow::RecordTab);
    QStringList printed;
    w.reportSheet()->setPrintFunction([&printed](const ReportSheet& s, PageForm) {
        printed << QString::fromStdString(s.sources.name);
        return QString();
    });
    const QString refusal = QStringLiteral("请先在记录树中选择一份检查记录。");
    auto* button = ws.find<QPushButton>(QStringLiteral("打印记录报告按钮"));

    // Nothing shown yet; an examination; then its month item, which empties the area.
    for (const int item : { -1, 2, 1 }) {
        // For -1 no show call is made, so the page keeps the empty state it had after login.
        if (item >= 0)
            w.recordPage()->showExaminationAt(item);
        // The hint is cleared before each click, so a refusal left from the previous round cannot
        // pass the check.
        ws.find<HintLabel>(QStringLiteral("提示透明标签"))->setText(QString());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(w.reportSheet()->printQueue().waitForIdle(10000));
        // Only item 2, the examination, prints; -1 and the month item 1 both give the refusal.
        QCOMPARE(hint(ws) == refusal, item != 2);
    }
    QCOMPARE(printed, QStringList({ QStringLiteral("王五") }));
    // The menu's preview and PDF refuse alike: no file is asked for.
    bool asked = false;
    // The asker only records that it was called.
    w.reportSheet()->setPdfPathAsker([&asked] {
        asked = true;
        return QString();
    });
    // showMenu with the record source sets up the menu as a right-click on the record button
    // would; it is hidden at once and the PDF action is triggered directly.
    w.reportSheet()->showMenu(ReportSheetController::Source::Record, QPoint());
    w.reportSheet()->printMenu()->hide();
    w.reportSheet()->pdfAction()->trigger();
    QVERIFY(!asked);
    QCOMPARE(hint(ws), refusal);
}

void ReportSheetTest::charactersNoFaceHasAreNamed()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    openOnDiagnosis(ws);
    ReportSheetController* sheet = ws.window->reportSheet();
    sheet->setPrintFunction([](const ReportSheet&, PageForm) { return QString(); });
    const auto desktop = ws.desktop();
    ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->setText(QStringLiteral("张三"));
    auto* findings = ws.find<QPlainTextEdit>(QStringLiteral("超声所见编辑框"));
    // U+20000 lies outside the Basic Multilingual Plane and takes two UTF-16 code units; the hint
    // must name it as one whole character.
    findings->setPlainText(QString::fromUtf8("肝脏\U00020000见正常"));

    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("打印诊断报告按钮")), Qt::LeftButton);
    QVERIFY(sheet->printQueue().waitForIdle(10000));
    QCOMPARE(hint(ws), QString::fromUtf8("以下字符无法打印：\U00020000"));

    // The exported picture also says when it had to leave text out.
    QString longFindings;
    // Sixty repeated lines make the findings longer than the exported picture holds; the export
    // still returns a file path and only the hint reports the cut.
    for (int i = 0; i < 60; ++i)
        longFindings += QStringLiteral("肝脏形态大小正常，包膜光滑，实质回声细密均匀，肝内管道结构清晰。\n");
    findings->setPlainText(longFindings);
    QVERIFY(!sheet->exportToDesktop().empty());
    QCOMPARE(hint(ws), QStringLiteral("报告内容过长，导出图片中已截断"));
}

QTEST_MAIN(ReportSheetTest)
#include "report_sheet_test.moc"
