// A returning patient on the 诊断 page: the list of earlier examinations beside the
// form, the read-only report window that leaves the form in view, and "沿用所见".

#include "ui_test_support.h"

#include "ui/diagnosis_page.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace hc::ui;
using namespace hc::ui::test;
using hc::records::DateTime;

class PriorExaminationsTest : public QObject {
    Q_OBJECT

private slots:
    void returningPatient_data();
    void returningPatient();
};

void PriorExaminationsTest::returningPatient_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

void PriorExaminationsTest::returningPatient()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    // Four examinations share the database; only `earlier` and `latest` match both the name 张三 and
    // the sex 男, which is why the list later holds exactly two entries.
    auto earlier = examination("张三", "男", DateTime { 2023, 5, 1, 9, 0, 0 });
    earlier.impression = "1、肝囊肿\r\n2、脂肪肝";
    auto latest = examination("张三", "男", DateTime { 2024, 2, 3, 9, 0, 0 });
    latest.findings = "肝内见无回声区，大小约12mmX8mm。\r\n胆囊未见异常。";
    latest.impression = "肝囊肿";
    ws.makeDatabase({ earlier, latest, examination("张三", "女", DateTime { 2024, 1, 1, 9, 0, 0 }),
        examination("李四", "男", DateTime { 2024, 1, 2, 9, 0, 0 }) });
    MainWindow& w = ws.open();
    // The diagnosis page is only usable after logging in, so every later step depends on this
    // click succeeding.
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    QVERIFY(w.isLoggedIn());

    auto* list = ws.find<QComboBox>(QStringLiteral("既往检查组合框"));
    QVERIFY(list);
    // The list stays hidden until the form names a patient who has earlier examinations.
    QVERIFY(!list->isVisibleTo(&w));
    // The form's date lies after both matching examinations, so both count as earlier ones.
    ws.find<QDateTimeEdit>(QStringLiteral("检查日期框"))
        ->setDateTime(QDateTime(QDate(2025, 1, 1), QTime(9, 0)));
    ws.find<QLineEdit>(QStringLiteral("性别编辑框"))->setText(QStringLiteral("男"));
    ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->setText(QStringLiteral("张三"));
    // Once both sex and name match, the list appears without any further action.
    QVERIFY(list->isVisibleTo(&w));
    // The 女 examination of 张三 and the one of 李四 are left out, leaving two entries.
    QCOMPARE(list->count(), 2);
    // Entries run newest first, each as the date followed by the impression; the 2023 impression
    // "1、肝囊肿\r\n2、脂肪肝" is expected to appear only as 肝囊肿.
    QCOMPARE(list->itemText(0), QStringLiteral("2024-02-03 肝囊肿"));
    QCOMPARE(list->itemText(1), QStringLiteral("2023-05-01 肝囊肿"));
    // Beside the form's buttons, over nothing else of the page.
    for (QWidget* other : w.diagnosisPage()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Only the page's own visible direct children are checked against the list, and the
        // failure message carries the name of the overlapping widget.
        if (other != list && other->isVisibleTo(w.diagnosisPage()))
            QVERIFY2(!other->geometry().intersects(list->geometry()), qPrintable(other->objectName()));
    }

    // Emitting `activated` directly runs the same handling as a user choosing the entry, here
    // index 0, the 2024-02-03 examination.
    emit list->activated(0);
    auto* report = w.findChild<QWidget*>(QStringLiteral("既往报告窗口"));
    // The report must be a separate top-level window, not a widget laid inside the page.
    QVERIFY(report && report->isVisible() && report->isWindow());
    QVERIFY(report->findChild<QPlainTextEdit*>(QStringLiteral("既往报告编辑框"))->isReadOnly());
    QVERIFY(report->findChild<QPlainTextEdit*>(QStringLiteral("既往报告编辑框"))
                ->toPlainText()
                .contains(QStringLiteral("大小约12mmX8mm")));
    // The report also has to show a picture, so its label must hold a non-null pixmap.
    QVERIFY(!report->findChild<QLabel*>(QStringLiteral("既往报告图片框"))->pixmap().isNull());
    QGroupBox* form = w.diagnosisPage()->diagnosisGroup();
    // The form's rectangle is mapped to screen coordinates because a top-level window's
    // `frameGeometry` is given in screen coordinates.
    const QRect formOnScreen(form->mapToGlobal(QPoint(0, 0)), form->size());
    QVERIFY(!report->frameGeometry().intersects(formOnScreen));

    // 沿用所见: at once into an empty box; over typed text only on Yes.
    auto* findings = ws.find<QPlainTextEdit>(QStringLiteral("超声所见编辑框"));
    auto* take = report->findChild<QPushButton*>(QStringLiteral("沿用所见按钮"));
    QTest::mouseClick(take, Qt::LeftButton);
    // With the findings box empty, the text goes in at once, and the stored CRLF comes out as a
    // plain LF.
    QCOMPARE(findings->toPlainText(), QStringLiteral("肝内见无回声区，大小约12mmX8mm。\n胆囊未见异常。"));
    // An empty box must raise no question at all.
    QVERIFY(ws.prompter.questions.empty());
    findings->setPlainText(QStringLiteral("已写的所见"));
    // The prompter answers its next question from this queue; `false` stands for No, so the typed
    // text has to survive.
    ws.prompter.answers = { false };
    QTest::mouseClick(take, Qt::LeftButton);
    // Exactly one question is asked, and its title is 询问.
    QCOMPARE(ws.prompter.questions.size(), std::size_t(1));
    QCOMPARE(ws.prompter.questions[0].title, QStringLiteral("询问"));
    QCOMPARE(findings->toPlainText(), QStringLiteral("已写的所见"));
    // Answering Yes replaces the typed text with the earlier findings.
    ws.prompter.answers = { true };
    QTest::mouseClick(take, Qt::LeftButton);
    QCOMPARE(findings->toPlainText(), QStringLiteral("肝内见无回声区，大小约12mmX8mm。\n胆囊未见异常。"));

    // Another patient: the list goes.
    ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->setText(QStringLiteral("王五"));
    // A name with no earlier examinations hides the list again.
    QVERIFY(!list->isVisibleTo(&w));
}

// `QTEST_MAIN` creates the application and runs each private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PriorExaminationsTest)
#include "prior_examinations_test.moc"
