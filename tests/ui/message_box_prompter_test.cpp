// The program's real message boxes: the title, the text exactly as the program wrote it
// (line breaks included), the icon, the buttons and the default button a user sees, and
// the answer that comes back; and the save dialog offering several file types.

#include "ui/message_box_prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using hc::ui::MessageBoxPrompter;
using hc::ui::Prompter;

namespace {

// Captures what the message box showed; found stays false when no message box was the active modal
// widget as the timer fired.
struct SeenBox {
    bool found = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QSize textSize;
};

// The size of the text a box shows, for comparing line breaks.
QSize textSizeOf(QMessageBox& box)
{
    // qt_msgbox_label is the object name of the label inside QMessageBox; its size hint grows with
    // the number of lines, and an empty QSize comes back when it is missing.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return label ? label->sizeHint() : QSize();
}

// Looks at the box once its modal loop runs, then presses the given button.
void answerNextBox(SeenBox& seen, QMessageBox::StandardButton press)
{
    // A zero timer fires once the event loop runs, which happens inside the modal loop of the
    // prompter call, so this must be queued before that call; seen is captured by reference and
    // has to outlive the call.
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.found = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        // A box may have no default button, which is recorded as NoButton.
        seen.defaultButton
            = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        seen.textSize = textSizeOf(*box);
        // Pressing the button ends the modal loop and returns control to the prompter call.
        box->button(press)->click();
    });
}

} // namespace

class MessageBoxPrompterTest : public QObject {
    Q_OBJECT

private slots:
    void inform_data();
    void inform();
    void askYesNo_data();
    void askYesNo();
    void saveFileNameOfType_data();
    void saveFileNameOfType();
};

void MessageBoxPrompterTest::inform_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("shownIcon");
    // The first row breaks its line with CR LF; each row maps a Prompter::Icon to the QMessageBox
    // icon it should show.
    QTest::newRow("two lines, information")
        << QStringLiteral("提示")
        << QStringLiteral(
               "数据库不正确！\r\n请点击新建按钮新建一个数据库，或点击浏览按钮指定本软件以前创建的数据库。")
        << int(Prompter::Icon::Information) << int(QMessageBox::Information);
    QTest::newRow("one line, no icon") << QStringLiteral("提示") << QStringLiteral("您输入的密码不正确。")
                                       << int(Prompter::Icon::None) << int(QMessageBox::NoIcon);
    QTest::newRow("warning") << QStringLiteral("错误") << QStringLiteral("排除字与搜索内容有重叠！")
                             << int(Prompter::Icon::Warning) << int(QMessageBox::Warning);
}

void MessageBoxPrompterTest::inform()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(int, shownIcon);
    MessageBoxPrompter prompter;
    SeenBox seen;
    answerNextBox(seen, QMessageBox::Ok);
    // Blocks until the timer presses Ok.
    prompter.inform(nullptr, title, text, Prompter::Icon(icon));

    QVERIFY(seen.found);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, text);
    QCOMPARE(int(seen.icon), shownIcon);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // CR LF breaks the line once, as LF does: the same lines in the same space.
    QVERIFY(seen.textSize.isValid());
    // A reference box with LF-only breaks is shown so it lays out like the box that was seen;
    // equal text sizes mean CR LF gave one break, not two.
    QMessageBox lf(
        QMessageBox::Information, title, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    lf.show();
    QCOMPARE(seen.textSize, textSizeOf(lf));
}

void MessageBoxPrompterTest::askYesNo_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("defaultYes");
    QTest::addColumn<bool>("pressYes");
    // The near-limit question defaults to No and is answered both ways; the upgrade question
    // defaults to Yes.
    const QString nearLimit = QStringLiteral(
        "当前数据库数据量接近上限，请点击新建按钮另建一个数据库。\r\n是否仍登录当前数据库？");
    const QString upgrade
        = QStringLiteral("当前数据库需要升级以适应新版软件，升级过程可能要几分钟至十几分钟，请问是否升级？");
    QTest::newRow("near limit, No default, answered Yes")
        << QStringLiteral("提示") << nearLimit << false << true;
    QTest::newRow("near limit, No default, answered No")
        << QStringLiteral("提示") << nearLimit << false << false;
    QTest::newRow("upgrade, Yes default, answered Yes")
        << QStringLiteral("提示：") << upgrade << true << true;
}

void MessageBoxPrompterTest::askYesNo()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, defaultYes);
    QFETCH(bool, pressYes);
    MessageBoxPrompter prompter;
    SeenBox seen;
    answerNextBox(seen, pressYes ? QMessageBox::Yes : QMessageBox::No);
    // The answer must be true only when Yes was pressed.
    const bool answer = prompter.askYesNo(nullptr, title, text, defaultYes);

    QVERIFY(seen.found);
    QCOMPARE(answer, pressYes);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(seen.defaultButton, defaultYes ? QMessageBox::Yes : QMessageBox::No);
}

void MessageBoxPrompterTest::saveFileNameOfType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("returned");
    // The chosen filter's extension is added when none is typed; a typed .xls is kept even with
    // the xlsx filter chosen.
    QTest::newRow("first type, no extension") << 0 << QStringLiteral("月报") << QStringLiteral("月报.xls");
    QTest::newRow("second type, no extension") << 1 << QStringLiteral("月报") << QStringLiteral("月报.xlsx");
    QTest::newRow("second type, extension typed")
        << 1 << QStringLiteral("月报.xls") << QStringLiteral("月报.xls");
}

void MessageBoxPrompterTest::saveFileNameOfType()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, returned);
    const QStringList filters { QStringLiteral("EXCEL (*.xls)"), QStringLiteral("EXCEL 2007 (*.xlsx)") };
    QTemporaryDir dir;
    QStringList shownTypes;
    // Chooses the type and types the name as a user does, then presses Save.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!types || !name) {
            dialog->reject();
            return;
        }
        for (int i = 0; i < types->count(); ++i)
            shownTypes << types->itemText(i);
        // Each Down press moves one filter on from the first, reaching index type.
        for (int i = 0; i < type; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        name->setText(typed);
        // accept is invoked through the meta-object system, as if Save were pressed.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    MessageBoxPrompter prompter;
    QString chosen;
    // chosen receives the filter that was selected in the dialog.
    const QString file
        = prompter.saveFileNameOfType(nullptr, QStringLiteral("导出EXCEL"), dir.path(), filters, &chosen);

    QCOMPARE(shownTypes, filters);
    QCOMPARE(chosen, filters[type]);
    QCOMPARE(file, dir.filePath(returned));
}

QTEST_MAIN(MessageBoxPrompterTest)
#include "message_box_prompter_test.moc"
