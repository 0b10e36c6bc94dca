// The particulars form of the 诊断 page, 新建 and 记录备案: where a save puts the
// examination in the table and the tree, the names it teaches the settings, a save
// that cannot be written, and the small behaviours of the particulars.

#include "ui_test_support.h"

#include "platform/gbk_text.h"
#include "platform/imaging.h"
#include "ui/examination_entry.h"
#include "ui/hint_label.h"
#include "ui/layout_metrics.h"
#include "ui/picture_canvas.h"
#include "ui/record_page.h"
#include "ui/record_tree_model.h"
#include "ui/record_tree_view.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

using namespace hc::ui;
using namespace hc::ui::test;
using hc::records::DateTime;
using namespace Qt::StringLiterals;

namespace {

// Removes every space the platform helper removes, e.g. "李 医 生" becomes "李医生", as the store and
// the settings keep the names.
std::string noSpaces(const QString& text)
{
    return hc::platform::removeAllSpaces(text.toStdString());
}

// Every record as "父项索引|项目名称|图片索引", in table order; a year or month shows
// "F" (the tree's showing of the new item opens its folders).
QStringList tableRows(const hc::records::ExamStore& store)
{
    QStringList rows;
    for (int i = 0; i < store.count(); ++i) {
        const auto r = store.recordAt(i);
        // Image indexes of 4 and above show as "F"; e.g. "1|14—张三|0" is the record under the month
        // row at index 1 with image index 0.
        rows << QStringLiteral("%1|%2|%3")
                    .arg(r->parentIndex)
                    .arg(QString::fromStdString(r->itemName))
                    .arg(r->imageIndex >= 4 ? QStringLiteral("F") : QString::number(r->imageIndex));
    }
    return rows;
}

// Seeds the database, opens the window and clicks 确定登录; a failed login only warns, and the
// caller's later checks fail.
MainWindow& logIn(Workstation& ws, const std::vector<hc::records::Examination>& seed)
{
    ws.makeDatabase(seed);
    MainWindow& w = ws.open();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    if (!w.isLoggedIn())
        qWarning("login failed");
    return w;
}

// Typing, character by character, as a keyboard (or an input method) delivers it.
void type(QWidget* target, const QString& text)
{
    // One KeyPress per QChar with Key_unknown and only the text, and no release, as an input
    // method delivers committed characters.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
}

// Types the particulars as a physician would leave them before saving.
void fillForm(Workstation& ws, const QString& name, const QString& sex, const QDateTime& date)
{
    ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->setText(name);
    ws.find<QLineEdit>(QStringLiteral("性别编辑框"))->setText(sex);
    // The age "3 5" and the address "河西路 12号" carry spaces that the save removes, giving "35" and
    // "河西路12号".
    ws.find<QLineEdit>(QStringLiteral("年龄编辑框"))->setText(QStringLiteral("3 5"));
    ws.find<QLineEdit>(QStringLiteral("地址编辑框"))->setText(QStringLiteral("河西路 12号"));
    ws.find<QPlainTextEdit>(QStringLiteral("超声所见编辑框"))->setPlainText(QStringLiteral("肝脏大小正常。\n胆囊壁光滑。"));
    ws.find<QPlainTextEdit>(QStringLiteral("超声提示编辑框"))->setPlainText(QStringLiteral("肝胆未见异常。"));
    ws.find<QPlainTextEdit>(QStringLiteral("备注编辑框"))->setPlainText(QStringLiteral("空腹"));
    ws.find<QDateTimeEdit>(QStringLiteral("检查日期框"))->setDateTime(date);
}

QPushButton* saveButton(Workstation& ws)
{
    return ws.find<QPushButton>(QStringLiteral("记录备案按钮"));
}

hc::platform::RgbImage redPicture(int width, int height)
{
    // Sets the first byte of every three-byte pixel to 220 and leaves the other two as the image
    // was constructed.
    hc::platform::RgbImage image(width, height);
    for (std::size_t i = 0; i < image.pixels.size(); i += 3)
        image.pixels[i] = 220;
    return image;
}

// Limits the size of any file this process writes, so that the store's next write fails
// (permission bits do not stop root); lifted again when it goes out of scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        // Only the soft limit is lowered; the hard limit stays, so the destructor can raise it
        // back to the saved value.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old {};
};

} // namespace

class ExaminationEntryTest : public QObject {
    Q_OBJECT

private slots:
    void saveCases_data();
    void saveCases();
    void learnsNames_data();
    void learnsNames();
    void unusableParticularsAreRefused_data();
    void unusableParticularsAreRefused();
    void failedSaveKeepsFormAndStoresNothing_data() { layouts_data(); }
    void failedSaveKeepsFormAndStoresNothing();
    void changesSetCaptionBack_data() { layouts_data(); }
    void changesSetCaptionBack();
    void newExamination_data();
    void newExamination();
    void sexBox_data() { layouts_data(); }
    void sexBox();
    void unitAndAddressMenus_data() { layouts_data(); }
    void unitAndAddressMenus();
    void departmentRefillsDoctors_data() { layouts_data(); }
    void departmentRefillsDoctors();

private:
    void layouts_data();
};

void ExaminationEntryTest::layouts_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

void ExaminationEntryTest::saveCases_data()
{
    QTest::addColumn<LayoutKind>("kind");
    // An invalid seedDate means no seed examination, so the table starts empty.
    QTest::addColumn<QDateTime>("seedDate"); // invalid: an empty table
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QStringList>("rows");
    // The tree index the new record must have, which is also its row in "rows".
    QTest::addColumn<int>("selected");

    const QDateTime none;
    const QDateTime march14(QDate(2026, 3, 14), QTime(10, 20));
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        const QByteArray k = kind == LayoutKind::Small ? "small: " : "large: ";
        // An empty table gets a year row, a month row and the record: "14—张三", day and name
        // without the space.
        QTest::newRow(k + "first save into an empty table")
            << kind << none << march14 << QStringLiteral("男")
            << QStringList { u"-1|2026年|F"_s, u"0|3月|F"_s, u"1|14—张三|0"_s } << 2;
        // The seed's month exists, so only the record is added, under row 1 after the seed's day.
        QTest::newRow(k + "same month")
            << kind << QDateTime(QDate(2026, 3, 2), QTime(9, 0)) << march14 << QStringLiteral("男")
            << QStringList { u"-1|2026年|F"_s, u"0|3月|F"_s, u"1|2—甲|0"_s, u"1|14—张三|0"_s } << 3;
        // March is appended after May's subtree, not sorted before it; its record's parent is row
        // 3.
        QTest::newRow(k + "earlier month after a later one")
            << kind << QDateTime(QDate(2026, 5, 2), QTime(9, 0)) << march14 << QStringLiteral("男")
            << QStringList { u"-1|2026年|F"_s, u"0|5月|F"_s, u"1|2—甲|0"_s, u"0|3月|F"_s, u"3|14—张三|0"_s }
            << 4;
        // The December record goes under a new 2026 row appended after 2027's subtree: year at 3,
        // month at 4, record at 5.
        QTest::newRow(k + "last December saved in January")
            << kind << QDateTime(QDate(2027, 1, 2), QTime(9, 0))
            << QDateTime(QDate(2026, 12, 30), QTime(16, 5)) << QStringLiteral("男")
            << QStringList { u"-1|2027年|F"_s, u"0|1月|F"_s, u"1|2—甲|0"_s, u"-1|2026年|F"_s, u"3|12月|F"_s,
                   u"4|30—张三|0"_s }
            << 5;
        // An empty sex is stored as 2 (the check below expects 1 only for 男) and gives the record
        // image index 2 instead of 0.
        QTest::newRow(k + "empty sex")
            << kind << none << march14 << QString()
            << QStringList { u"-1|2026年|F"_s, u"0|3月|F"_s, u"1|14—张三|2"_s } << 2;
    }
}

void ExaminationEntryTest::saveCases()
{
    QFETCH(LayoutKind, kind);
    QFETCH(QDateTime, seedDate);
    QFETCH(QDateTime, date);
    QFETCH(QString, sex);
    QFETCH(QStringList, rows);
    QFETCH(int, selected);

    Workstation ws(kind);
    std::vector<hc::records::Examination> seed;
    // The seed examination is named 甲 and dated 09:00 on the seed date.
    if (seedDate.isValid())
        seed.push_back(examination("甲", "男",
            DateTime { seedDate.date().year(), seedDate.date().month(), seedDate.date().day(), 9, 0, 0 }));
    MainWindow& w = logIn(ws, seed);
    // A 120x48 composition with a count of 1, so the save stores a picture; it is decoded again
    // below.
    ws.session->reportPictures().composition = redPicture(120, 48);
    ws.session->reportPictures().count = 1;

    // The name is typed as "张 三"; the record must hold "张三" while the form keeps the space.
    fillForm(ws, QStringLiteral("张 三"), sex, date);
    QTest::mouseClick(saveButton(ws), Qt::LeftButton);

    QCOMPARE(tableRows(ws.store), rows);
    QCOMPARE(saveButton(ws)->text(), QStringLiteral("记录成功！"));
    // WithPicture::Yes loads the stored JPEG bytes as well, which the decode below needs.
    const auto stored = ws.store.recordAt(selected, hc::records::WithPicture::Yes);
    QCOMPARE(stored->name, std::string("张三"));
    QCOMPARE(stored->sex, sex == QStringLiteral("男") ? 1 : 2);
    QCOMPARE(stored->age, std::string("35"));
    QCOMPARE(stored->address, std::string("河西路12号"));
    // Stored with CR LF, as the composed texts are.
    QCOMPARE(stored->findings, std::string("肝脏大小正常。\r\n胆囊壁光滑。"));
    QCOMPARE(stored->time->toText(), date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString());
    const auto picture = hc::platform::decodeJpeg(stored->picture);
    QVERIFY(picture);
    QCOMPARE(QSize(picture->width, picture->height), QSize(120, 48));

    // The new item is selected and shown; the tree is the one a fill would build.
    RecordPage* page = w.recordPage();
    QCOMPARE(page->tree()->currentItem(), selected);
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("记录姓名编辑框"))->text(), QStringLiteral("张三"));
    QCOMPARE(ws.session->shownRecord().treeIndex, selected);
    // The tree after the save must have the same shape as a full fillTree, so the insert done by
    // the save builds what a refill would.
    const QString afterSave = shape(*page->treeModel());
    page->fillTree();
    QCOMPARE(shape(*page->treeModel()), afterSave);

    // The form is not cleared by saving.
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->text(), QStringLiteral("张 三"));
}

void ExaminationEntryTest::learnsNames_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("referring");
    QTest::addColumn<QString>("examining");
    // The department list as a Settings reloaded from the file reads it, in that order.
    QTest::addColumn<QStringList>("departments"); // afterwards, as a restart reads them
    QTest::addColumn<QStringList>("doctorsOfDepartment");
    QTest::addColumn<QStringList>("examiningDoctors");

    // Known beforehand: 内科 with 王医生; the examining doctor 李医生.
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        const QByteArray k = kind == LayoutKind::Small ? "small: " : "large: ";
        // "急 诊科" and "孙 医生" are learnt without spaces, the doctor under the new department.
        QTest::newRow(k + "a new department with its doctor")
            << kind << QStringLiteral("急 诊科") << QStringLiteral("孙 医生") << QString()
            << QStringList { u"内科"_s, u"急诊科"_s } << QStringList { u"孙医生"_s }
            << QStringList { u"李医生"_s };
        QTest::newRow(k + "a new department without a doctor")
            << kind << QStringLiteral("急诊科") << QString() << QString()
            << QStringList { u"内科"_s, u"急诊科"_s } << QStringList {} << QStringList { u"李医生"_s };
        QTest::newRow(k + "a new doctor of a known department")
            << kind << QStringLiteral("内科") << QStringLiteral("周医生") << QString()
            << QStringList { u"内科"_s } << QStringList { u"王医生"_s, u"周医生"_s }
            << QStringList { u"李医生"_s };
        // "李 医 生" without spaces is the known 李医生, so no second entry is added.
        QTest::newRow(k + "the examining doctor typed with inner spaces")
            << kind << QString() << QString() << QStringLiteral("李 医 生") << QStringList { u"内科"_s }
            << QStringList {} << QStringList { u"李医生"_s };
        QTest::newRow(k + "a new examining doctor")
            << kind << QString() << QString() << QStringLiteral("赵 医生") << QStringList { u"内科"_s }
            << QStringList {} << QStringList { u"李医生"_s, u"赵医生"_s };
    }
}

void ExaminationEntryTest::learnsNames()
{
    QFETCH(LayoutKind, kind);
    QFETCH(QString, department);
    QFETCH(QString, referring);
    QFETCH(QString, examining);
    QFETCH(QStringList, departments);
    QFETCH(QStringList, doctorsOfDepartment);
    QFETCH(QStringList, examiningDoctors);

    Workstation ws(kind);
    // Known beforehand: 内科 with its referring doctor 王医生, and the examining doctor 李医生.
    ws.settings->addDepartment("内科");
    ws.settings->addReferringDoctor("内科", "王医生");
    ws.settings->addExaminingDoctor("李医生");
    logIn(ws, {});
    fillForm(ws, QStringLiteral("张三"), QStringLiteral("男"), QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    ws.find<QComboBox>(QStringLiteral("送检科室组合框"))->setEditText(department);
    ws.find<QComboBox>(QStringLiteral("送检医师组合框"))->setEditText(referring);
    ws.find<QComboBox>(QStringLiteral("检查医师组合框"))->setEditText(examining);
    // Saving twice stores two examinations but teaches each name once.
    QTest::mouseClick(saveButton(ws), Qt::LeftButton);
    QTest::mouseClick(saveButton(ws), Qt::LeftButton);
    // Two saves on one date give a year row, a month row and two records: 4 rows, the second save
    // at row 3.
    QCOMPARE(ws.store.count(), 4);
    QCOMPARE(ws.store.recordAt(3)->examiningDoctor, noSpaces(examining));

    // A second Settings read from the same file proves the names were written, not just held in
    // memory.
    hc::app::Settings restarted(ws.settings->file());
    restarted.load();
    QStringList known;
    for (const std::string& d : restarted.departments())
        known << QString::fromStdString(d);
    QCOMPARE(known, departments);
    const std::string dept = noSpaces(department);
    QStringList doctors;
    // With no department typed, no referring doctors are looked up and the expected list is empty.
    if (!dept.empty())
        for (const std::string& d : restarted.referringDoctors(dept))
            doctors << QString::fromStdString(d);
    QCOMPARE(doctors, doctorsOfDepartment);
    QStringList examiners;
    for (const std::string& d : restarted.examiningDoctors())
        examiners << QString::fromStdString(d);
    QCOMPARE(examiners, examiningDoctors);
    // Each examining doctor is followed by a §, e.g. 李医生 and 赵医生 give "李医生§赵医生§".
    QCOMPARE(QString::fromStdString(restarted.examiningDoctorsText()), examiningDoctors.join(QStringLiteral("§")) + QStringLiteral("§"));

    // The lists of the form follow, without changing what the boxes show.
    auto* departmentBox = ws.find<QComboBox>(QStringLiteral("送检科室组合框"));
    // The lists of the boxes grow with the learnt names while their texts stay as typed, spaces
    // included.
    QCOMPARE(departmentBox->count(), departments.size());
    QCOMPARE(departmentBox->currentText(), department);
    auto* examiningBox = ws.find<QComboBox>(QStringLiteral("检查医师组合框"));
    QCOMPARE(examiningBox->count(), examiningDoctors.size());
    QCOMPARE(examiningBox->currentText(), examining);
    if (!doctorsOfDepartment.isEmpty())
        QVERIFY(ws.find<QComboBox>(QStringLiteral("送检医师组合框"))->findText(doctorsOfDepartment.last()) >= 0);
}

void ExaminationEntryTest::failedSaveKeepsFormAndStoresNothing()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = logIn(ws, { examination("甲", "男", DateTime { 2026, 3, 2, 9, 0, 0 }) });
    const QStringList before = tableRows(ws.store);
    const QString treeBefore = shape(*w.recordPage()->treeModel());
    fillForm(ws, QStringLiteral("张三"), QStringLiteral("男"), QDateTime(QDate(2026, 4, 1), QTime(8, 0)));
    ws.find<QComboBox>(QStringLiteral("送检科室组合框"))->setEditText(QStringLiteral("急诊科"));
    ws.session->reportPictures().composition = redPicture(300, 200);
    {
        // Zero bytes makes any growth of a file fail; the limit is lifted as "full" leaves the
        // block, before the second save.
        const FileSizeLimit full(0);
        QTest::mouseClick(saveButton(ws), Qt::LeftButton);
    }
    // A failed save shows 记录失败！ on the button and one 提示 message naming the lack of disk space.
    QCOMPARE(saveButton(ws)->text(), QStringLiteral("记录失败！"));
    QCOMPARE(ws.prompter.messages.size(), std::size_t(1));
    QCOMPARE(ws.prompter.messages[0].title, QStringLiteral("提示"));
    QVERIFY(ws.prompter.messages[0].text.startsWith(QStringLiteral("记录失败！")));
    QVERIFY2(ws.prompter.messages[0].text.contains(QStringLiteral("磁盘空间不足")), qPrintable(ws.prompter.messages[0].text));
    QCOMPARE(tableRows(ws.store), before);
    QCOMPARE(shape(*w.recordPage()->treeModel()), treeBefore);
    // The department of a failed save is not learnt either.
    QVERIFY(!ws.settings->hasDepartment("急诊科"));
    QCOMPARE(ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->text(), QStringLiteral("张三"));
    QCOMPARE(ws.find<QPlainTextEdit>(QStringLiteral("超声所见编辑框"))->toPlainText(),
        QStringLiteral("肝脏大小正常。\n胆囊壁光滑。"));

    // Once the cause is gone the same form saves.
    QTest::mouseClick(saveButton(ws), Qt::LeftButton);
    QCOMPARE(saveButton(ws)->text(), QStringLiteral("记录成功！"));
    // The seed fills a year, a month and a day row; the April save adds a month row and its
    // record: two more rows.
    QCOMPARE(ws.store.count(), before.size() + 2);
    QCOMPARE(ws.store.recordAt(ws.store.count() - 1)->name, std::string("张三"));
}

void ExaminationEntryTest::unusableParticularsAreRefused_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: stored
    // 名 takes 3 bytes in UTF-8, so 85 of them are exactly 255 bytes; one more ASCII letter makes
    // 256.
    const QString longest = QString(85, QChar(0x540D)); // 名: 255 bytes of UTF-8
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        const QByteArray k = kind == LayoutKind::Small ? "small: " : "large: ";
        QTest::newRow(k + "name of 255 bytes")
            << kind << QStringLiteral("姓名编辑框") << longest << QString();
        QTest::newRow(k + "name of 256 bytes")
            << kind << QStringLiteral("姓名编辑框") << longest + QLatin1Char('a')
            << QStringLiteral("姓名太长：最多255字节");
        QTest::newRow(k + "tab in the name")
            << kind << QStringLiteral("姓名编辑框") << QStringLiteral("张\t三")
            << QStringLiteral("姓名中含有控制字符");
        QTest::newRow(k + "NUL in the age")
            << kind << QStringLiteral("年龄编辑框") << (QStringLiteral("4") + QChar(0) + QStringLiteral("5"))
            << QStringLiteral("年龄中含有控制字符");
        QTest::newRow(k + "line break in the address")
            << kind << QStringLiteral("地址编辑框") << QStringLiteral("一\n二")
            << QStringLiteral("地址中含有控制字符");
        QTest::newRow(k + "DEL in the department")
            << kind << QStringLiteral("送检科室组合框") << QStringLiteral("内\x7f科")
            << QStringLiteral("送检科室中含有控制字符");
        // U+0085, a C1 control character.
        QTest::newRow(k + "C1 control in the referring doctor")
            << kind << QStringLiteral("送检医师组合框") << (QChar(0x85) + QStringLiteral("王"))
            << QStringLiteral("送检医师中含有控制字符");
        QTest::newRow(k + "CR in the examining doctor")
            << kind << QStringLiteral("检查医师组合框") << QStringLiteral("赵\r")
            << QStringLiteral("检查医师中含有控制字符");
    }
}

// A particular that cannot be stored is named in a 提示 message and nothing is saved.
void ExaminationEntryTest::unusableParticularsAreRefused()
{
    QFETCH(LayoutKind, kind);
    QFETCH(QString, stem);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Workstation ws(kind);
    logIn(ws, {});
    fillForm(ws, QStringLiteral("张三"), QStringLiteral("男"), QDateTime(QDate(2026, 3, 14), QTime(10, 20)));
    // Combo boxes get the text through setEditText, line edits through setText.
    QWidget* box = ws.find<QWidget>(stem);
    if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->setEditText(text);
    else
        qobject_cast<QLineEdit*>(box)->setText(text);
    QTest::mouseClick(saveButton(ws), Qt::LeftButton);

    // An empty message means the particular is allowed: no prompt, and year, month and record rows
    // with the name at row 2.
    if (message.isEmpty()) {
        QVERIFY(ws.prompter.messages.empty());
        QCOMPARE(ws.store.count(), 3);
        QCOMPARE(QString::fromStdString(ws.store.recordAt(2)->name), text);
        return;
    }
    QCOMPARE(ws.prompter.messages.size(), std::size_t(1));
    QCOMPARE(ws.prompter.messages.back().title, QStringLiteral("提示"));
    QVERIFY2(
        ws.prompter.messages.back().text.contains(message), qPrintable(ws.prompter.messages.back().text));
    // A refused save writes nothing at all and leaves the button's caption as 记录备案.
    QCOMPARE(ws.store.count(), 0);
    QCOMPARE(saveButton(ws)->text(), QStringLiteral("记录备案"));
}

void ExaminationEntryTest::changesSetCaptionBack()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    logIn(ws, {});
    // Each change, made after a successful save, must turn the caption back to 记录备案; the right
    // click on the button itself counts as a change.
    const std::vector<std::pair<const char*, std::function<void()>>> changes {
        { "name", [&] { QTest::keyClicks(ws.find<QLineEdit>(QStringLiteral("姓名编辑框")), QStringLiteral("a")); } },
        { "sex", [&] { ws.find<QLineEdit>(QStringLiteral("性别编辑框"))->setText(QStringLiteral("女")); } },
        { "age", [&] { ws.find<QLineEdit>(QStringLiteral("年龄编辑框"))->setText(QStringLiteral("7")); } },
        { "address", [&] { ws.find<QLineEdit>(QStringLiteral("地址编辑框"))->setText(QStringLiteral("x")); } },
        { "department", [&] { ws.find<QComboBox>(QStringLiteral("送检科室组合框"))->setEditText(QStringLiteral("外科")); } },
        { "referring doctor", [&] { ws.find<QComboBox>(QStringLiteral("送检医师组合框"))->setEditText(QStringLiteral("甲")); } },
        { "examining doctor", [&] { ws.find<QComboBox>(QStringLiteral("检查医师组合框"))->setEditText(QStringLiteral("乙")); } },
        { "date", [&] { auto* d = ws.find<QDateTimeEdit>(QStringLiteral("检查日期框")); d->setDateTime(d->dateTime().addDays(-1)); } },
        { "findings", [&] { ws.find<QPlainTextEdit>(QStringLiteral("超声所见编辑框"))->setPlainText(QStringLiteral("a")); } },
        { "impression", [&] { ws.find<QPlainTextEdit>(QStringLiteral("超声提示编辑框"))->setPlainText(QStringLiteral("b")); } },
        { "notes", [&] { ws.find<QPlainTextEdit>(QStringLiteral("备注编辑框"))->setPlainText(QStringLiteral("c")); } },
        { "right click on the button", [&] { QTest::mouseClick(saveButton(ws), Qt::RightButton); } },
    };
    for (const auto& [what, change] : changes) {
        // Saving first in every round makes each change start from 记录成功！.
        QTest::mouseClick(saveButton(ws), Qt::LeftButton);
        QCOMPARE(saveButton(ws)->text(), QStringLiteral("记录成功！"));
        change();
        QVERIFY2(saveButton(ws)->text() == QStringLiteral("记录备案"), what);
    }
}

void ExaminationEntryTest::newExamination_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("small, left click") << LayoutKind::Small << Qt::LeftButton;
    QTest::newRow("large, left click") << LayoutKind::Large << Qt::LeftButton;
    // The right click resets the form the same way but keeps the current picture (the
    // video is off here, so nothing is captured).
    QTest::newRow("small, right click") << LayoutKind::Small << Qt::RightButton;
    QTest::newRow("large, right click") << LayoutKind::Large << Qt::RightButton;
}

void ExaminationEntryTest::newExamination()
{
    QFETCH(LayoutKind, kind);
    QFETCH(Qt::MouseButton, button);
    Workstation ws(kind);
    ws.settings->addDepartment("内科");
    MainWindow& w = logIn(ws, {});
    const QDateTime date(QDate(2026, 3, 14), QTime(10, 0));
    fillForm(ws, QStringLiteral("张三"), QStringLiteral("男"), date);
    ws.find<QComboBox>(QStringLiteral("送检科室组合框"))->setEditText(QStringLiteral("内科"));
    ws.find<QComboBox>(QStringLiteral("送检医师组合框"))->setEditText(QStringLiteral("王医生"));
    ws.find<QComboBox>(QStringLiteral("检查医师组合框"))->setEditText(QStringLiteral("李医生"));
    // The age unit label and the address caption are set here; 新建 must keep both.
    ws.find<QLabel>(QStringLiteral("岁标签"))->setText(QStringLiteral("月"));
    w.examinationEntry()->addressMenu()->findChild<QAction*>(QStringLiteral("床号"))->trigger();
    // A report picture, a canvas picture and a ticked quick item, which 新建 clears or keeps
    // depending on the button.
    ws.session->reportPictures().composition = redPicture(10, 10);
    ws.session->reportPictures().count = 1;
    ws.find<PictureCanvas>(QStringLiteral("诊断画板"))->setPicture(QImage(10, 10, QImage::Format_RGB32));
    ws.session->quickState().ticked[1] = true;
    QTest::mouseClick(saveButton(ws), Qt::LeftButton);
    QCOMPARE(saveButton(ws)->text(), QStringLiteral("记录成功！"));

    // 新建 is pressed with the button of the row.
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("新建按钮")), button);

    for (const char* stem : { "姓名编辑框", "性别编辑框", "年龄编辑框", "地址编辑框" })
        QVERIFY2(ws.find<QLineEdit>(QString::fromUtf8(stem))->text().isEmpty(), stem);
    for (const char* stem : { "超声所见编辑框", "超声提示编辑框", "备注编辑框" })
        QVERIFY2(ws.find<QPlainTextEdit>(QString::fromUtf8(stem))->toPlainText().isEmpty(), stem);
    // The date, the department and both doctors stay; the texts of the particulars are cleared.
    QCOMPARE(ws.find<QDateTimeEdit>(QStringLiteral("检查日期框"))->dateTime(), date);
    QCOMPARE(ws.find<QComboBox>(QStringLiteral("送检科室组合框"))->currentText(), QStringLiteral("内科"));
    QCOMPARE(ws.find<QComboBox>(QStringLiteral("送检医师组合框"))->currentText(), QStringLiteral("王医生"));
    QCOMPARE(ws.find<QComboBox>(QStringLiteral("检查医师组合框"))->currentText(), QStringLiteral("李医生"));
    QCOMPARE(ws.find<QLabel>(QStringLiteral("岁标签"))->text(), QStringLiteral("月"));
    QCOMPARE(ws.find<QLabel>(QStringLiteral("地址标签"))->text(), QStringLiteral("床号"));
    // The left click empties the report pictures and leaves a blank composition of a different
    // width, every byte 255; the right click keeps the picture count and the canvas picture.
    if (button == Qt::LeftButton) {
        QVERIFY(ws.session->reportPictures().empty());
        const auto& blank = ws.session->reportPictures().composition;
        QVERIFY(blank.width != 10
            && std::all_of(blank.pixels.begin(), blank.pixels.end(), [](std::uint8_t v) { return v == 255; }));
        QVERIFY(!ws.find<PictureCanvas>(QStringLiteral("诊断画板"))->hasPicture());
    } else {
        QCOMPARE(ws.session->reportPictures().count, 1);
        QVERIFY(ws.find<PictureCanvas>(QStringLiteral("诊断画板"))->hasPicture());
    }
    // Either button clears the ticked quick item, resets the caption and puts the focus in the
    // name box.
    QVERIFY(!ws.session->quickState().ticked[1]);
    QCOMPARE(saveButton(ws)->text(), QStringLiteral("记录备案"));
    QCOMPARE(w.focusWidget(), ws.find<QLineEdit>(QStringLiteral("姓名编辑框")));
}

void ExaminationEntryTest::sexBox()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    logIn(ws, {});
    auto* box = ws.find<QLineEdit>(QStringLiteral("性别编辑框"));
    auto* label = ws.find<QLabel>(QStringLiteral("性别标签"));

    // A press on the label or the box toggles: "男" → "女", anything else → "男".
    struct Step {
        QWidget* target;
        QString before;
        QString after;
    };
    // The label toggles 男 and 女 and turns any other text into 男; the box toggles the same way.
    for (const Step& s : { Step { label, QStringLiteral("男"), QStringLiteral("女") },
             Step { label, QStringLiteral("女"), QStringLiteral("男") },
             Step { label, QStringLiteral("x"), QStringLiteral("男") },
             Step { box, QStringLiteral("男"), QStringLiteral("女") },
             Step { box, QStringLiteral("女"), QStringLiteral("男") } }) {
        box->setText(s.before);
        QTest::mousePress(s.target, Qt::LeftButton);
        QTest::mouseRelease(s.target, Qt::LeftButton);
        QCOMPARE(box->text(), s.after);
    }
    // A double click on either sets "女".
    for (QWidget* target : { static_cast<QWidget*>(label), static_cast<QWidget*>(box) }) {
        box->setText(QStringLiteral("男"));
        // Whatever the clicks of the double click do first, the result must be 女.
        QTest::mouseDClick(target, Qt::LeftButton);
        QCOMPARE(box->text(), QStringLiteral("女"));
    }
    // Entering the box while it is empty (spaces count as empty) gives "男"; otherwise it stays.
    for (const auto& [before, after] : { std::pair { QStringLiteral(" "), QStringLiteral("男") },
             std::pair { QStringLiteral("女"), QStringLiteral("女") } }) {
        // The focus is first moved away, then a FocusIn is sent straight to the box, so only the
        // box's own handling of entering runs.
        ws.find<QLineEdit>(QStringLiteral("姓名编辑框"))->setFocus();
        box->setText(before);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &in);
        QCOMPARE(box->text(), after);
    }
}

void ExaminationEntryTest::unitAndAddressMenus()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    MainWindow& w = logIn(ws, {});
    ExaminationEntry* entry = w.examinationEntry();

    // A right press on 年龄标签 or 岁标签 opens "年龄单位右键" at the mouse.
    for (const char* stem : { "年龄标签", "岁标签" }) {
        QWidget* target = ws.find<QLabel>(QString::fromUtf8(stem));
        // A right press at 3,4 must open the menu; QTRY waits for the popup to become visible, and
        // it is hidden before the next label.
        QTest::mousePress(target, Qt::RightButton, {}, QPoint(3, 4));
        QTRY_VERIFY(entry->ageUnitMenu()->isVisible());
        QCOMPARE(entry->ageUnitMenu()->objectName(), QStringLiteral("年龄单位右键"));
        entry->ageUnitMenu()->hide();
    }
    QStringList units;
    for (QAction* a : entry->ageUnitMenu()->actions())
        units << a->text();
    QCOMPARE(units, (QStringList { u"岁"_s, u"月"_s, u"天"_s }));
    // The third action, 天, must become the unit label's text.
    entry->ageUnitMenu()->actions().at(2)->trigger();
    QCOMPARE(ws.find<QLabel>(QStringLiteral("岁标签"))->text(), QStringLiteral("天"));

    QTest::mousePress(ws.find<QLabel>(QStringLiteral("地址标签")), Qt::RightButton);
    QTRY_VERIFY(entry->addressMenu()->isVisible());
    QCOMPARE(entry->addressMenu()->objectName(), QStringLiteral("地址标识右键"));
    entry->addressMenu()->hide();

    // Each choice: the caption, dz/dzh and the geometry of its length.
    const bool small = kind == LayoutKind::Small;
    auto* label = ws.find<QLabel>(QStringLiteral("地址标签"));
    auto* edit = ws.find<QLineEdit>(QStringLiteral("地址编辑框"));
    auto* departmentLabel = ws.find<QLabel>(QStringLiteral("科室标签"));
    auto* department = ws.find<QComboBox>(QStringLiteral("送检科室组合框"));
    const int departmentLabelLeft = departmentLabel->x();
    const QRect departmentRect = department->geometry();
    const QStringList captions { u"地址"_s, u"住院号"_s, u"门诊号"_s, u"床号"_s, u"部位"_s };
    // The order alternates between three-character captions (住院号, 门诊号) and two-character ones (床号,
    // 部位, 地址), ending on 地址.
    for (int kindIndex : { 1, 3, 2, 4, 0 }) {
        entry->addressMenu()->actions().at(kindIndex)->trigger();
        const bool three = captions[kindIndex].size() == 3;
        QCOMPARE(label->text(), captions[kindIndex]);
        // A three-character caption is 36 wide instead of 26 and the edit moves right by 10.
        QCOMPARE(label->width(), three ? 36 : 26);
        QCOMPARE(edit->x(), small ? (three ? 292 : 282) : (three ? 361 : 351));
        if (small) {
            // Small layout: the department label and box move right by 10 and the box narrows by
            // 10, so its right edge stays at 486 (404+82, 414+72).
            QCOMPARE(departmentLabel->x(), three ? 388 : 378);
            QCOMPARE(department->x(), three ? 414 : 404);
            QCOMPARE(department->width(), three ? 72 : 82);
        } else {
            // Large layout: the edit narrows by 10, keeping its right edge at 451 (351+100,
            // 361+90), and the department widgets do not move.
            QCOMPARE(edit->width(), three ? 90 : 100);
            QCOMPARE(departmentLabel->x(), departmentLabelLeft);
            QCOMPARE(department->geometry(), departmentRect);
        }
        // Each choice is written to the settings file, as a reloaded Settings shows.
        hc::app::Settings restarted(ws.settings->file());
        restarted.load();
        QCOMPARE(QString::fromStdString(restarted.addressLabel()), captions[kindIndex]);
    }
}

void ExaminationEntryTest::departmentRefillsDoctors()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    ws.settings->addDepartment("内科");
    ws.settings->addReferringDoctor("内科", "王医生");
    ws.settings->addReferringDoctor("内科", "张医生");
    ws.settings->addDepartment("外科");
    ws.settings->addReferringDoctor("外科", "周医生");
    // A4 paper, so the hint shown after typing a department names A4.
    ws.settings->setPaperA4(true);
    MainWindow& w = logIn(ws, {});
    auto* department = ws.find<QComboBox>(QStringLiteral("送检科室组合框"));
    auto* doctor = ws.find<QComboBox>(QStringLiteral("送检医师组合框"));
    const auto items = [doctor] {
        QStringList list;
        for (int i = 0; i < doctor->count(); ++i)
            list << doctor->itemText(i);
        return list;
    };

    // Typing: the doctors of the department named so far (spaces do not count), none selected,
    // the doctor's text kept; then the paper hint.
    doctor->setEditText(QStringLiteral("某医生"));
    type(department->lineEdit(), QStringLiteral("内 科"));
    QCOMPARE(items(), (QStringList { u"王医生"_s, u"张医生"_s }));
    QCOMPARE(doctor->currentIndex(), -1);
    QCOMPARE(doctor->currentText(), QStringLiteral("某医生"));
    QCOMPARE(w.hintLabel()->text(),
        QStringLiteral("当前用A4纸打印报告，若需16开纸打印请右击<打印报告>按钮或到设置标签页进行设置。"));
    // "内 科x" names no department, so the doctor list empties.
    type(department->lineEdit(), QStringLiteral("x"));
    QCOMPARE(items(), QStringList {});

    // Picking another department from the list: its doctors, and the doctor's text goes
    // because the department shown before differed.
    const auto pick = [department](const QString& name) {
        department->showPopup();
        const int index = department->findText(name);
        department->setCurrentIndex(index);
        department->hidePopup();
        emit department->activated(index);
    };
    // The department shown before was "内 科x", not 外科, so the doctor's text is cleared.
    pick(QStringLiteral("外科"));
    QCOMPARE(items(), QStringList { u"周医生"_s });
    QCOMPARE(doctor->currentText(), QString());

    // Picking with an empty department keeps the doctor's text; so does picking the same one.
    doctor->setEditText(QStringLiteral("周医生"));
    // Picking the department already shown keeps the doctor's text.
    pick(QStringLiteral("外科"));
    QCOMPARE(doctor->currentText(), QStringLiteral("周医生"));
    // With the department text emptied, picking 内科 refills the doctors but keeps the doctor's
    // text.
    department->setEditText(QString());
    pick(QStringLiteral("内科"));
    QCOMPARE(items(), (QStringList { u"王医生"_s, u"张医生"_s }));
    QCOMPARE(doctor->currentText(), QStringLiteral("周医生"));

    // After the paper setting changes, the next pick shows the 16开 hint.
    ws.settings->setPaperA4(false);
    pick(QStringLiteral("内科"));
    QCOMPARE(w.hintLabel()->text(),
        QStringLiteral("当前用16开纸打印报告，若需A4纸打印请右击<打印报告>按钮或到设置标签页进行设置。"));
}

QTEST_MAIN(ExaminationEntryTest)
#include "examination_entry_test.moc"
