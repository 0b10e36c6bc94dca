// Login and database choice in both layouts: the password rules, a new database with
// the password choice window, the re-lock and unlock, the upgrade question and the
// messages for databases that cannot be used.

#include "ui_test_support.h"

#include "ui/record_tree_model.h"
#include "ui/record_page.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>

using namespace hc::ui;
using namespace hc::ui::test;

namespace {

const QString kWrongPassword = QStringLiteral("密码有误，请重新填写。");
const QString kBadDatabase = QStringLiteral(
    "数据库不正确！\r\n请点击新建按钮新建一个数据库，或点击浏览按钮指定本软件以前创建的数据库。");
const QString kUpgradeQuestion
    = QStringLiteral("当前数据库需要升级以适应新版软件，升级过程可能要几分钟至十几分钟，请问是否升级？");

// Adds the "kind" column that every data function here declares first, so each row must stream its
// LayoutKind before any other value.
void addLayoutColumn()
{
    QTest::addColumn<LayoutKind>("kind");
}

QByteArray layoutTag(LayoutKind kind)
{
    // Prefix for row names, so that a row reads for example "small box untouched" or "large
    // wrong".
    return kind == LayoutKind::Small ? "small" : "large";
}

void clickLogin(Workstation& ws)
{
    // Widgets are looked up by object name, so renaming the button in the window breaks every test
    // that logs in.
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
}

void typePassword(Workstation& ws, const QString& text)
{
    auto* box = ws.find<QLineEdit>(QStringLiteral("登陆码编辑框"));
    // The click gives the box focus before it is emptied; withoutPassword expects such a click to
    // leave the box masked and empty.
    QTest::mouseClick(box, Qt::LeftButton);
    box->clear();
    box->insert(text); // typed, also where QTest has no key for the character
}

QTabWidget* tabs(Workstation& ws)
{
    return ws.find<QTabWidget>(QStringLiteral("主高级选择夹"));
}

// Tabs 1 to 4 are the pages behind the login; tab 0 is the login page itself and is not checked.
bool pagesUnlocked(Workstation& ws)
{
    for (int page = 1; page <= 4; ++page)
        if (!tabs(ws)->isTabEnabled(page))
            return false;
    return true;
}

bool pagesLocked(Workstation& ws)
{
    // This is not the negation of pagesUnlocked: it needs all four pages disabled, so a mix of
    // enabled and disabled pages makes both functions return false.
    for (int page = 1; page <= 4; ++page)
        if (tabs(ws)->isTabEnabled(page))
            return false;
    return true;
}

// The password choice window, driven as a user would: pick a radio button, type, press 确定.
struct PasswordChoice {
    // False means the step picks the no-password radio button, and first and second are ignored.
    bool setPassword = false;
    QString first;
    QString second;
};

// Returns a script for the fake prompter that runs the steps in order until the window accepts.
// steps is captured by value, and stayedOpen, when given, must outlive the script. For each
// pressed 确定 it records true if the window stayed open.
std::function<void(QDialog&)> choosePassword(std::vector<PasswordChoice> steps, std::vector<bool>* stayedOpen = nullptr)
{
    return [steps, stayedOpen](QDialog& dialog) {
        // The window must open on the no-password choice; a failed check here ends the script
        // before any step runs.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("是否设置软件登录密码"));
        QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("不设登录密码单选框"))->isChecked());
        auto* first = dialog.findChild<QLineEdit*>(QStringLiteral("新密码编辑框"));
        auto* second = dialog.findChild<QLineEdit*>(QStringLiteral("新密码确认编辑框"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("确认登录密码按钮"));
        for (const PasswordChoice& step : steps) {
            if (step.setPassword) {
                // Clicking into a box picks "我要设置密码".
                QTest::mouseClick(first, Qt::LeftButton);
                QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("我要设置密码单选框"))->isChecked());
                first->insert(step.first);
                second->insert(step.second);
            } else {
                // Set directly rather than clicked, so the password boxes keep whatever text they
                // had.
                dialog.findChild<QRadioButton*>(QStringLiteral("不设登录密码单选框"))->setChecked(true);
            }
            QTest::mouseClick(ok, Qt::LeftButton);
            if (stayedOpen)
                stayedOpen->push_back(dialog.result() != QDialog::Accepted);
            // The first accepted step ends the script, so any steps after it are never run.
            if (dialog.result() == QDialog::Accepted)
                return;
            // A step that was refused must leave both boxes empty, ready for the next pair.
            QCOMPARE(first->text(), QString());
            QCOMPARE(second->text(), QString());
        }
    };
}

} // namespace

// Each slot with a matching _data slot runs once per row of that table. The shared layouts_data
// gives one row per layout.
class LoginTest : public QObject {
    Q_OBJECT

private slots:
    void withoutPassword_data();
    void withoutPassword();
    void withPassword_data();
    void withPassword();
    void newDatabaseThenLogin_data();
    void newDatabaseThenLogin();
    void newDatabaseCancelled_data() { layouts_data(); }
    void newDatabaseCancelled();
    void browse_data() { layouts_data(); }
    void browse();
    void relockAndUnlock_data() { layouts_data(); }
    void relockAndUnlock();
    void upgradeQuestion_data();
    void upgradeQuestion();
    void searchIndexBuiltAtLogin_data() { layouts_data(); }
    void searchIndexBuiltAtLogin();
    void unusableDatabase_data();
    void unusableDatabase();
    void pathWithSpaces_data() { layouts_data(); }
    void pathWithSpaces();
    void companionSizeQuestion_data();
    void companionSizeQuestion();

private:
    void layouts_data();
};

void LoginTest::layouts_data()
{
    addLayoutColumn();
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

void LoginTest::withoutPassword_data()
{
    addLayoutColumn();
    // Four rows: each layout, with the password box left alone or clicked into before the login.
    QTest::addColumn<bool>("clickIntoBox");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        QTest::newRow(layoutTag(kind) + " box untouched") << kind << false;
        QTest::newRow(layoutTag(kind) + " box clicked") << kind << true;
    }
}

void LoginTest::withoutPassword()
{
    QFETCH(LayoutKind, kind);
    QFETCH(bool, clickIntoBox);
    Workstation ws(kind);
    // A database with no records and no password, so an empty password box must be accepted.
    ws.makeDatabase({});
    MainWindow& w = ws.open();
    auto* box = ws.find<QLineEdit>(QStringLiteral("登陆码编辑框"));
    if (clickIntoBox) {
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        QCOMPARE(box->text(), QString());
    }
    clickLogin(ws);

    QVERIFY(ws.prompter.messages.empty());
    QVERIFY(w.isLoggedIn());
    QVERIFY(pagesUnlocked(ws));
    // A successful login moves to page 1, the first page after the login page.
    QCOMPARE(tabs(ws)->currentIndex(), 1);
    QCOMPARE(box->text(), QString());
    // After the login the database path controls and the first-use hint are all hidden.
    for (const char* stem : { "数据库标签", "数据库编辑框", "新建数据库按钮", "浏览数据库按钮", "首次使用提示标签" })
        QVERIFY2(ws.find<QWidget>(QString::fromUtf8(stem))->isHidden(), stem);
    QVERIFY(ws.store.isOpen());
}

void LoginTest::withPassword_data()
{
    addLayoutColumn();
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        QTest::newRow(layoutTag(kind) + " right") << kind << QStringLiteral("ab12") << true;
        // Full-width letters and digits plus an ideographic and a trailing ASCII space must still
        // match "ab12", so the typed text is normalised before it is compared.
        QTest::newRow(layoutTag(kind) + " full-width with spaces") << kind << QStringLiteral("ａｂ　１２ ") << true;
        QTest::newRow(layoutTag(kind) + " wrong") << kind << QStringLiteral("ab13") << false;
        // An empty box is refused like a wrong password when a password is set.
        QTest::newRow(layoutTag(kind) + " empty") << kind << QString() << false;
    }
}

void LoginTest::withPassword()
{
    QFETCH(LayoutKind, kind);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Workstation ws(kind);
    // The password is set before the database is made and before the window opens, so the login
    // page starts in password mode.
    ws.settings->setPassword("ab12", hc::app::PasswordCost::Minimal);
    ws.makeDatabase({});
    // Digest taken before opening, to prove that neither a right nor a wrong login rewrites it.
    const std::string digest = ws.settings->passwordDigest();
    MainWindow& w = ws.open();
    typePassword(ws, typed);
    clickLogin(ws);

    QCOMPARE(w.isLoggedIn(), accepted);
    QCOMPARE(pagesUnlocked(ws), accepted);
    if (!accepted) {
        QCOMPARE(ws.prompter.messages.size(), std::size_t(1));
        QCOMPARE(ws.prompter.messages[0].title, QStringLiteral("提示"));
        QCOMPARE(ws.prompter.messages[0].text, kWrongPassword);
        QCOMPARE(ws.prompter.messages[0].icon, Prompter::Icon::Information);
        // A refused password leaves the table closed.
        QVERIFY(!ws.store.isOpen());
    }
    // A login never changes the stored password.
    QCOMPARE(ws.settings->passwordDigest(), digest);
}

void LoginTest::newDatabaseThenLogin_data()
{
    addLayoutColumn();
    QTest::addColumn<QString>("chosenName");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<bool>("setPassword");
    // The small layout keeps the chosen name as typed. The large layout lowercases it, so "A.EDB"
    // is stored as "a.edb".
    QTest::newRow("small A.EDB, no password") << LayoutKind::Small << "A.EDB" << "A.EDB" << false;
    QTest::newRow("large A.EDB, no password") << LayoutKind::Large << "A.EDB" << "a.edb" << false;
    // A name with no extension gets ".edb" appended: "检查库" becomes "检查库.edb" in the small layout,
    // and "Ultra" becomes "ultra.edb" in the large one.
    QTest::newRow("small no extension, password") << LayoutKind::Small << "检查库" << "检查库.edb" << true;
    QTest::newRow("large no extension, password") << LayoutKind::Large << "Ultra" << "ultra.edb" << true;
}

void LoginTest::newDatabaseThenLogin()
{
    QFETCH(LayoutKind, kind);
    QFETCH(QString, chosenName);
    QFETCH(QString, storedName);
    QFETCH(bool, setPassword);
    Workstation ws(kind);
    MainWindow& w = ws.open();
    // The fake file dialog answers with this queued path.
    ws.prompter.fileNames.push_back(ws.path(chosenName));
    bool treeHiddenDuringDialog = false;
    // Runs while the file dialog is up, to catch whether the record tree is hidden at that moment.
    ws.prompter.duringFileDialog
        = [&] { treeHiddenDuringDialog = ws.find<QTreeView>(QStringLiteral("记录树型框"))->isHidden(); };
    std::vector<bool> stayedOpen;
    if (setPassword)
        // A mismatch empties both boxes and keeps the window; then a matching pair.
        ws.prompter.dialogScript = choosePassword(
            { { true, QStringLiteral("pw1"), QStringLiteral("pw2") }, { true, QStringLiteral("ｐｗ 9"), QStringLiteral("pw9") } },
            &stayedOpen);
    else
        ws.prompter.dialogScript = choosePassword({ { false, {}, {} } });

    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("新建数据库按钮")), Qt::LeftButton);

    QCOMPARE(ws.prompter.fileRequests.size(), std::size_t(1));
    QVERIFY(treeHiddenDuringDialog);
    QCOMPARE(ws.prompter.fileRequests[0].title, QStringLiteral("新建数据库"));
    // The new-database dialog starts in the home folder, and its filter lists .edb files first.
    QCOMPARE(ws.prompter.fileRequests[0].folder, QDir::homePath());
    QVERIFY(ws.prompter.fileRequests[0].filter.startsWith(QStringLiteral("数据库文件（*.edb）")));
    const QString stored = ws.path(storedName);
    QCOMPARE(QString::fromStdString(ws.settings->databasePath()), stored);
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("数据库编辑框"))->text(), stored);
    QVERIFY(QFile::exists(stored));
    // Making a database does not log in; the tree is shown again once the dialog is gone.
    QVERIFY(!w.isLoggedIn());
    QVERIFY(!ws.find<QTreeView>(QStringLiteral("记录树型框"))->isHidden());

    auto* box = ws.find<QLineEdit>(QStringLiteral("登陆码编辑框"));
    if (setPassword) {
        // Exactly two presses of 确定: the mismatch kept the window open, and the matching pair
        // closed it.
        QCOMPARE(stayedOpen, std::vector<bool>({ true, false }));
        QVERIFY(ws.settings->hasPassword());
        QVERIFY(ws.settings->passwordMatches("pw9"));
        // The settings file holds the digest, never the password itself.
        QFile file(ws.path(QStringLiteral("set.dll")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(content.contains("$argon2id$"));
        QVERIFY(!content.contains("pw9"));
        // The login box received the password, masked.
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        // The box holds the normalised password "pw9", not the typed "ｐｗ 9", so the following
        // login succeeds with no typing.
        QCOMPARE(box->text(), QStringLiteral("pw9"));
    } else {
        QVERIFY(!ws.settings->hasPassword());
    }

    clickLogin(ws);
    QVERIFY(ws.prompter.messages.empty());
    QVERIFY(w.isLoggedIn());
    QCOMPARE(tabs(ws)->currentIndex(), 1);
    // A newly made database has no records, so the tree model is empty.
    QCOMPARE(w.recordPage()->treeModel()->itemCount(), 0);
}

void LoginTest::newDatabaseCancelled()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = ws.open();
    // No file name is queued, so the dialog comes back empty as if cancelled.
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("新建数据库按钮")), Qt::LeftButton);
    QCOMPARE(ws.prompter.fileRequests.size(), std::size_t(1));
    QCOMPARE(ws.settings->databasePath(), std::string());
    // On cancel the settings path stays empty and the path box keeps its placeholder text.
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("数据库编辑框"))->text(), QStringLiteral("数据库未指定"));
    QVERIFY(!ws.find<QTreeView>(QStringLiteral("记录树型框"))->isHidden());
    QVERIFY(!w.isLoggedIn());
}

void LoginTest::browse()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    ws.open();
    // Mixed case and a space, to show that browsing, unlike a new database in the large layout,
    // keeps the name exactly.
    const QString chosen = ws.path(QStringLiteral("Old Exams.EDB"));
    ws.prompter.fileNames.push_back(chosen);
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("浏览数据库按钮")), Qt::LeftButton);
    QCOMPARE(ws.prompter.fileRequests.at(0).title, QStringLiteral("打开数据库"));
    // The path is taken unchanged in both layouts; nothing is opened.
    QCOMPARE(QString::fromStdString(ws.settings->databasePath()), chosen);
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("数据库编辑框"))->text(), chosen);
    QVERIFY(!ws.store.isOpen());
}

void LoginTest::relockAndUnlock()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    ws.settings->setPassword("777", hc::app::PasswordCost::Minimal);
    ws.makeDatabase({});
    MainWindow& w = ws.open();
    auto* box = ws.find<QLineEdit>(QStringLiteral("登陆码编辑框"));

    // Before the first login Enter does nothing.
    typePassword(ws, QStringLiteral("777"));
    // Before the first login Enter in the box neither logs in nor shows a message; only the button
    // starts the first login.
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!w.isLoggedIn());
    QVERIFY(ws.prompter.messages.empty());

    clickLogin(ws);
    QVERIFY(w.isLoggedIn());

    // Back to the login page: the other pages lock and only the password is asked.
    w.activateWindow();
    // The window must be active before the focus check, because QApplication::focusWidget only
    // reports focus within the active window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Returning to page 0 relocks pages 1 to 4 and gives the password box focus.
    tabs(ws)->setCurrentIndex(0);
    QVERIFY(pagesLocked(ws));
    QCOMPARE(QApplication::focusWidget(), box);
    QVERIFY(ws.find<QLineEdit>(QStringLiteral("数据库编辑框"))->isHidden());

    typePassword(ws, QStringLiteral("778"));
    clickLogin(ws);
    QCOMPARE(ws.prompter.messages.size(), std::size_t(1));
    QCOMPARE(ws.prompter.messages[0].title, QStringLiteral("提示"));
    // The unlock refusal uses its own text, not kWrongPassword, clears the box and stays on page
    // 0.
    QCOMPARE(ws.prompter.messages[0].text, QStringLiteral("您输入的密码不正确。"));
    QCOMPARE(box->text(), QString());
    QVERIFY(pagesLocked(ws));
    QCOMPARE(tabs(ws)->currentIndex(), 0);

    // Enter now unlocks, with the same comparison as the button.
    typePassword(ws, QStringLiteral("７７７"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(pagesUnlocked(ws));
    QCOMPARE(tabs(ws)->currentIndex(), 1);
    QCOMPARE(box->text(), QString());

    // And once more through the button.
    tabs(ws)->setCurrentIndex(0);
    QVERIFY(pagesLocked(ws));
    typePassword(ws, QStringLiteral("777"));
    clickLogin(ws);
    QVERIFY(pagesUnlocked(ws));
    // Still only the single message from the wrong "778"; neither unlock added one.
    QCOMPARE(ws.prompter.messages.size(), std::size_t(1));
    // The table stayed open throughout.
    QVERIFY(ws.store.isOpen());
}

void LoginTest::upgradeQuestion_data()
{
    addLayoutColumn();
    QTest::addColumn<bool>("answer");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        QTest::newRow(layoutTag(kind) + " no") << kind << false;
        QTest::newRow(layoutTag(kind) + " yes") << kind << true;
    }
}

void LoginTest::upgradeQuestion()
{
    QFETCH(LayoutKind, kind);
    QFETCH(bool, answer);
    Workstation ws(kind);
    // An older file: 送检科室 was 科别, 地址 was 住址, and there is no 地址标识.
    std::vector<hc::records::FieldDef> fields;
    // Copies the current schema into the older layout, keeping each type and width.
    for (const hc::records::FieldDef& f : hc::records::kExamSchema) {
        if (f.name == "地址标识")
            continue;
        if (f.name == "送检科室")
            fields.push_back({ "科别", f.type, f.width });
        else if (f.name == "地址")
            fields.push_back({ "住址", f.type, f.width });
        else
            fields.push_back(f);
    }
    const QString file = ws.path(QStringLiteral("旧库.edb"));
    // Creates the older-layout file directly, bypassing the window.
    QVERIFY(hc::records::ExamStore::create(fsPath(file), fields));
    {
        hc::records::ExamStore old;
        QCOMPARE(old.open(fsPath(file)), hc::records::OpenStatus::Ok);
        hc::records::ExamRecord year;
        year.itemNumber = 1;
        // A single top-level item, so an upgraded tree has exactly one entry.
        year.parentIndex = -1;
        year.imageIndex = 4;
        year.selectedImageIndex = 5;
        year.itemName = "2019年";
        QVERIFY(old.append(year));
    }
    ws.settings->setDatabasePath(file.toStdString());
    MainWindow& w = ws.open();
    // The queued answer the fake prompter gives to the upgrade question.
    ws.prompter.answers.push_back(answer);
    bool noticeShownAfterQuestion = false;
    ws.prompter.duringQuestion = [&] {
        // Checked while the question is up; the notice label must not be visible until the user
        // has answered.
        noticeShownAfterQuestion = ws.find<QLabel>(QStringLiteral("升级数据库标签"))->isVisible();
    };
    clickLogin(ws);

    QCOMPARE(ws.prompter.questions.size(), std::size_t(1));
    QCOMPARE(ws.prompter.questions[0].title, QStringLiteral("提示："));
    QCOMPARE(ws.prompter.questions[0].text, kUpgradeQuestion);
    QVERIFY(!noticeShownAfterQuestion);
    QVERIFY(ws.prompter.messages.empty());
    QVERIFY(ws.find<QLabel>(QStringLiteral("升级数据库标签"))->isHidden());
    QVERIFY(ws.find<QLabel>(QStringLiteral("升级提醒图片框"))->isHidden());
    QCOMPARE(ws.find<QLabel>(QStringLiteral("升级数据库标签"))->text(), QStringLiteral(" 正在升级数据库，请勿关闭软件！"));
    // The table is opened whether or not the user accepts the upgrade. When declined, it still
    // needs an upgrade, the tree stays empty and page 0 stays current.
    QVERIFY(ws.store.isOpen());
    QCOMPARE(w.isLoggedIn(), answer);
    QCOMPARE(pagesUnlocked(ws), answer);
    QCOMPARE(tabs(ws)->currentIndex(), answer ? 1 : 0);
    QCOMPARE(ws.store.needsUpgrade(), !answer);
    QCOMPARE(w.recordPage()->treeModel()->itemCount(), answer ? 1 : 0);
    // Declined: the path controls stay so that the user can log in again later.
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("数据库编辑框"))->isHidden(), answer);
}

// A pair of the format before the search index gets it at log-in, without a
// question, and is logged in to as usual.
void LoginTest::searchIndexBuiltAtLogin()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    const QString file = ws.path(QStringLiteral("四版.edb"));
    // The third argument creates the file in the older name-index format, which lacks the text
    // index.
    QVERIFY(hc::records::ExamStore::create(
        fsPath(file), hc::records::kExamSchema, hc::records::kNameIndexVersion));
    {
        hc::records::ExamStore old;
        QCOMPARE(old.open(fsPath(file)), hc::records::OpenStatus::Ok);
        QVERIFY(old.needsTextIndex());
        hc::records::ExamRecord year;
        year.itemNumber = 1;
        year.parentIndex = -1;
        year.imageIndex = 4;
        year.selectedImageIndex = 5;
        year.itemName = "2019年";
        QVERIFY(old.append(year));
    }
    ws.settings->setDatabasePath(file.toStdString());
    MainWindow& w = ws.open();
    clickLogin(ws);

    QVERIFY(ws.prompter.questions.empty());
    QVERIFY(ws.prompter.messages.empty());
    QVERIFY(w.isLoggedIn());
    QVERIFY(ws.store.hasTextIndex());
    // Building the index raises the store to the current version.
    QCOMPARE(ws.store.version(), hc::records::kStoreVersion);
    QCOMPARE(w.recordPage()->treeModel()->itemCount(), 1);
}

void LoginTest::unusableDatabase_data()
{
    addLayoutColumn();
    QTest::addColumn<QString>("kindOfFile");
    QTest::addColumn<QString>("message");
    // Shown when no database path is set at all; the other three rows use kBadDatabase.
    const QString chooseFirst
        = QStringLiteral("请点击新建按钮新建一数据库，或点击浏览按钮指定本软件以前创建的数据库。");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        QTest::newRow(layoutTag(kind) + " not a database") << kind << "text" << kBadDatabase;
        QTest::newRow(layoutTag(kind) + " missing") << kind << "missing" << kBadDatabase;
        QTest::newRow(layoutTag(kind) + " held by another") << kind << "held" << kBadDatabase;
        QTest::newRow(layoutTag(kind) + " none chosen") << kind << "none" << chooseFirst;
    }
}

void LoginTest::unusableDatabase()
{
    QFETCH(LayoutKind, kind);
    QFETCH(QString, kindOfFile);
    QFETCH(QString, message);
    Workstation ws(kind);
    // Declared outside the branches so that, in the "held" row, it keeps the database open through
    // the login and releases it only at the end of the test.
    hc::records::ExamStore other;
    if (kindOfFile == QStringLiteral("text")) {
        const QString file = ws.path(QStringLiteral("坏.edb"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Both the .edb file and its .edt companion exist but hold plain text, so the failure
        // comes from their content, not from a missing file.
        f.write("this is not a database at all\n");
        f.close();
        QFile companion(ws.path(QStringLiteral("坏.edt")));
        QVERIFY(companion.open(QIODevice::WriteOnly));
        companion.write("nor is this\n");
        ws.settings->setDatabasePath(file.toStdString());
    } else if (kindOfFile == QStringLiteral("missing")) {
        // The path is set, but no file is created there.
        ws.settings->setDatabasePath(ws.path(QStringLiteral("无此库.edb")).toStdString());
    } else if (kindOfFile == QStringLiteral("held")) {
        // makeDatabase also sets the path used at login, as the other tests rely on when they log
        // in without setting one.
        const QString file = ws.makeDatabase({});
        QCOMPARE(other.open(fsPath(file)), hc::records::OpenStatus::Ok);
    }
    MainWindow& w = ws.open();
    clickLogin(ws);

    QCOMPARE(ws.prompter.messages.size(), std::size_t(1));
    QCOMPARE(ws.prompter.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(ws.prompter.messages[0].text, message);
    QCOMPARE(ws.prompter.messages[0].icon, Prompter::Icon::Information);
    QVERIFY(!w.isLoggedIn());
    QVERIFY(pagesLocked(ws));
    // Every unusable case leaves the user on the login page with all pages locked.
    QCOMPARE(tabs(ws)->currentIndex(), 0);
    QVERIFY(!ws.store.isOpen());
}

// A database in a folder whose name holds a space opens; blanks typed around an
// existing path are still dropped.
void LoginTest::pathWithSpaces()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    // The subfolder has to exist before makeDatabase writes into it.
    QVERIFY(QDir(ws.path(QString())).mkpath(QStringLiteral("My Exams")));
    const QString file = ws.makeDatabase({}, QStringLiteral("My Exams/检查 库.edb"));
    ws.settings->setDatabasePath(file.toStdString());
    MainWindow& w = ws.open();
    clickLogin(ws);
    QVERIFY(ws.prompter.messages.empty());
    QVERIFY(w.isLoggedIn());
    QVERIFY(ws.store.isOpen());
}

void LoginTest::companionSizeQuestion_data()
{
    addLayoutColumn();
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("asked");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        // The limit is inclusive: a companion of exactly 2,144,000,000 bytes logs in silently, and
        // 2,144,000,001 bytes triggers the question.
        QTest::newRow(layoutTag(kind) + " at the limit") << kind << qint64(2'144'000'000) << false;
        QTest::newRow(layoutTag(kind) + " one byte more") << kind << qint64(2'144'000'001) << true;
    }
}

void LoginTest::companionSizeQuestion()
{
    QFETCH(LayoutKind, kind);
    QFETCH(qint64, size);
    QFETCH(bool, asked);
    Workstation ws(kind);
    const QString file = ws.makeDatabase({});
    // The companion grows sparsely to the size under test.
    QFile companion(ws.path(QStringLiteral("检查.edt")));
    QVERIFY(companion.exists());
    // Resizing extends the file without writing data, so the test does not need gigabytes of real
    // content.
    QVERIFY(companion.resize(size));
    MainWindow& w = ws.open();
    clickLogin(ws);

    // No answer is queued, and the checks below expect the outcome of answering No.
    QCOMPARE(ws.prompter.questions.size(), std::size_t(asked ? 1 : 0));
    if (asked) {
        QCOMPARE(ws.prompter.questions[0].title, QStringLiteral("提示"));
        QCOMPARE(ws.prompter.questions[0].text,
                 QStringLiteral("当前数据库数据量接近上限，请点击新建按钮另建一个数据库。\r\n是否仍登录当前数据库？"));
        // No is the default button of this question.
        QVERIFY(!ws.prompter.questions[0].defaultYes);
        // Answered No: nothing is opened.
        QVERIFY(!w.isLoggedIn());
        QVERIFY(!ws.store.isOpen());
        QVERIFY(ws.prompter.messages.empty());
    }
}

QTEST_MAIN(LoginTest)
#include "login_test.moc"
