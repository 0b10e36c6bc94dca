// Page 3 设置 in both layouts: the lists kept in set.dll and the 诊断 page's boxes
// that follow them, the password change, the report title, type, paper and font.

#include "ui_test_support.h"

#include <QKeyEvent>

#include "platform/ini_file.h"
#include "ui/hint_label.h"
#include "ui/settings_page.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

using namespace hc::ui;
using namespace hc::ui::test;
using namespace Qt::StringLiterals;

namespace {

// Collects every item text of the box in index order, so a test can compare a whole list at once;
// an empty box gives an empty list.
QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list.append(box->itemText(i));
    return list;
}

// The main window after login, on page 设置.
class SettingsRoom {
public:
    // The database is made before the window opens, with no examinations, because openWindow logs
    // in against it.
    explicit SettingsRoom(LayoutKind kind)
        : ws(kind)
    {
        ws.makeDatabase({});
        openWindow();
    }

    // Closes the window and starts again from the settings file.
    void restart()
    {
        // The window goes first, then the session, then a fresh Settings is read from set.dll. The
        // reopened window therefore shows only what was written to the file, not what the old
        // objects held in memory.
        ws.window.reset();
        ws.session.reset();
        ws.settings = std::make_unique<hc::app::Settings>(fsPath(ws.path(QStringLiteral("set.dll"))));
        ws.settings->load();
        ws.session = std::make_unique<hc::app::ProgramSession>(*ws.settings, ws.store, ws.machine());
        openWindow();
    }

    // Opens a new IniFile on set.dll for each call, so the value is what is on disk now.
    // "<missing>" tells an absent key apart from a key stored empty, which reads as QString().
    QString stored(const char* section, const char* key) const
    {
        return QString::fromStdString(hc::platform::IniFile(fsPath(ws.path(QStringLiteral("set.dll"))))
                                          .read(section, key, "<missing>"));
    }

    // Turns the UTF-16 literal into a QString and lets Workstation::find look the widget up by
    // that name.
    template <class W> W* find(const char16_t* stem) const { return ws.find<W>(QString::fromUtf16(stem)); }
    QComboBox* combo(const char16_t* stem) const { return find<QComboBox>(stem); }
    void press(const char16_t* stem) const { QTest::mouseClick(find<QPushButton>(stem), Qt::LeftButton); }
    // Types into an editable combo box and picks the action of its group.
    void listEdit(const char16_t* nameBox, const QString& name, const char16_t* actionBox,
        const QString& action, const char16_t* button) const
    {
        // The order matters: name text first, then the add or remove choice, and the button click
        // last, which acts on both.
        combo(nameBox)->setEditText(name);
        combo(actionBox)->setCurrentText(action);
        press(button);
    }
    QString lastMessage() const
    {
        // Gives an empty string when nothing has been prompted yet, so a comparison fails instead
        // of reading past an empty list.
        return ws.prompter.messages.empty() ? QString() : ws.prompter.messages.back().text;
    }
    QString lastTitle() const
    {
        return ws.prompter.messages.empty() ? QString() : ws.prompter.messages.back().title;
    }

    Workstation ws;

private:
    // Logs in with the confirm button alone, without typing a password, then brings 设置 to the
    // front. Both the constructor and restart use it.
    void openWindow()
    {
        ws.open();
        QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
        ws.window->pages()->setCurrentIndex(MainWindow::SettingsTab);
    }
};

// Typing, character by character, as a keyboard (or an input method) delivers it.
void typeText(QWidget* target, const QString& text)
{
    // Each character is sent as a KeyPress with Key_unknown and the character as its text, with no
    // release. It goes through the widget's key handling, which setText would skip.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
}

// These are item texts of the add/remove combo boxes, chosen through setCurrentText.
const QString kAdd = QStringLiteral("增加");
const QString kRemove = QStringLiteral("删除");

} // namespace

// Each slot has a _data twin that calls layouts_data, so every test runs in both layouts.
class SettingsPageTest : public QObject {
    Q_OBJECT

private slots:
    void layouts_data();
    void examiningDoctors_data() { layouts_data(); }
    void examiningDoctors();
    void departmentsAndReferringDoctors_data() { layouts_data(); }
    void departmentsAndReferringDoctors();
    void listEditsLeaveTheDiagnosisBoxes_data() { layouts_data(); }
    void listEditsLeaveTheDiagnosisBoxes();
    void passwordChange_data() { layouts_data(); }
    void passwordChange();
    void failedPasswordChangeChangesNothing_data() { layouts_data(); }
    void failedPasswordChangeChangesNothing();
    void relockBoxMaskedAfterPasswordChange_data() { layouts_data(); }
    void relockBoxMaskedAfterPasswordChange();
    void reportTitle_data() { layouts_data(); }
    void reportTitle();
    void reportOptions_data() { layouts_data(); }
    void reportOptions();
};

void SettingsPageTest::layouts_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

void SettingsPageTest::examiningDoctors()
{
    QFETCH(LayoutKind, kind);
    SettingsRoom room(kind);
    // Works the examining doctor group: its name box, its add/remove box and its button.
    const auto edit = [&](const QString& name, const QString& action) {
        room.listEdit(u"超声医师设置组合框", name, u"超声增删组合框", action, u"超声增删按钮");
    };

    // Two in a row, the first typed with inner spaces: both stored, without spaces.
    edit(QStringLiteral(" 张 三 "), kAdd);
    // A success uses the title 操作成功 and the Information icon; the refusals below use 提示.
    QCOMPARE(room.lastTitle(), QStringLiteral("操作成功"));
    QCOMPARE(room.lastMessage(), QStringLiteral("此名单已加入检查医师列表中。"));
    QCOMPARE(room.ws.prompter.messages.back().icon, Prompter::Icon::Information);
    edit(QStringLiteral("李四"), kAdd);
    // Entries are stored in order, each followed by §, with all spaces taken out: " 张 三 " is
    // stored as 张三.
    QCOMPARE(room.stored("jcys", "jcysxm"), QStringLiteral("张三§李四§"));
    // The 诊断 page's examining doctor box takes the same list at once.
    QCOMPARE(items(room.combo(u"检查医师组合框")), QStringList({ u"张三"_s, u"李四"_s }));

    // A name of spaces only counts as empty. "李 四" becomes 李四 once its spaces are taken out, so it
    // is a duplicate. 王五 was never added, so it cannot be removed.
    const struct {
        QString name, action, message;
    } refusals[] = {
        { QStringLiteral("  "), kAdd, QStringLiteral("请指定具体名单再操作。") },
        { QStringLiteral("李 四"), kAdd, QStringLiteral("此名单于已存在于列表中，无需添加。") },
        { QStringLiteral("王五"), kRemove, QStringLiteral("此名单并不在列表中，无需删除。") },
    };
    for (const auto& r : refusals) {
        edit(r.name, r.action);
        QCOMPARE(room.lastTitle(), QStringLiteral("提示"));
        QCOMPARE(room.lastMessage(), r.message);
    }
    // None of the three refusals touched the file.
    QCOMPARE(room.stored("jcys", "jcysxm"), QStringLiteral("张三§李四§"));

    // After a restart both boxes are filled from jcys/jcysxm in stored order.
    room.restart();
    QCOMPARE(items(room.combo(u"检查医师组合框")), QStringList({ u"张三"_s, u"李四"_s }));
    QCOMPARE(items(room.combo(u"超声医师设置组合框")), QStringList({ u"张三"_s, u"李四"_s }));

    edit(QStringLiteral("张三"), kRemove);
    QCOMPARE(room.lastMessage(), QStringLiteral("此名单已从列表中删除。"));
    // Removing the first entry leaves the rest with its § ending.
    QCOMPARE(room.stored("jcys", "jcysxm"), QStringLiteral("李四§"));
    QCOMPARE(items(room.combo(u"检查医师组合框")), QStringList({ u"李四"_s }));
    QCOMPARE(items(room.combo(u"超声医师设置组合框")), QStringList({ u"李四"_s }));
}

void SettingsPageTest::departmentsAndReferringDoctors()
{
    QFETCH(LayoutKind, kind);
    SettingsRoom room(kind);
    const auto department = [&](const QString& name, const QString& action) {
        // Works the department group on 设置.
        room.listEdit(u"送检科室设置组合框", name, u"送检科室增删组合框", action, u"送检科室增删按钮");
    };
    const auto doctor = [&](const QString& dept, const QString& name, const QString& action) {
        // Referring doctors are kept per department, so the department is chosen in 送检科室选择组合框
        // before the doctor is edited.
        room.combo(u"送检科室选择组合框")->setEditText(dept);
        room.listEdit(u"送检医师选择组合框", name, u"送检医师增删组合框", action, u"送检医师增删按钮");
    };

    department(QStringLiteral("内 科"), kAdd);
    QCOMPARE(room.lastMessage(), QStringLiteral("此科室已加入送检科室列表中。"));
    department(QStringLiteral("外科"), kAdd);
    // Adding a department writes an empty key under sjks, which reads as QString() and not
    // "<missing>"; its doctors go into that key later.
    QCOMPARE(room.stored("sjks", "内科"), QString());
    for (const char16_t* stem : { u"送检科室组合框", u"送检科室设置组合框", u"送检科室选择组合框" })
        QCOMPARE(items(room.combo(stem)), QStringList({ u"内科"_s, u"外科"_s }));
    // The export bar's box always starts with 所有科, followed by the departments.
    QCOMPARE(items(room.combo(u"导出科组合框")), QStringList({ u"所有科"_s, u"内科"_s, u"外科"_s }));
    department(QStringLiteral("外科"), kAdd);
    QCOMPARE(room.lastMessage(), QStringLiteral("此科室已存在于送检科室列表中，无需添加。"));

    // Page 1 shows 内科: its referring doctors follow the page's list.
    room.combo(u"送检科室组合框")->setCurrentText(QStringLiteral("内科"));
    // Here too the spaces are taken out: "王 医生" is stored as 王医生.
    doctor(QStringLiteral("内科"), QStringLiteral("王 医生"), kAdd);
    QCOMPARE(room.lastMessage(), QStringLiteral("此名单已添加到当前科室中。"));
    doctor(QStringLiteral("内科"), QStringLiteral("赵医生"), kAdd);
    // A department's doctors are stored like the examining doctors: in order, each followed by §.
    QCOMPARE(room.stored("sjks", "内科"), QStringLiteral("王医生§赵医生§"));
    QCOMPARE(items(room.combo(u"送检医师组合框")), QStringList({ u"王医生"_s, u"赵医生"_s }));
    // Unlike a duplicate department, a duplicate doctor raises no prompt at all, so only the
    // message count is checked.
    const auto before = room.ws.prompter.messages.size();
    doctor(QStringLiteral("内科"), QStringLiteral("王医生"), kAdd); // already there: nothing
    QCOMPARE(room.ws.prompter.messages.size(), before);
    // An empty department is refused before the name is looked at.
    doctor(QString(), QStringLiteral("王医生"), kAdd);
    QCOMPARE(room.lastMessage(), QStringLiteral("请选择一个科室。"));
    doctor(QStringLiteral("内科"), QString(), kAdd);
    QCOMPARE(room.lastMessage(), QStringLiteral("请选择或填写医师姓名。"));

    // Choosing the department lists its doctors, none selected.
    room.combo(u"送检科室选择组合框")->setCurrentIndex(1);
    // 内科 sits at index 0. Going to 外科 and back makes the index change, so the doctor list is
    // loaded again with nothing chosen.
    room.combo(u"送检科室选择组合框")->setCurrentIndex(0);
    QCOMPARE(items(room.combo(u"送检医师选择组合框")), QStringList({ u"王医生"_s, u"赵医生"_s }));
    QCOMPARE(room.combo(u"送检医师选择组合框")->currentText(), QString());

    doctor(QStringLiteral("内科"), QStringLiteral("王医生"), kRemove);
    QCOMPARE(room.lastMessage(), QStringLiteral("此名单已从当前科室中删除。"));
    // 王医生 is taken out of the key; 赵医生§ remains.
    QCOMPARE(room.stored("sjks", "内科"), QStringLiteral("赵医生§"));
    // The 诊断 referring doctor box follows, since page 1 still shows 内科.
    QCOMPARE(items(room.combo(u"送检医师组合框")), QStringList({ u"赵医生"_s }));

    // Deleting the department deletes its doctors from the file as well.
    department(QStringLiteral("内科"), kRemove);
    QCOMPARE(room.lastMessage(), QStringLiteral("此科室已从送检科室列表中删除。"));
    // Removing the department deletes its whole key, so its doctors go from the file too.
    QCOMPARE(room.stored("sjks", "内科"), QStringLiteral("<missing>"));
    for (const char16_t* stem : { u"送检科室组合框", u"送检科室设置组合框", u"送检科室选择组合框" })
        QCOMPARE(items(room.combo(stem)), QStringList({ u"外科"_s }));
    QCOMPARE(items(room.combo(u"导出科组合框")), QStringList({ u"所有科"_s, u"外科"_s }));
    // Removing it again is refused, and the export list stays as it was.
    department(QStringLiteral("内科"), kRemove);
    QCOMPARE(room.lastMessage(), QStringLiteral("此科室不在送检科室列表中，无需删除。"));
    QCOMPARE(items(room.combo(u"导出科组合框")), QStringList({ u"所有科"_s, u"外科"_s }));
    // The last one goes too, and the export bar keeps only "所有科".
    department(QStringLiteral("外科"), kRemove);
    // With no departments left, the 诊断 department box is empty, but the export box keeps 所有科.
    QCOMPARE(items(room.combo(u"导出科组合框")), QStringList({ u"所有科"_s }));
    QCOMPARE(items(room.combo(u"送检科室组合框")), QStringList());
}

// What the physician typed or picked on 诊断 stays while the lists under it change
// on 设置: adding the first entry of an empty list, or removing the shown entry.
void SettingsPageTest::listEditsLeaveTheDiagnosisBoxes()
{
    QFETCH(LayoutKind, kind);
    SettingsRoom room(kind);
    QComboBox* examining = room.combo(u"检查医师组合框");
    QComboBox* department = room.combo(u"送检科室组合框");
    QComboBox* referring = room.combo(u"送检医师组合框");
    // The boxes are filled by typing into their line edits, as a physician would, before any list
    // has entries.
    typeText(examining->lineEdit(), QStringLiteral("陈思远"));
    typeText(department->lineEdit(), QStringLiteral("骨科"));
    typeText(referring->lineEdit(), QStringLiteral("刘医生"));

    // Each of the three lists gets its first entry; the referring doctor goes under 骨科, which is
    // chosen first.
    room.listEdit(u"超声医师设置组合框", QStringLiteral("张三"), u"超声增删组合框", kAdd, u"超声增删按钮");
    room.listEdit(
        u"送检科室设置组合框", QStringLiteral("骨科"), u"送检科室增删组合框", kAdd, u"送检科室增删按钮");
    room.combo(u"送检科室选择组合框")->setEditText(QStringLiteral("骨科"));
    room.listEdit(
        u"送检医师选择组合框", QStringLiteral("王五"), u"送检医师增删组合框", kAdd, u"送检医师增删按钮");
    // The lists gain the entries, but the typed texts below stay as they were.
    QCOMPARE(items(examining), QStringList({ u"张三"_s }));
    QCOMPARE(items(department), QStringList({ u"骨科"_s }));
    QCOMPARE(items(referring), QStringList({ u"王五"_s }));
    QCOMPARE(examining->currentText(), QStringLiteral("陈思远"));
    QCOMPARE(department->currentText(), QStringLiteral("骨科"));
    QCOMPARE(referring->currentText(), QStringLiteral("刘医生"));

    // Entries picked on 诊断, then removed from their lists on 设置.
    examining->setCurrentIndex(0);
    // Index 0 picks 王五, as index 0 of the examining box picks 张三; the department box keeps the
    // typed 骨科.
    referring->setCurrentIndex(0);
    // The doctor is removed while its department still exists, since removing the department would
    // take the doctor with it.
    room.listEdit(u"超声医师设置组合框", QStringLiteral("张三"), u"超声增删组合框", kRemove, u"超声增删按钮");
    room.listEdit(
        u"送检医师选择组合框", QStringLiteral("王五"), u"送检医师增删组合框", kRemove, u"送检医师增删按钮");
    room.listEdit(
        u"送检科室设置组合框", QStringLiteral("骨科"), u"送检科室增删组合框", kRemove, u"送检科室增删按钮");
    // All three lists are now empty, yet each box still shows the entry it had.
    QCOMPARE(items(examining), QStringList());
    QCOMPARE(items(referring), QStringList());
    QCOMPARE(items(department), QStringList());
    QCOMPARE(examining->currentText(), QStringLiteral("张三"));
    QCOMPARE(department->currentText(), QStringLiteral("骨科"));
    QCOMPARE(referring->currentText(), QStringLiteral("王五"));
}

void SettingsPageTest::passwordChange()
{
    QFETCH(LayoutKind, kind);
    SettingsRoom room(kind);
    // The starting password is set on the settings directly, with the cheapest cost, so no page
    // step is needed.
    room.ws.settings->setPassword("old1", hc::app::PasswordCost::Minimal);
    auto* oldBox = room.find<QLineEdit>(u"原密码编辑框");
    auto* newBox = room.find<QLineEdit>(u"新密码编辑框");
    auto* confirmBox = room.find<QLineEdit>(u"再确认编辑框");
    const auto change = [&](const QString& o, const QString& n, const QString& c) {
        oldBox->setText(o);
        newBox->setText(n);
        confirmBox->setText(c);
        room.press(u"密码设置按钮");
    };

    // With a wrong old password, only the old box is cleared; the new one keeps its text, and the
    // password stays old1.
    change(QStringLiteral("wrong"), QStringLiteral("new2"), QStringLiteral("new2"));
    QCOMPARE(room.lastMessage(), QStringLiteral("原密码不正确，请重新输入。"));
    QVERIFY(oldBox->text().isEmpty());
    QCOMPARE(newBox->text(), QStringLiteral("new2"));
    QVERIFY(room.ws.settings->passwordMatches("old1"));

    // If the new password and its confirmation differ, both are cleared and the old box is kept.
    change(QStringLiteral("old1"), QStringLiteral("new2"), QStringLiteral("new3"));
    QCOMPARE(room.lastMessage(), QStringLiteral("新密码与确认码不一致，请重新填写。"));
    QVERIFY(newBox->text().isEmpty() && confirmBox->text().isEmpty());
    QCOMPARE(oldBox->text(), QStringLiteral("old1"));

    // Full-width characters and spaces typed count as their plain forms.
    change(QStringLiteral("ｏｌｄ１"), QStringLiteral("n e w2"), QStringLiteral("new2"));
    // ｏｌｄ１ matches old1, and "n e w2" equals new2 once its spaces are out, so the change succeeds
    // and all three boxes are emptied.
    QCOMPARE(room.lastMessage(), QStringLiteral("修改密码成功"));
    QVERIFY(oldBox->text().isEmpty() && newBox->text().isEmpty() && confirmBox->text().isEmpty());
    // jcys/dlmm holds an encoded argon2id digest, never the password itself.
    const QString digest = room.stored("jcys", "dlmm");
    QVERIFY2(digest.startsWith(QStringLiteral("$argon2id$")), qPrintable(digest));
    QVERIFY(!digest.contains(QStringLiteral("new2")));
    QVERIFY(room.ws.settings->passwordMatches("new2"));

    // The empty password removes it.
    change(QStringLiteral("new2"), QString(), QString());
    // An empty new password with an empty confirmation writes an empty dlmm and leaves no password
    // set.
    QCOMPARE(room.stored("jcys", "dlmm"), QString());
    QVERIFY(!room.ws.settings->hasPassword());
}

// The digest cannot be made (the machine is out of memory): the change is reported
// as failed, and the old password, the file and the boxes stay as they were.
void SettingsPageTest::failedPasswordChangeChangesNothing()
{
    QFETCH(LayoutKind, kind);
    SettingsRoom room(kind);
    // setPassword reports success, which this test needs before it makes the digest step fail.
    QVERIFY(room.ws.settings->setPassword("old1", hc::app::PasswordCost::Minimal));
    const QString digest = room.stored("jcys", "dlmm");
    // A digest maker that gives an empty string stands for a digest that could not be made.
    room.ws.settings->setPasswordDigestMaker(
        [](std::string_view, hc::app::PasswordCost) { return std::string(); });
    room.find<QLineEdit>(u"原密码编辑框")->setText(QStringLiteral("old1"));
    room.find<QLineEdit>(u"新密码编辑框")->setText(QStringLiteral("new2"));
    room.find<QLineEdit>(u"再确认编辑框")->setText(QStringLiteral("new2"));
    room.press(u"密码设置按钮");
    // Only the start of the message is checked, since more text may follow 修改密码失败.
    QVERIFY2(room.lastMessage().startsWith(QStringLiteral("修改密码失败")), qPrintable(room.lastMessage()));
    QCOMPARE(room.lastTitle(), QStringLiteral("提示"));
    QCOMPARE(room.stored("jcys", "dlmm"), digest);
    QVERIFY(room.ws.settings->passwordMatches("old1"));
    // On failure the new password stays in its box, so it can be tried again.
    QCOMPARE(room.find<QLineEdit>(u"新密码编辑框")->text(), QStringLiteral("new2"));
}

// After a password is set on 设置, the re-lock page asks for it in a masked box,
// also when it is typed without clicking into the box first.
void SettingsPageTest::relockBoxMaskedAfterPasswordChange()
{
    QFETCH(LayoutKind, kind);
    SettingsRoom room(kind); // logged in without a password
    // The old password box is left empty, since no password was set at login.
    room.find<QLineEdit>(u"新密码编辑框")->setText(QStringLiteral("abc"));
    room.find<QLineEdit>(u"再确认编辑框")->setText(QStringLiteral("abc"));
    room.press(u"密码设置按钮");
    QCOMPARE(room.lastMessage(), QStringLiteral("修改密码成功"));

    // Showing the login tab locks the program again.
    room.ws.window->pages()->setCurrentIndex(MainWindow::LoginTab);
    auto* box = room.find<QLineEdit>(u"登陆码编辑框");
    QCOMPARE(box->echoMode(), QLineEdit::Password);
    // The text is typed without a click into the box, and the box must still mask it afterwards.
    typeText(box, QStringLiteral("abc"));
    QCOMPARE(box->echoMode(), QLineEdit::Password);
    // Return submits the password; the right one opens the 诊断 page.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(room.ws.window->pages()->currentIndex(), int(MainWindow::DiagnosisTab));
}

void SettingsPageTest::reportTitle()
{
    QFETCH(LayoutKind, kind);
    SettingsRoom room(kind);
    auto* box = room.find<QLineEdit>(u"报告单标题编辑框");
    // With no bgdbt stored, the box shows this default title.
    QCOMPARE(box->text(), QStringLiteral("XX医院超声影像报告单"));

    box->setText(QStringLiteral("清河 医院超声影像报告单"));
    room.press(u"报告单标题按钮");
    QCOMPARE(room.lastMessage(), QStringLiteral("报告单标题设置成功"));
    // The title is stored with its spaces removed, and the settings object holds the same text.
    QCOMPARE(room.stored("set", "bgdbt"), QStringLiteral("清河医院超声影像报告单"));
    QCOMPARE(room.ws.settings->reportTitle(), "清河医院超声影像报告单");

    // Characters GBK lacks are named and nothing changes.
    box->setText(QStringLiteral("청河医院😀报告单"));
    // A title is checked against GBK before it is saved. Each character GBK cannot hold is listed
    // in the message, joined by 、, before \r\n, and nothing is stored.
    room.press(u"报告单标题按钮");
    QCOMPARE(room.lastMessage(),
        QStringLiteral("报告单标题中有无法保存的字符：청、😀\r\n请改用其他字符。报告单标题没有改变。"));
    QCOMPARE(room.stored("set", "bgdbt"), QStringLiteral("清河医院超声影像报告单"));
    QCOMPARE(room.ws.settings->reportTitle(), "清河医院超声影像报告单");

    // Cleared: this run prints the short title, the next start the default one.
    box->setText(QStringLiteral("  "));
    // A blank title shows the short title, with a trailing space, in the message. It keeps the
    // short title for this run and stores an empty bgdbt, so the next start falls back to the
    // default.
    room.press(u"报告单标题按钮");
    QCOMPARE(room.lastMessage(), QStringLiteral("报告单标题：超声影像报告单 "));
    QCOMPARE(room.ws.settings->reportTitle(), "超声影像报告单");
    QCOMPARE(room.stored("set", "bgdbt"), QString());
    room.restart();
    QCOMPARE(room.find<QLineEdit>(u"报告单标题编辑框")->text(), QStringLiteral("XX医院超声影像报告单"));
}

void SettingsPageTest::reportOptions()
{
    QFETCH(LayoutKind, kind);
    SettingsRoom room(kind);
    // The same window is used across tab changes below, so widgets found once remain valid.
    MainWindow& w = *room.ws.window;

    // Report type: 快速描述 follows at once.
    room.combo(u"报告类型组合框")->setCurrentIndex(1);
    // Report type index 1 stores "1"; index 0, below, stores an empty value.
    QCOMPARE(room.stored("set", "bgdlx"), QStringLiteral("1"));
    w.pages()->setCurrentIndex(MainWindow::DiagnosisTab);
    auto* findings = room.find<QPlainTextEdit>(u"超声所见编辑框");
    // Ticking the liver box gives the quick description something to write.
    QTest::mouseClick(room.find<QCheckBox>(u"肝脏选择框"), Qt::LeftButton);
    room.press(u"快速描述按钮");
    QVERIFY(!findings->toPlainText().isEmpty());
    // Type 1 writes findings without CDFI; type 0, below, writes them with CDFI.
    QVERIFY2(!findings->toPlainText().contains(QStringLiteral("CDFI")), qPrintable(findings->toPlainText()));
    // The findings are cleared so the second check sees only the text written under type 0.
    findings->clear();
    w.pages()->setCurrentIndex(MainWindow::SettingsTab);
    room.combo(u"报告类型组合框")->setCurrentIndex(0);
    QCOMPARE(room.stored("set", "bgdlx"), QString());
    // The button is clicked while 设置 is in front; the liver box is still ticked.
    room.press(u"快速描述按钮");
    QVERIFY(findings->toPlainText().contains(QStringLiteral("CDFI")));

    // Paper: stored, told in the hint line, and shown again when the page comes back.
    room.combo(u"报告纸张组合框")->setCurrentIndex(1);
    // Paper index 1 means A4 and stores "1", and the hint line tells which paper is in use.
    QCOMPARE(room.stored("set", "bgdzz"), QStringLiteral("1"));
    QCOMPARE(w.hintLabel()->text(),
        QStringLiteral("当前用A4纸打印报告，若需16开纸打印请右击<打印报告>按钮或到设置标签页进行设置。"));
    // The setting is changed behind the page's back. Leaving and coming back to 设置 reloads the box
    // from the settings, so it shows index 0.
    room.ws.settings->setPaperA4(false); // as the print button's menu would
    w.pages()->setCurrentIndex(MainWindow::DiagnosisTab);
    w.pages()->setCurrentIndex(MainWindow::SettingsTab);
    QCOMPARE(room.combo(u"报告纸张组合框")->currentIndex(), 0);

    // Font size: the three report boxes and set/ztdx.
    room.combo(u"字体大小组合框")->setCurrentIndex(4);
    // Index 4 stores 14, and all three report boxes then use a 14-point font.
    QCOMPARE(room.stored("set", "ztdx"), QStringLiteral("14"));
    for (const char16_t* stem : { u"超声所见编辑框", u"超声提示编辑框", u"备注编辑框" })
        QCOMPARE(room.find<QPlainTextEdit>(stem)->font().pointSize(), 14);

    // Personal template button and capture mode are stored at once.
    auto* showButton = room.find<QCheckBox>(u"显示个人模板按钮选择框");
    // Unticked by default; ticking stores 显示 and unticking stores 默认.
    QVERIFY(!showButton->isChecked());
    showButton->click();
    QCOMPARE(room.stored("set", "xsanniu"), QStringLiteral("显示"));
    showButton->click();
    QCOMPARE(room.stored("set", "xsanniu"), QStringLiteral("默认"));
    // Capture card is the default. The two radio buttons exclude each other, and choosing video
    // stores cjfs "1".
    QVERIFY(room.find<QRadioButton>(u"采集卡取图单选框")->isChecked());
    room.find<QRadioButton>(u"视频框取图单选框")->click();
    QCOMPARE(room.stored("set", "cjfs"), QStringLiteral("1"));
    QVERIFY(!room.find<QRadioButton>(u"采集卡取图单选框")->isChecked());

    // The logo check box: cleared stores "不显" (ticking it opens the logo window).
    auto* logo = room.find<QCheckBox>(u"显示标志选择框");
    // The logo box is ticked by default. Only unticking is tried, because ticking opens the logo
    // window.
    QVERIFY(logo->isChecked());
    logo->click();
    QCOMPARE(room.stored("BZTP", "bztp"), QStringLiteral("不显"));
}

QTEST_MAIN(SettingsPageTest)
#include "settings_page_test.moc"
