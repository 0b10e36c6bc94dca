/*
 * Drives the login page: it fills the password, database and server boxes from the settings, lets
 * the user create a new .edb database or pick an existing one, and on 登录 checks the password and
 * opens either a server store or the local file. Every open first closes the shared session store,
 * logs the session out and clears the host's record tree. It then reports damage, mismatch or
 * failure with a message of its own, offers to upgrade an older file and builds the search index
 * when the store asks for one. After a successful open, tidyAfterLogin hides the database controls
 * and the host unlocks the pages. Once logged in, the same box and button only unlock the pages
 * again.
 */
#include "ui/login_page.h"

#include "app/program_session.h"
#include "app/settings.h"
#include "records/audit_trail.h"
#include "records/exam_store.h"
#include "records/pg_store.h"
#include "records/store_path_limits.h"
#include "ui/app_images.h"
#include "ui/control_factory.h"
#include "ui/password_choice_dialog.h"
#include "ui/prompter.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace hc::ui {

namespace {

const QString kTitle = QStringLiteral("提示");
// Shown in the database box when no path is stored; logIn treats this exact text like an empty
// box, as no database given.
const QString kNoDatabase = QStringLiteral("数据库未指定");
// A file the store cannot work with for the length of its name or path; said
// as such rather than as a wrong database.
const QString kPathTooLong = QStringLiteral("数据库的文件名或路径太长！\r\n"
                                            "请把数据库放在路径较短的文件夹中，或使用较短的文件名。");
// The file dialogs' filter: the description alone is shown, *.edb files are listed.
const QString kDatabaseFilter = QStringLiteral("数据库文件（*.edb） (*.edb)");

// Looks for ".edb" anywhere in the path, ignoring case, not only as the ending: "D:/x.EDB" and
// "D:/x.edb/y" both count, so neither gets the extension appended.
bool hasEdb(const QString& path)
{
    return path.contains(QStringLiteral(".edb"), Qt::CaseInsensitive);
}

// The dialogs open where the original looked first ("d:\"); here that is the home folder.
QString firstFolder()
{
    // Both the new-database and the open-database dialogs start in this folder.
    return QDir::homePath();
}

} // namespace

bool LoginPage::isLoggedIn() const
{
    return m_session.isLoggedIn();
}

QString LoginPage::noPasswordText()
{
    // The same literal is compared whole in logIn and eventFilter and as a prefix in the
    // textEdited handler, so all three places depend on this one text.
    return QStringLiteral("未设密码可直接登录");
}

// Each control is made through the factory under its stem name. m_largeLayout only matters later,
// when newDatabase lower-cases the chosen file name.
LoginPage::LoginPage(const ControlFactory& f, app::ProgramSession& session, Prompter& prompter, LoginHost& host,
                     QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_settings(session.settings())
    , m_store(session.store())
    , m_prompter(prompter)
    , m_host(host)
    , m_largeLayout(f.kind() == LayoutKind::Large)
{
    auto* banner = f.make<QLabel>(this, QStringLiteral("登录标志标签"));
    banner->setTextFormat(Qt::RichText);
    banner->setText(QStringLiteral("<span style='font-size:20pt; font-weight:600; color:#1c4f8a'>泓澈超声工作站</span>"
                                   "<span style='font-size:11pt; color:#50657d'>&nbsp;&nbsp;V4.0</span>"));
    banner->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The 80-pixel indent keeps the text clear of the 64-pixel emblem placed at the banner's left.
    banner->setIndent(80);
    auto* emblem = new QLabel(banner);
    emblem->setPixmap(images::windowIcon().pixmap(64, 64));
    // Vertical centring uses the banner's height at this moment, so the factory must already have
    // sized it; for a banner 80 high, y is (80 - 64) / 2 = 8.
    emblem->setGeometry(0, (banner->height() - 64) / 2, 64, 64);

    m_passwordLabel = f.make<QLabel>(this, QStringLiteral("登录码标签"), QStringLiteral("登录密码"));
    m_password = f.make<QLineEdit>(this, QStringLiteral("登陆码编辑框"));
    m_login = f.make<QPushButton>(this, QStringLiteral("确定登录按钮"), QStringLiteral("登录"));
    m_databaseLabel = f.make<QLabel>(this, QStringLiteral("数据库标签"), QStringLiteral("数据库"));
    m_database = f.make<QLineEdit>(this, QStringLiteral("数据库编辑框"));
    m_new = f.make<QPushButton>(this, QStringLiteral("新建数据库按钮"), QStringLiteral("新建"));
    m_browse = f.make<QPushButton>(this, QStringLiteral("浏览数据库按钮"), QStringLiteral("浏览"));
    m_firstUse = f.make<QLabel>(this, QStringLiteral("首次使用提示标签"),
                                QStringLiteral("如果首次使用本软件，请先点击新建按钮，新建一超声数据库后再登录。"));
    m_firstUse->setWordWrap(true);
    m_upgradePicture = f.make<QLabel>(this, QStringLiteral("升级提醒图片框"));
    // The notice image is made for the label's height, which the factory has already set.
    m_upgradePicture->setPixmap(images::upgradeNotice(m_upgradePicture->height()));
    m_upgradeLabel
        = f.make<QLabel>(this, QStringLiteral("升级数据库标签"), QStringLiteral(" 正在升级数据库，请勿关闭软件！"));
    // Both stay hidden until openForUse runs an upgrade.
    m_upgradePicture->hide();
    m_upgradeLabel->hide();
    m_serverLabel = f.make<QLabel>(this, QStringLiteral("服务器数据库标签"), QStringLiteral("服务器数据库"));
    m_server = f.make<QLineEdit>(this, QStringLiteral("服务器数据库编辑框"));
    m_server->setPlaceholderText(QStringLiteral("postgresql://用户@服务器/数据库（空着则用本机数据库）"));

    // A mouse press in the box masks it and drops the hint; see eventFilter.
    m_password->installEventFilter(this);
    // Whatever is typed is masked, also when the box was reached without a click
    // (the hint shown while no password is set goes with the first key).
    connect(m_password, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Only the first edit made while the box is unmasked does anything; after that the box is
        // in Password mode and every later edit returns here. Typing "a" after the hint gives the
        // hint followed by "a"; the prefix is cut so only "a" remains. setText does not emit
        // textEdited, so this does not run again.
        if (m_password->echoMode() == QLineEdit::Password)
            return;
        m_password->setEchoMode(QLineEdit::Password);
        if (text.startsWith(noPasswordText()))
            m_password->setText(text.mid(noPasswordText().size()));
    });
    connect(m_login, &QPushButton::clicked, this, &LoginPage::logIn);
    // onPasswordEnter acts only once logged in, so before the first login Enter in the box does
    // nothing.
    connect(m_password, &QLineEdit::returnPressed, this, &LoginPage::onPasswordEnter);
    connect(m_new, &QPushButton::clicked, this, &LoginPage::newDatabase);
    connect(m_browse, &QPushButton::clicked, this, &LoginPage::browseDatabase);
}

void LoginPage::setUpFromSettings()
{
    // With a password set, the box starts masked and empty. Without one, it shows the hint in
    // clear text, and clicking 登录 unchanged is accepted by logIn.
    if (m_settings.hasPassword()) {
        m_password->setEchoMode(QLineEdit::Password);
        m_password->clear();
    } else {
        m_password->setEchoMode(QLineEdit::Normal);
        m_password->setText(noPasswordText());
    }

    m_server->setText(QString::fromStdString(m_settings.serverUri()));
    // Cursor at 0 so a long text shows its beginning.
    m_server->setCursorPosition(0);
    const QString path = QString::fromStdString(m_settings.databasePath());
    if (!path.isEmpty()) {
        m_firstUse->hide();
        // A stored path without .edb is shown with it, and logIn opens the box's text, so
        // "D:/exams/main" is opened as "D:/exams/main.edb". The setting itself is left unchanged
        // here.
        showDatabasePath(hasEdb(path) ? path : path + QStringLiteral(".edb"));
    } else {
        showDatabasePath(kNoDatabase);
        m_firstUse->show();
    }
}

void LoginPage::showDatabasePath(const QString& path)
{
    m_database->setText(path);
    m_database->setCursorPosition(0);
}

void LoginPage::clearPasswordBox()
{
    // From the first login on the box only ever takes the password (page 0 locks
    // the other pages again), so it stays masked even while none is set.
    m_password->clear();
    // Masked after clearing, so nothing typed from now on is shown.
    m_password->setEchoMode(QLineEdit::Password);
}

void LoginPage::focusPasswordBox()
{
    m_password->setFocus();
}

bool LoginPage::eventFilter(QObject* watched, QEvent* event)
{
    // A press in the box masks it. If the box holds exactly the hint, it is emptied. The event is
    // still passed on, so the press places the cursor as usual.
    if (watched == m_password && event->type() == QEvent::MouseButtonPress) {
        m_password->setEchoMode(QLineEdit::Password);
        if (m_password->text() == noPasswordText())
            m_password->clear();
    }
    return QWidget::eventFilter(watched, event);
}

void LoginPage::newDatabase()
{
    // The tree is hidden while the save dialog is open and shown again on every way out of this
    // method.
    m_host.setRecordTreeVisible(false);
    const QString chosen = m_prompter.saveFileName(window(), QStringLiteral("新建数据库"), firstFolder(), kDatabaseFilter);
    if (chosen.isEmpty()) {
        m_host.setRecordTreeVisible(true);
        return;
    }
    // The store is closed and the session logged out before any creation is tried. A new database
    // therefore always leaves the user logged out, even when nothing is created.
    m_store.close();
    m_session.setLoggedIn(false);
    m_host.clearRecordTree();

    QString path = chosen;
    // On the Large layout only the file name is lower-cased: "/Home/Me/New.EDB" becomes
    // "/Home/Me/new.edb".
    if (m_largeLayout) {
        // Only the file name: the folders of a case-sensitive file system must stay as chosen.
        const QFileInfo info(path);
        path = QDir(info.path()).filePath(info.fileName().toLower());
    }
    // Appended only when missing: "exam" becomes "exam.edb".
    if (!hasEdb(path))
        path += QStringLiteral(".edb");
    // The path is stored before creation is tried, so the setting points at it even when creation
    // is refused or the path is too long.
    m_settings.setDatabasePath(path.toStdString());
    // The length check comes first, so a path the store cannot handle is reported as such and not
    // as a refusal to create.
    if (records::storePathTooLong(fsPath(path)))
        m_prompter.inform(window(), kTitle, kPathTooLong, Prompter::Icon::Information);
    else if (!records::ExamStore::create(fsPath(path)))
        explainCreateRefusal(path);
    // The box shows the new path whatever the outcome.
    showDatabasePath(path);

    // A password is offered only while none is set, so after the first database this step is
    // skipped.
    if (!m_settings.hasPassword())
        choosePassword();
    m_host.setRecordTreeVisible(true);
}

// Creation never replaces a file: say why nothing was made.
void LoginPage::explainCreateRefusal(const QString& path)
{
    // The error_code overloads do not throw; a check that fails counts as "does not exist". When
    // neither the file nor its companion exists, no message is given.
    std::error_code ec;
    if (std::filesystem::exists(fsPath(path), ec))
        m_prompter.inform(window(), kTitle,
                          QStringLiteral("此数据库文件已存在，为免丢失其中的记录，不会被覆盖。\r\n"
                                         "请换一个文件名，或点击浏览按钮指定这个数据库。"),
                          Prompter::Icon::Information);
    else if (std::filesystem::exists(records::ExamStore::companionPath(fsPath(path)), ec))
        m_prompter.inform(window(), kTitle,
                          QStringLiteral("此处已有同名的数据库附属文件（.edt），为免丢失其中的记录，"
                                         "不能在此新建数据库。\r\n请换一个文件名。"),
                          Prompter::Icon::Information);
}

void LoginPage::choosePassword()
{
    PasswordChoiceDialog dialog(window());
    m_prompter.runDialog(dialog);
    // An empty optional means the dialog gave no password; nothing changes.
    if (!dialog.chosenPassword())
        return;
    const QString password = *dialog.chosenPassword();
    // If the settings cannot store the password, no password remains set and the box is left as it
    // was.
    if (!m_settings.setPassword(password.toStdString())) {
        m_prompter.inform(window(), kTitle,
            QStringLiteral("设置登录密码失败：无法生成密码摘要（可能是内存不足）。\r\n"
                           "目前仍未设登录密码，可到设置页再设置。"),
            Prompter::Icon::Warning);
        return;
    }
    // The new password is put into the masked box, so an immediate 登录 passes the check.
    m_password->setText(password);
    m_password->setEchoMode(QLineEdit::Password);
}

void LoginPage::browseDatabase()
{
    // Unlike newDatabase, the chosen path is stored exactly as chosen: no .edb is added and
    // nothing is lower-cased. The open store is not touched until logIn.
    const QString chosen = m_prompter.openFileName(window(), QStringLiteral("打开数据库"), firstFolder(), kDatabaseFilter);
    if (chosen.isEmpty())
        return;
    m_settings.setDatabasePath(chosen.toStdString());
    showDatabasePath(chosen);
}

bool LoginPage::passwordAccepted(const QString& entered) const
{
    return m_settings.passwordMatches(entered.toStdString());
}

void LoginPage::unlockAgain(const QString& entered)
{
    // Used once logged in. The right password clears the box and unlocks the pages; a wrong one
    // shows a message, empties the box and puts the focus back.
    if (passwordAccepted(entered)) {
        clearPasswordBox();
        m_host.unlockPages();
        return;
    }
    m_prompter.inform(window(), kTitle, QStringLiteral("您输入的密码不正确。"), Prompter::Icon::None);
    m_password->clear();
    m_password->setFocus();
}

void LoginPage::onPasswordEnter()
{
    if (!isLoggedIn())
        return;
    // The text is normalised the same way as in logIn, so Enter and the button accept the same
    // entries.
    unlockAgain(halfWidthWithoutSpaces(m_password->text()));
}

void LoginPage::logIn()
{
    const QString entered = halfWidthWithoutSpaces(m_password->text());
    // Stray blanks typed into the box are dropped, but a real file whose path
    // holds spaces (common in home folders) must still open.
    const QString typed = m_database->text();
    // A path that exists as typed is used unchanged, for example "D:/my exams/x.edb". Otherwise
    // the withoutSpaces form of the text is tried.
    const QString path = QFileInfo::exists(typed) ? typed : withoutSpaces(typed);

    // After login the button only unlocks the pages again; the database and server controls are
    // hidden by then.
    if (isLoggedIn()) {
        unlockAgain(entered);
        return;
    }
    // With no password set, the untouched hint counts as correct. It is compared with the raw box
    // text, not the normalised one.
    const bool accepted = passwordAccepted(entered)
        || (!m_settings.hasPassword() && m_password->text() == noPasswordText());
    if (!accepted) {
        m_prompter.inform(window(), kTitle, QStringLiteral("密码有误，请重新填写。"), Prompter::Icon::Information);
        return;
    }
    // A server named: its store is used unless it cannot be reached and the
    // user takes the local database instead.
    const QString server = m_server->text().trimmed();
    // The server is tried before the local path is checked, so a server login works even with no
    // local database chosen.
    if (!server.isEmpty()) {
        bool stop = false;
        if (openServer(server, &stop)) {
            tidyAfterLogin();
            return;
        }
        // stop is set when the address is malformed, the password dialog is cancelled, or the user
        // declines to fall back. Otherwise the code goes on to the local database.
        if (stop)
            return;
    }
    if (path.isEmpty() || path == kNoDatabase) {
        m_prompter.inform(window(), kTitle,
                          QStringLiteral("请点击新建按钮新建一数据库，或点击浏览按钮指定本软件以前创建的数据库。"),
                          Prompter::Icon::Information);
        return;
    }
    // A companion file near its limit only warns; the user may still choose to log in.
    if (records::companionNearLimit(fsPath(path))
        && !m_prompter.askYesNo(window(), kTitle,
                                QStringLiteral("当前数据库数据量接近上限，请点击新建按钮另建一个数据库。\r\n"
                                               "是否仍登录当前数据库？"),
                                false))
        return;

    if (records::storePathTooLong(fsPath(path))) {
        m_prompter.inform(window(), kTitle, kPathTooLong, Prompter::Icon::Information);
        return;
    }
    // Every early return below leaves the session logged out, because openForUse cleared the login
    // before opening.
    switch (openForUse(path)) {
    case OpenResult::DatabaseDamaged:
        m_prompter.inform(window(), kTitle,
            QStringLiteral("数据库文件已损坏，其中部分内容无法读取：\r\n%1\r\n"
                           "请不要在原处新建同名数据库把它覆盖；请用备份替换此文件，"
                           "或点击浏览按钮指定其他数据库。")
                .arg(path),
            Prompter::Icon::Warning);
        return;
    case OpenResult::CompanionDamaged:
        m_prompter.inform(window(), kTitle,
            QStringLiteral("数据库的附属文件（.edt，存放报告图片）已损坏，其中部分内容无法读取：\r\n%1\r\n"
                           "请用备份替换此文件，或点击浏览按钮指定其他数据库。")
                .arg(qtPath(records::ExamStore::companionPath(fsPath(path)))),
            Prompter::Icon::Warning);
        return;
    // Covers both the Mismatched and the OutOfStep store statuses.
    case OpenResult::Mismatched:
        m_prompter.inform(window(), kTitle,
                          QStringLiteral("数据库的附属文件（.edt）与此数据库不配套！\r\n"
                                         "为免张冠李戴，未打开此数据库。请找回与之配套的附属文件，"
                                         "或点击浏览按钮指定其他数据库。"),
                          Prompter::Icon::Information);
        return;
    case OpenResult::Failed:
        m_prompter.inform(window(), kTitle,
                          QStringLiteral("数据库不正确！\r\n"
                                         "请点击新建按钮新建一个数据库，或点击浏览按钮指定本软件以前创建的数据库。"),
                          Prompter::Icon::Information);
        return;
    // The user refused the upgrade; no further message is shown.
    case OpenResult::Declined:
        return;
    case OpenResult::Opened:
        break;
    }
    tidyAfterLogin();
}

// Used by both the server and the local path. Afterwards the page shows only the password
// controls.
void LoginPage::tidyAfterLogin()
{
    clearPasswordBox();
    m_firstUse->hide();
    m_databaseLabel->hide();
    m_database->hide();
    m_new->hide();
    m_browse->hide();
    m_serverLabel->hide();
    m_server->hide();
    m_host.unlockPages();
}

bool LoginPage::openServer(const QString& uri, bool* stop)
{
    const std::string text = uri.toStdString();
    // A malformed address stops the login, so a typing error never silently falls back to the
    // local database.
    if (!records::isServerUri(text)) {
        m_prompter.inform(window(), kTitle,
            QStringLiteral("服务器数据库应写作 postgresql://用户@服务器:端口/数据库 。"),
            Prompter::Icon::Information);
        *stop = true;
        return false;
    }
    // The address is kept for the next start, never a password written into it.
    m_settings.setServerUri(text);
    // Any local store and any previous server store are dropped first, so a failed attempt leaves
    // no store open.
    m_store.close();
    m_session.useServer(nullptr);
    m_session.setLoggedIn(false);
    m_host.clearRecordTree();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    records::ServerOpen opened = records::ServerStore::open(text);
    QApplication::restoreOverrideCursor();
    // Only one retry is made with the typed password. If it again needs a password, that result
    // falls through to the "无法连接" message together with its reason.
    if (opened.status == records::ServerOpenStatus::PasswordNeeded) {
        // Neither the password file nor the environment had one: asked for
        // now, used for this connection only.
        QDialog dialog(window());
        dialog.setObjectName(QStringLiteral("服务器密码窗口"));
        dialog.setWindowTitle(QStringLiteral("服务器数据库密码"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("请输入服务器数据库的密码："), &dialog));
        auto* box = new QLineEdit(&dialog);
        box->setObjectName(QStringLiteral("服务器密码编辑框"));
        box->setEchoMode(QLineEdit::Password);
        layout->addWidget(box);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        // Cancelling the password dialog ends the login without offering the local database.
        if (m_prompter.runDialog(dialog) != QDialog::Accepted) {
            *stop = true;
            return false;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        opened = records::ServerStore::open(text, box->text().toStdString());
        QApplication::restoreOverrideCursor();
    }
    // The store moves into the session; the tree is filled and then set to follow the server.
    if (opened.status == records::ServerOpenStatus::Ok) {
        m_session.useServer(std::move(opened.store));
        m_session.setLoggedIn(true);
        m_host.fillRecordTree();
        m_host.followServer();
        return true;
    }
    const QString why = opened.status == records::ServerOpenStatus::NoStore
        ? QStringLiteral("服务器数据库中还没有超声检查库（请管理员用 hcultws-cli db create 建立）。")
        : QStringLiteral("无法连接服务器数据库：\r\n") + QString::fromStdString(opened.reason);
    *stop = !m_prompter.askYesNo(
        window(), kTitle, why + QStringLiteral("\r\n\r\n是否改用本机数据库登录？"), true);
    return false;
}

LoginPage::OpenResult LoginPage::openForUse(const QString& path)
{
    // Close, log out and clear the tree before opening, so a failed open never leaves the previous
    // database in view.
    m_store.close();
    m_session.setLoggedIn(false);
    m_openPath = path;
    m_host.clearRecordTree();
    // A file of the previous version has its texts moved at this open: seconds
    // for a large file.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const records::OpenStatus status = m_store.open(fsPath(path));
    // A damaged file is named as such: the general message would advise making a new
    // database, and a mismatch would blame a file that is only damaged. Finding the
    // damaged file reads it whole.
    const records::DamagedFile damaged
        = status == records::OpenStatus::NotAStore || status == records::OpenStatus::Mismatched
        ? records::damagedFileOf(fsPath(path))
        : records::DamagedFile::None;
    // The wait cursor covers both the open and the damage check.
    QApplication::restoreOverrideCursor();
    if (damaged == records::DamagedFile::Database)
        return OpenResult::DatabaseDamaged;
    if (damaged == records::DamagedFile::Companion)
        return OpenResult::CompanionDamaged;
    if (status == records::OpenStatus::Mismatched || status == records::OpenStatus::OutOfStep)
        return OpenResult::Mismatched;
    if (status != records::OpenStatus::Ok)
        return OpenResult::Failed;

    if (m_store.needsUpgrade()) {
        if (!m_prompter.askYesNo(window(), QStringLiteral("提示："),
                                 QStringLiteral("当前数据库需要升级以适应新版软件，升级过程可能要几分钟至十几分钟，"
                                                "请问是否升级？"),
                                 true))
            return OpenResult::Declined;
        m_upgradeLabel->show();
        m_upgradePicture->show();
        // User input is excluded, but pending paint events run, so the label and picture appear
        // before the blocking upgrade starts.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const records::UpgradeStatus status = m_store.upgrade(m_settings.file().parent_path());
        m_upgradeLabel->hide();
        m_upgradePicture->hide();
        QApplication::restoreOverrideCursor();
        // A failed upgrade counts as a database that cannot be used: nothing stays open.
        if (status == records::UpgradeStatus::Failed || !m_store.isOpen()) {
            m_store.close();
            return OpenResult::Failed;
        }
    }
    // The index is built before the login is marked; cancelling the build still lets the user log
    // in.
    if (m_store.needsTextIndex())
        buildSearchIndex();
    m_session.setLoggedIn(true);
    // The trail tells who logged in; a pair that cannot take the entry (a
    // full disk) is still used.
    records::appendAudit(m_store,
        { m_session.machine().now().toText(), m_session.examiner(),
            std::string(records::actionText(records::AuditAction::LogIn)), std::nullopt, {}, {}, {} });
    // The tree is filled only once the store is open and the login recorded.
    m_host.fillRecordTree();
    return OpenResult::Opened;
}

// A 500 ms minimum duration means short builds never show the dialog. With autoClose and autoReset
// off, reaching 100 does not close or reset it while the build is still running; it closes when it
// goes out of scope.
void LoginPage::buildSearchIndex()
{
    // Minutes for a large database. Stopped (or failed) it leaves the database
    // as it was: the search then reads every record, and the next login builds
    // the index again.
    QProgressDialog progress(
        QStringLiteral("正在建立检索索引，请稍候…"), QStringLiteral("以后再建"), 0, 100, window());
    progress.setObjectName(QStringLiteral("检索索引进度框"));
    progress.setWindowTitle(QStringLiteral("提示"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    m_store.buildTextIndex([&progress](int done, int total) {
        // The multiplication is done in 64 bits so done * 100 cannot overflow: 30,000,000 of
        // 40,000,000 gives 75. A total of 0 shows 100. Returning false after 以后再建 stops the build.
        progress.setValue(total > 0 ? static_cast<int>(std::int64_t { done } * 100 / total) : 100);
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
}

} // namespace hc::ui
