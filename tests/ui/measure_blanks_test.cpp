// The measurement blanks of 超声所见编辑框 and 超声提示编辑框: Tab, Shift+Tab and F3
// move between them, the hint line counts them, and 记录备案 asks once while some
// are left unless the 设置 page turned the question off.

#include "ui_test_support.h"

#include "ui/hint_label.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace hc::ui;
using namespace hc::ui::test;

namespace {

// Creates an empty database, opens the window and clicks login; a failed login is only logged, and
// the window is returned anyway.
MainWindow& logIn(Workstation& ws)
{
    ws.makeDatabase({});
    MainWindow& w = ws.open();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    if (!w.isLoggedIn())
        qWarning("login failed");
    return w;
}

QString hint(Workstation& ws)
{
    return ws.window->hintLabel()->text();
}

} // namespace

class MeasureBlanksTest : public QObject {
    Q_OBJECT

private slots:
    void tabAndNumbersFillTheBlanks_data();
    void tabAndNumbersFillTheBlanks();
    void saveAsksOnceWhileBlanksRemain_data();
    void saveAsksOnceWhileBlanksRemain();
};

void MeasureBlanksTest::tabAndNumbersFillTheBlanks_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<QString>("box");
    QTest::newRow("small findings") << LayoutKind::Small << QStringLiteral("超声所见编辑框");
    QTest::newRow("large findings") << LayoutKind::Large << QStringLiteral("超声所见编辑框");
    QTest::newRow("small impression") << LayoutKind::Small << QStringLiteral("超声提示编辑框");
    QTest::newRow("large impression") << LayoutKind::Large << QStringLiteral("超声提示编辑框");
}

void MeasureBlanksTest::tabAndNumbersFillTheBlanks()
{
    QFETCH(LayoutKind, kind);
    QFETCH(QString, box);
    Workstation ws(kind);
    logIn(ws);
    auto* edit = ws.find<QPlainTextEdit>(box);
    edit->setFocus();
    // Each "mm" with no number before it counts as a blank, so this text has two.
    edit->setPlainText(QStringLiteral("大小约mmXmm"));
    QCOMPARE(hint(ws), QStringLiteral("还有2处尺寸未填写（Tab或F3到下一处，Shift+Tab到上一处）"));

    // Tab moves the cursor into the first blank, where "8" is typed; the second Tab moves to the
    // next blank.
    QTest::keyClick(edit, Qt::Key_Tab);
    QTest::keyClicks(edit, QStringLiteral("8"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QTest::keyClicks(edit, QStringLiteral("6"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("大小约8mmX6mm"));
    QCOMPARE(hint(ws), QStringLiteral("尺寸已全部填写"));

    // F3 goes forward, Shift+Tab back, both round the ends; the cursor stops just before the "mm".
    edit->setPlainText(QStringLiteral("大小约mmXmm，\n厚约mm"));
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(edit->textCursor().position(), 12);
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(edit->textCursor().position(), 6);
    QTest::keyClick(edit, Qt::Key_F3);
    QCOMPARE(edit->textCursor().position(), 12);
    QTest::keyClick(edit, Qt::Key_F3);
    QCOMPARE(edit->textCursor().position(), 3);
    QCOMPARE(hint(ws), QStringLiteral("还有3处尺寸未填写（Tab或F3到下一处，Shift+Tab到上一处）"));
    // Moving between blanks leaves the text as it was.
    QCOMPARE(edit->toPlainText(), QStringLiteral("大小约mmXmm，\n厚约mm"));

    // Without a blank, Tab inserts nothing and leaves the box as before.
    edit->setPlainText(QStringLiteral("肝脏大小正常。"));
    // Tab inserts no tab character when there is no blank to jump to.
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(edit->toPlainText(), QStringLiteral("肝脏大小正常。"));
}

void MeasureBlanksTest::saveAsksOnceWhileBlanksRemain_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

void MeasureBlanksTest::saveAsksOnceWhileBlanksRemain()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    logIn(ws);
    ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->setText(QStringLiteral("张三"));
    ws.find<QLineEdit>(QStringLiteral("性别编辑框"))->setText(QStringLiteral("女"));
    // Open blanks: "Xmm" and "厚约mm" in the findings plus two in "囊肿mmXmm", four in all; "8mm" is
    // filled.
    ws.find<QPlainTextEdit>(QStringLiteral("超声所见编辑框"))
        ->setPlainText(QStringLiteral("大小约8mmXmm，厚约mm"));
    ws.find<QPlainTextEdit>(QStringLiteral("超声提示编辑框"))->setPlainText(QStringLiteral("1、囊肿mmXmm"));
    auto* save = ws.find<QPushButton>(QStringLiteral("记录备案按钮"));

    // Answering No saves nothing.
    ws.prompter.answers = { false };
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(ws.prompter.questions.size(), std::size_t(1));
    QCOMPARE(ws.prompter.questions[0].title, QStringLiteral("询问"));
    QCOMPARE(ws.prompter.questions[0].text, QStringLiteral("还有4处尺寸未填写，仍然保存吗？"));
    QCOMPARE(ws.store.count(), 0);

    // A second click asks again, and Yes saves the text with its blanks still open.
    ws.prompter.answers = { true };
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(ws.prompter.questions.size(), std::size_t(2));
    QCOMPARE(ws.store.count(), 3);
    QCOMPARE(ws.store.recordAt(2)->findings, std::string("大小约8mmXmm，厚约mm"));

    // Turned off on 设置: saved without a question, and kept in set.dll.
    auto* quiet = ws.find<QCheckBox>(QStringLiteral("不提醒未填尺寸选择框"));
    QVERIFY(!quiet->isChecked());
    quiet->click();
    QVERIFY(!ws.settings->askAboutOpenBlanks());
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(ws.prompter.questions.size(), std::size_t(2));
    QCOMPARE(ws.store.count(), 4);
    hc::app::Settings reread(fsPath(ws.path(QStringLiteral("set.dll"))));
    reread.load();
    QVERIFY(!reread.askAboutOpenBlanks());
}

QTEST_MAIN(MeasureBlanksTest)
#include "measure_blanks_test.moc"
