// Messages that say what is wrong: a database whose files are damaged is named
// as damaged at login (not as a pair that does not belong together, nor as a
// reason to make a new database), and a long patient name still exports.

#include "ui_test_support.h"

#include "ui/hint_label.h"
#include "ui/report_sheet_controller.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fstream>
#include <random>

using namespace hc::ui;
using namespace hc::ui::test;

namespace {

// Overwrites `length` bytes at `offset` with noise.
void damage(const std::filesystem::path& file, std::streamoff offset, std::size_t length)
{
    std::string noise(length, '\0');
    std::mt19937 random(11);
    for (char& c : noise)
        c = static_cast<char>(random());
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(offset);
    out.write(noise.data(), static_cast<std::streamsize>(noise.size()));
}

std::streamoff pageSize(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char bytes[18] {};
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    const int size = bytes[16] << 8 | bytes[17];
    return size == 1 ? 65536 : size;
}

} // namespace

class DamageMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void damagedFileIsNamedAtLogin_data();
    void damagedFileIsNamedAtLogin();
    void longNameExportsUnderAShortenedName_data();
    void longNameExportsUnderAShortenedName();
};

void DamageMessagesTest::damagedFileIsNamedAtLogin_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<bool>("companion"); // damage the .edt (page 3), else the .edb header
    QTest::addColumn<QString>("message");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        const QByteArray k = kind == LayoutKind::Small ? "small: " : "large: ";
        QTest::newRow(k + ".edt page 3")
            << kind << true << QStringLiteral("数据库的附属文件（.edt，存放报告图片）已损坏");
        QTest::newRow(k + ".edb header") << kind << false << QStringLiteral("数据库文件已损坏");
    }
}

void DamageMessagesTest::damagedFileIsNamedAtLogin()
{
    QFETCH(LayoutKind, kind);
    QFETCH(bool, companion);
    QFETCH(QString, message);
    Workstation ws(kind);
    const QString edb = ws.makeDatabase({ examination("张三", "男", { 2026, 3, 14, 10, 0, 0 }),
        examination("李四", "女", { 2026, 3, 15, 10, 0, 0 }) });
    const std::filesystem::path file
        = companion ? hc::records::ExamStore::companionPath(fsPath(edb)) : fsPath(edb);
    if (companion)
        damage(file, 2 * pageSize(file), 512);
    else
        damage(file, 16, 52); // the header after its magic, up to the application id

    MainWindow& w = ws.open();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    QVERIFY(!w.isLoggedIn());
    QCOMPARE(ws.prompter.messages.size(), std::size_t(1));
    const QString text = ws.prompter.messages.front().text;
    QVERIFY2(text.startsWith(message), qPrintable(text));
    QVERIFY2(text.contains(QString::fromStdString(file.string())), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("不配套")) && !text.contains(QStringLiteral("请点击新建按钮")),
        qPrintable(text));
}

void DamageMessagesTest::longNameExportsUnderAShortenedName_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

// The longest name the form stores (255 bytes) gives a file name within the
// file system's 255 bytes: the name is shortened, the report exported.
void DamageMessagesTest::longNameExportsUnderAShortenedName()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    ws.makeDatabase({});
    ws.open();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    const std::filesystem::path desktop = ws.desktop();
    ReportSheetController* sheet = ws.window->reportSheet();
    const QString name(85, QChar(0x540D)); // 名: 255 bytes of UTF-8
    ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->setText(name);
    ws.find<QPlainTextEdit>(QStringLiteral("超声所见编辑框"))
        ->setPlainText(QStringLiteral("肝脏大小形态正常。"));

    sheet->exportAction()->trigger();
    const auto hint = ws.find<HintLabel>(QStringLiteral("提示透明标签"))->text();
    QVERIFY2(!hint.startsWith(QStringLiteral("报告未能导出")), qPrintable(hint));
    const std::filesystem::path expected
        = desktop / (QString(81, QChar(0x540D)) + QStringLiteral("1.jpg")).toStdString();
    QVERIFY2(std::filesystem::exists(expected), expected.c_str());
}

QTEST_MAIN(DamageMessagesTest)
#include "damage_messages_test.moc"
