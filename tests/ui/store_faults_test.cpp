// Saving (记录备案) and deleting from the record tree through the window while
// the database fails under it: removed, replaced by another copy, its folder
// made read-only, or the disk filling up at the first write or halfway
// through the transaction. Each time: "记录失败！" or "删除失败！" with the
// cause, nothing of the step in the table or the tree, the typed form kept,
// and the program goes on (and succeeds once the cause is gone, where it can).

#include "ui_test_support.h"

#include "platform/imaging.h"
#include "records/exam_check.h"
#include "ui/record_page.h"
#include "ui/record_tree_model.h"
#include "ui/record_tree_view.h"

#include "tests/records/faulty_vfs.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <unistd.h>

using namespace hc::ui;
using namespace hc::ui::test;
using hc::records::DateTime;
using hc::records::test::FaultyVfs;
namespace fs = std::filesystem;

enum class Fault {
    Removed, // the .edb deleted
    CompanionRemoved, // the .edt deleted
    Replaced, // both files replaced by a copy (a restore from a backup)
    ReadOnlyFolder, // no journal can be made beside the file
    ReadOnlyFiles, // both files marked read-only
    FullAtOnce, // the disk is full at the first write
    FullMidway, // the disk fills up in the middle of the transaction
};
Q_DECLARE_METATYPE(Fault)

namespace {

// Every record as "父项索引|项目名称|描述 length|picture bytes", in table order.
QStringList tableRows(const hc::records::ExamStore& store)
{
    QStringList rows;
    for (int i = 0; i < store.count(); ++i) {
        const auto r = store.recordAt(i, hc::records::WithPicture::Yes);
        rows << (r ? QStringLiteral("%1|%2|%3|%4")
                         .arg(r->parentIndex)
                         .arg(QString::fromStdString(r->itemName))
                         .arg(r->findings.size())
                         .arg(r->picture.size())
                   : QStringLiteral("unreadable"));
    }
    return rows;
}

std::vector<hc::records::Examination> threeExaminations()
{
    return { examination("甲", "男", DateTime { 2025, 11, 3, 9, 0, 0 }),
        examination("乙", "女", DateTime { 2025, 12, 1, 9, 0, 0 }),
        examination("丙", "男", DateTime { 2026, 1, 5, 9, 0, 0 }) };
}

// The cause the message must name.
QString causeOf(Fault fault)
{
    switch (fault) {
    case Fault::Removed:
    case Fault::CompanionRemoved:
    case Fault::Replaced:
        return QStringLiteral("数据库文件已被删除或移走");
    case Fault::ReadOnlyFolder:
    case Fault::ReadOnlyFiles:
        return QStringLiteral("数据库文件只读，不能写入");
    case Fault::FullAtOnce:
    case Fault::FullMidway:
        return QStringLiteral("磁盘空间不足");
    }
    return {};
}

bool liftable(Fault fault)
{
    return fault == Fault::ReadOnlyFolder || fault == Fault::ReadOnlyFiles || fault == Fault::FullAtOnce
        || fault == Fault::FullMidway;
}

void layoutsAndFaults()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<Fault>("fault");
    const std::pair<const char*, Fault> faults[] = { { "database removed", Fault::Removed },
        { "companion removed", Fault::CompanionRemoved }, { "files replaced by a copy", Fault::Replaced },
        { "folder read-only", Fault::ReadOnlyFolder }, { "files read-only", Fault::ReadOnlyFiles },
        { "disk full at once", Fault::FullAtOnce }, { "disk full midway", Fault::FullMidway } };
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        for (const auto& [name, fault] : faults)
            QTest::newRow((QByteArray(kind == LayoutKind::Small ? "small: " : "large: ") + name).constData())
                << kind << fault;
    }
}

// Makes the fault happen under the open window, and takes it away again.
class FaultUnder {
public:
    FaultUnder(Workstation& ws, Fault fault)
        : m_fault(fault)
        , m_edb(fsPath(ws.path(QStringLiteral("检查.edb"))))
        , m_folder(m_edb.parent_path())
    {
        const fs::path edt = hc::records::ExamStore::companionPath(m_edb);
        switch (fault) {
        case Fault::Removed:
            fs::remove(m_edb);
            break;
        case Fault::CompanionRemoved:
            fs::remove(edt);
            break;
        case Fault::Replaced:
            for (const fs::path& file : { m_edb, edt }) {
                fs::copy_file(file, fs::path(file) += ".copy");
                fs::rename(fs::path(file) += ".copy", file);
            }
            break;
        case Fault::ReadOnlyFolder:
            fs::permissions(m_folder,
                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
            break;
        case Fault::ReadOnlyFiles:
            for (const fs::path& file : { m_edb, edt })
                fs::permissions(file,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
            break;
        case Fault::FullAtOnce:
            FaultyVfs::failAfter(0);
            break;
        case Fault::FullMidway:
            // The journal takes the first pages; the file itself fails.
            FaultyVfs::failAfter(3);
            break;
        }
        FaultyVfs::refusedWrites();
    }
    ~FaultUnder() { lift(); }

    void lift()
    {
        FaultyVfs::lift();
        if (m_fault == Fault::ReadOnlyFolder)
            fs::permissions(m_folder, fs::perms::owner_write, fs::perm_options::add);
        if (m_fault == Fault::ReadOnlyFiles) {
            for (const fs::path& file : { m_edb, hc::records::ExamStore::companionPath(m_edb) })
                fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
        }
    }

    // Whether the disk-full faults were met at all (a budget the step never
    // reached would prove nothing).
    bool met() const
    {
        return (m_fault != Fault::FullAtOnce && m_fault != Fault::FullMidway) || FaultyVfs::refusedWrites();
    }

    // The table in the files now at the path, as a fresh open reads it; empty
    // when they cannot be opened.
    QStringList rowsOnDisk() const
    {
        hc::records::ExamStore other;
        if (other.open(m_edb) != hc::records::OpenStatus::Ok)
            return {};
        if (!hc::records::checkStore(other).empty())
            return { QStringLiteral("damaged") };
        return tableRows(other);
    }

private:
    Fault m_fault;
    fs::path m_edb;
    fs::path m_folder;
};

bool permissionsBindUs()
{
    return ::geteuid() != 0;
}

MainWindow& logIn(Workstation& ws)
{
    ws.makeDatabase(threeExaminations());
    MainWindow& w = ws.open();
    w.move(0, 0);
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    if (!w.isLoggedIn())
        qWarning("login failed");
    return w;
}

} // namespace

class StoreFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void saving_data() { layoutsAndFaults(); }
    void saving();
    void deleting_data() { layoutsAndFaults(); }
    void deleting();
};

void StoreFaultsTest::saving()
{
    QFETCH(LayoutKind, kind);
    QFETCH(Fault, fault);
    if ((fault == Fault::ReadOnlyFolder || fault == Fault::ReadOnlyFiles) && !permissionsBindUs())
        QSKIP("file permissions do not bind root");
    const FaultyVfs vfs; // before the login, so that the store's connection goes through it
    Workstation ws(kind);
    MainWindow& w = logIn(ws);
    const QStringList before = tableRows(ws.store);
    const QString treeBefore = shape(*w.recordPage()->treeModel());

    ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->setText(QStringLiteral("张 三"));
    ws.find<QLineEdit>(QStringLiteral("性别编辑框"))->setText(QStringLiteral("女"));
    ws.find<QPlainTextEdit>(QStringLiteral("超声所见编辑框"))
        ->setPlainText(QStringLiteral("肝脏大小正常。\n胆囊壁光滑。"));
    ws.find<QPlainTextEdit>(QStringLiteral("超声提示编辑框"))->setPlainText(QStringLiteral("肝胆未见异常。"));
    ws.find<QComboBox>(QStringLiteral("送检科室组合框"))->setEditText(QStringLiteral("急诊科"));
    ws.find<QDateTimeEdit>(QStringLiteral("检查日期框"))
        ->setDateTime(QDateTime(QDate(2026, 2, 14), QTime(10, 0)));
    hc::platform::RgbImage picture(320, 240);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = static_cast<std::uint8_t>(i * 7);
    ws.session->reportPictures().composition = picture;
    ws.session->reportPictures().count = 1;
    QPushButton* save = ws.find<QPushButton>(QStringLiteral("记录备案按钮"));

    FaultUnder under(ws, fault);
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(under.met());

    QCOMPARE(save->text(), QStringLiteral("记录失败！"));
    QCOMPARE(ws.prompter.messages.size(), std::size_t(1));
    QCOMPARE(ws.prompter.messages[0].title, QStringLiteral("提示"));
    QVERIFY(ws.prompter.messages[0].text.startsWith(QStringLiteral("记录失败！")));
    QVERIFY2(ws.prompter.messages[0].text.contains(causeOf(fault)), qPrintable(ws.prompter.messages[0].text));
    QVERIFY(w.isLoggedIn());
    QCOMPARE(tableRows(ws.store), before);
    QCOMPARE(shape(*w.recordPage()->treeModel()), treeBefore);
    QVERIFY(!ws.settings->hasDepartment("急诊科"));
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->text(), QStringLiteral("张 三"));
    QCOMPARE(ws.find<QPlainTextEdit>(QStringLiteral("超声所见编辑框"))->toPlainText(),
        QStringLiteral("肝脏大小正常。\n胆囊壁光滑。"));
    QCOMPARE(ws.find<QComboBox>(QStringLiteral("送检科室组合框"))->currentText(), QStringLiteral("急诊科"));
    // Nothing was made anew in place of a removed file.
    if (fault == Fault::Removed)
        QVERIFY(!fs::exists(fsPath(ws.path(QStringLiteral("检查.edb")))));
    if (fault == Fault::CompanionRemoved)
        QVERIFY(!fs::exists(fsPath(ws.path(QStringLiteral("检查.edt")))));
    if (fault == Fault::Replaced)
        QCOMPARE(under.rowsOnDisk(), before);

    if (!liftable(fault)) {
        // Still refused, still no harm, on a second attempt.
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(save->text(), QStringLiteral("记录失败！"));
        QCOMPARE(ws.prompter.messages.size(), std::size_t(2));
        QCOMPARE(tableRows(ws.store), before);
        return;
    }
    // The cause gone, the same form saves: a month record and the examination.
    under.lift();
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(save->text(), QStringLiteral("记录成功！"));
    QCOMPARE(ws.store.count(), before.size() + 2);
    QCOMPARE(ws.store.recordAt(ws.store.count() - 1)->name, std::string("张三"));
    QVERIFY(hc::records::checkStore(ws.store).empty());
}

void StoreFaultsTest::deleting()
{
    QFETCH(LayoutKind, kind);
    QFETCH(Fault, fault);
    if ((fault == Fault::ReadOnlyFolder || fault == Fault::ReadOnlyFiles) && !permissionsBindUs())
        QSKIP("file permissions do not bind root");
    const FaultyVfs vfs;
    Workstation ws(kind);
    MainWindow& w = logIn(ws);
    ws.find<QTabWidget>(QStringLiteral("主高级选择夹"))->setCurrentIndex(MainWindow::RecordTab);
    RecordPage* page = w.recordPage();
    // Items: 0 2025年  1 11月  2 3—甲  3 12月  4 1—乙  5 2026年  6 1月  7 5—丙
    const QStringList before = tableRows(ws.store);
    QCOMPARE(before.size(), 8);
    const QString treeBefore = shape(*page->treeModel());

    FaultUnder under(ws, fault);
    ws.prompter.answers.push_back(true);
    chooseFromMenu(ws, 0, QStringLiteral("删除此年全部记录"));
    QVERIFY(under.met());

    QCOMPARE(ws.prompter.messages.size(), std::size_t(1));
    QCOMPARE(ws.prompter.messages[0].title, QStringLiteral("提示"));
    QVERIFY(ws.prompter.messages[0].text.startsWith(QStringLiteral("删除失败！记录都还在。")));
    QVERIFY2(ws.prompter.messages[0].text.contains(causeOf(fault)), qPrintable(ws.prompter.messages[0].text));
    QVERIFY(w.isLoggedIn());
    QCOMPARE(tableRows(ws.store), before);
    QCOMPARE(shape(*page->treeModel()), treeBefore);
    if (fault == Fault::Replaced)
        QCOMPARE(under.rowsOnDisk(), before);
    if (!liftable(fault))
        return;

    under.lift();
    ws.prompter.answers.push_back(true);
    chooseFromMenu(ws, 0, QStringLiteral("删除此年全部记录"));
    QCOMPARE(ws.prompter.messages.size(), std::size_t(1));
    QCOMPARE(ws.store.count(), 3);
    QCOMPARE(ws.store.recordAt(2)->itemName, std::string("5—丙"));
    QVERIFY(hc::records::checkStore(ws.store).empty());
    const QString afterDeletion = shape(*page->treeModel());
    page->fillTree();
    QCOMPARE(shape(*page->treeModel()), afterDeletion);
}

QTEST_MAIN(StoreFaultsTest)
#include "store_faults_test.moc"
