// The window on a PostgreSQL server (a real one, started for the test): the
// login with "服务器数据库", the tree following another room's saves and
// deletions, an unreachable server with the local database offered, the loss
// of the connection, and no password in set.dll.

#include "ui_test_support.h"

#include "records/pg_store.h"
#include "search/store_search.h"
#include "tests/support/pg_server.h"
#include "ui/hint_label.h"
#include "ui/record_page.h"
#include "ui/record_tree_model.h"
#include "ui/record_tree_view.h"

#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace hc::ui;
using namespace hc::ui::test;
using hc::records::DateTime;
using hc::records::ServerStore;
using hc::testing::PgServer;
using hc::testing::sharedPgServer;

namespace {

// A server database with the store and two examinations (items: 0 2024年, 1 3月, 2 5—张三, 3 5—李梅).
std::string serverWithTwo(PgServer& pg)
{
    const std::string uri = pg.uri(pg.createDatabase());
    std::string why;
    if (!ServerStore::create(uri, why))
        qWarning("%s", why.c_str());
    auto room = ServerStore::open(uri).store;
    room->save(examination("张三", "男", DateTime { 2024, 3, 5, 9, 0, 0 }));
    room->save(examination("李梅", "女", DateTime { 2024, 3, 5, 10, 0, 0 }));
    return uri;
}

void logInTo(Workstation& ws, const std::string& uri)
{
    ws.find<QLineEdit>(QStringLiteral("服务器数据库编辑框"))->setText(QString::fromStdString(uri));
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
}

RecordTreeView* tree(Workstation& ws)
{
    return ws.window->recordPage()->tree();
}

QString hint(Workstation& ws)
{
    return ws.window->hintLabel()->text();
}

} // namespace

class ServerDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void layouts_data()
    {
        QTest::addColumn<LayoutKind>("kind");
        QTest::newRow("small") << LayoutKind::Small;
        QTest::newRow("large") << LayoutKind::Large;
    }
    void treeFollowsAnotherRoom_data() { layouts_data(); }
    void treeFollowsAnotherRoom();
    void savedHereIsSeenThere_data() { layouts_data(); }
    void savedHereIsSeenThere();
    void unreachableServerOffersTheLocalDatabase_data() { layouts_data(); }
    void unreachableServerOffersTheLocalDatabase();
    void lostConnectionIsTold();
    void noPasswordInTheSettingsFile();
};

void ServerDatabaseTest::treeFollowsAnotherRoom()
{
    QFETCH(LayoutKind, kind);
    PgServer& pg = sharedPgServer();
    QVERIFY2(pg.running(), pg.why().c_str());
    const std::string uri = serverWithTwo(pg);
    Workstation ws(kind);
    MainWindow& w = ws.open();
    logInTo(ws, uri);
    QVERIFY(w.isLoggedIn());
    QVERIFY(ws.prompter.messages.empty());
    RecordTreeModel& model = *tree(ws)->recordModel();
    QCOMPARE(shape(model), QStringLiteral("2024年[3月[5—张三 5—李梅]]"));

    // The month open, 张三 chosen and in view.
    ws.find<QTabWidget>(QStringLiteral("主高级选择夹"))->setCurrentIndex(2);
    tree(ws)->expand(model.indexOfItem(0));
    tree(ws)->expand(model.indexOfItem(1));
    tree(ws)->scrollTo(model.indexOfItem(2));
    const QRect r = tree(ws)->visualRect(model.indexOfItem(2));
    QTest::mouseClick(tree(ws)->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("记录姓名编辑框"))->text(), QStringLiteral("张三"));

    // Another room saves: the tree follows within a second, the folders and
    // the selection stay as they were.
    auto other = ServerStore::open(uri).store;
    QVERIFY(other->save(examination("王五", "男", DateTime { 2024, 3, 6, 8, 0, 0 })));
    QTRY_COMPARE_WITH_TIMEOUT(shape(model), QStringLiteral("2024年[3月[5—张三 5—李梅 6—王五]]"), 1000);
    QVERIFY(tree(ws)->isExpanded(model.indexOfItem(1)));
    QCOMPARE(tree(ws)->currentItem(), 2);

    // It deletes 李梅: 张三 stays in view; then 张三 himself: the page says so.
    QVERIFY(other->deleteSubtree(3).ok);
    QTRY_COMPARE_WITH_TIMEOUT(shape(model), QStringLiteral("2024年[3月[5—张三 6—王五]]"), 1000);
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("记录姓名编辑框"))->text(), QStringLiteral("张三"));
    QVERIFY(hint(ws).isEmpty() || !hint(ws).contains(QStringLiteral("删除")));
    QVERIFY(other->deleteSubtree(2).ok);
    QTRY_COMPARE_WITH_TIMEOUT(hint(ws), QStringLiteral("正在查看的检查记录已在其他工作站被删除"), 1000);
    QCOMPARE(shape(model), QStringLiteral("2024年[3月[6—王五]]"));
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("记录姓名编辑框"))->text(), QString());
    QVERIFY(tree(ws)->isExpanded(model.indexOfItem(1)));
}

void ServerDatabaseTest::savedHereIsSeenThere()
{
    QFETCH(LayoutKind, kind);
    PgServer& pg = sharedPgServer();
    const std::string uri = serverWithTwo(pg);
    Workstation ws(kind);
    MainWindow& w = ws.open();
    logInTo(ws, uri);
    QVERIFY(w.isLoggedIn());
    // Another room saved a moment before this one, unseen yet: this save still
    // lands after it, and the tree shows both.
    auto other = ServerStore::open(uri).store;
    QVERIFY(other->save(examination("王五", "男", DateTime { 2024, 4, 1, 8, 0, 0 })));
    ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->setText(QStringLiteral("赵六"));
    ws.find<QLineEdit>(QStringLiteral("性别编辑框"))->setText(QStringLiteral("男"));
    ws.find<QDateTimeEdit>(QStringLiteral("检查日期框"))
        ->setDateTime(QDateTime(QDate(2024, 4, 2), QTime(9, 0)));
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("记录备案按钮")), Qt::LeftButton);
    QVERIFY2(ws.prompter.messages.empty(),
        ws.prompter.messages.empty() ? "" : qPrintable(ws.prompter.messages.front().text));
    RecordTreeModel& model = *tree(ws)->recordModel();
    QCOMPARE(shape(model), QStringLiteral("2024年[3月[5—张三 5—李梅] 4月[1—王五 2—赵六]]"));
    QCOMPARE(tree(ws)->currentItem(), 6);
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("记录姓名编辑框"))->text(), QStringLiteral("赵六"));
    // A search here finds what the other room saved, and the other room finds this save.
    ws.find<QLineEdit>(QStringLiteral("搜姓名编辑框"))->setText(QStringLiteral("王五"));
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("搜索按钮")), Qt::LeftButton);
    auto* results = ws.find<QTreeWidget>(QStringLiteral("搜索结果超级列表框"));
    QTRY_COMPARE(results->topLevelItemCount(), 1);
    QCOMPARE(results->topLevelItem(0)->text(2), QStringLiteral("2024年\\4月\\1—王五"));
    const auto found = hc::search::searchStore(
        *other, hc::search::Criteria::fromInputs("赵六", "", "", "", "", hc::search::Scope::AllItems));
    QCOMPARE(found.rows.size(), std::size_t { 1 });
    QCOMPARE(QString::fromStdString(found.rows.front().path), QStringLiteral("2024年\\4月\\2—赵六"));
}

void ServerDatabaseTest::unreachableServerOffersTheLocalDatabase()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    ws.makeDatabase({ examination("张三", "男", DateTime { 2024, 3, 5, 9, 0, 0 }) });
    MainWindow& w = ws.open();
    ws.prompter.answers = { true };
    logInTo(ws, "postgresql://hc@/hc?host=/nonexistent-hc&port=1");
    QCOMPARE(ws.prompter.questions.size(), std::size_t { 1 });
    const QString asked = ws.prompter.questions.front().text;
    QVERIFY2(asked.startsWith(QStringLiteral("无法连接服务器数据库：")), qPrintable(asked));
    QVERIFY2(asked.contains(QStringLiteral("/nonexistent-hc")), qPrintable(asked)); // libpq's own reason
    QVERIFY(asked.endsWith(QStringLiteral("是否改用本机数据库登录？")));
    QVERIFY(w.isLoggedIn());
    QCOMPARE(shape(*tree(ws)->recordModel()), QStringLiteral("2024年[3月[5—张三]]"));

    // Declined: nothing is opened.
    Workstation again(kind);
    again.makeDatabase({});
    MainWindow& w2 = again.open();
    again.prompter.answers = { false };
    logInTo(again, "postgresql://hc@/hc?host=/nonexistent-hc&port=1");
    QVERIFY(!w2.isLoggedIn());
}

void ServerDatabaseTest::lostConnectionIsTold()
{
    PgServer pg; // its own server, to be killed
    QVERIFY2(pg.running(), pg.why().c_str());
    const std::string uri = serverWithTwo(pg);
    Workstation ws(LayoutKind::Small);
    MainWindow& w = ws.open();
    logInTo(ws, uri);
    QVERIFY(w.isLoggedIn());
    pg.kill();
    QTRY_VERIFY_WITH_TIMEOUT(!ws.prompter.messages.empty(), 2000);
    QVERIFY2(ws.prompter.messages.front().text.startsWith(QStringLiteral("与服务器数据库的连接已断开")),
        qPrintable(ws.prompter.messages.front().text));
    QCOMPARE(hint(ws), QStringLiteral("与服务器数据库的连接已断开"));
    // A save now fails with the reason, and the form keeps what was typed.
    ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->setText(QStringLiteral("赵六"));
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("记录备案按钮")), Qt::LeftButton);
    QVERIFY(ws.prompter.messages.back().text.startsWith(QStringLiteral("记录失败！")));
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->text(), QStringLiteral("赵六"));
}

void ServerDatabaseTest::noPasswordInTheSettingsFile()
{
    PgServer& pg = sharedPgServer();
    const std::string name = pg.createDatabase();
    std::string why;
    QVERIFY(ServerStore::create(pg.uri(name), why));
    // The test server trusts its socket: any password is taken.
    const std::string withPassword = "postgresql://hc:geheim@/" + name + "?host=" + pg.folder().string()
        + "&port=" + std::to_string(pg.port());
    Workstation ws(LayoutKind::Large);
    MainWindow& w = ws.open();
    logInTo(ws, withPassword);
    QVERIFY(w.isLoggedIn());
    QCOMPARE(ws.settings->serverUri(), hc::records::withoutPassword(withPassword));

    // On 设置 too: the address is kept, the password left out and the user told.
    auto* box = ws.find<QLineEdit>(QStringLiteral("服务器数据库设置编辑框"));
    box->setText(QStringLiteral("postgresql://room2:geheim@db.example/hc"));
    emit box->editingFinished();
    QCOMPARE(box->text(), QStringLiteral("postgresql://room2@db.example/hc"));
    QVERIFY(ws.prompter.messages.back().text.contains(QStringLiteral("密码不会保存")));
    QFile file(ws.path(QStringLiteral("set.dll")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(!content.contains("geheim"));
    QVERIFY(content.contains("postgresql://room2@db.example/hc"));
}

QTEST_MAIN(ServerDatabaseTest)
#include "server_database_test.moc"
