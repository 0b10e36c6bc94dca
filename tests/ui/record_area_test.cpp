// The record area of the 记录 page: an examination fills every control from its record
// (with the address geometry of each layout and the picture decoded from its JPEG bytes),
// values outside their codes leave the controls as they were, and a month item empties it.

#include "ui_test_support.h"

#include "ui/picture_canvas.h"
#include "ui/record_area.h"
#include "ui/record_page.h"
#include "ui/record_tree_model.h"
#include "ui/record_tree_view.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace hc::ui;
using namespace hc::ui::test;
using hc::records::DateTime;
using hc::records::ExamRecord;

namespace {

// Builds a folder record (a year or a month) with no patient fields. itemNumber is one more than
// the index, and the caller passes -1 as parent for a year.
ExamRecord folderRecord(int index, int parent, const char* name)
{
    ExamRecord r;
    r.itemNumber = index + 1;
    r.itemIndex = index;
    r.parentIndex = parent;
    r.imageIndex = 4;
    r.selectedImageIndex = 5;
    r.itemName = name;
    return r;
}

// Builds an examination under parent. sex, ageUnit and addressKind are stored exactly as given, so
// a caller can pass codes outside their ranges. imageIndex is 0 for sex 1 and 2 for any other sex,
// and the selected image is one higher; for example, sex 7 gets 2 and 3. itemName prefixes the
// name with "7—", and the area later reports that name unchanged.
ExamRecord examRecord(int index, int parent, const char* name, int sex, int ageUnit, int addressKind,
                      std::vector<std::uint8_t> picture)
{
    ExamRecord r;
    r.itemNumber = index + 1;
    r.itemIndex = index;
    r.parentIndex = parent;
    r.imageIndex = sex == 1 ? 0 : 2;
    r.selectedImageIndex = r.imageIndex + 1;
    r.itemName = std::string("7—") + name;
    r.name = name;
    r.sex = sex;
    r.ageUnit = ageUnit;
    r.age = "15";
    r.addressKind = addressKind;
    r.address = "M-2024-0815";
    r.department = "外科";
    // The findings contain a CRLF break, which the description box later shows as a single
    // newline.
    r.findings = "胆囊大小正常，壁光滑。\r\n肝内胆管不扩张。";
    r.impression = "1、胆囊未见明显异常。";
    r.notes = "空腹检查。";
    r.referringDoctor = "周医生";
    r.examiningDoctor = "吴医生";
    // After a click on this examination, the date box must show this time.
    r.time = DateTime { 2024, 3, 7, 16, 20, 5 };
    r.picture = std::move(picture);
    return r;
}

// Items: 0 2024年, 1 3月, 2 甲 (all codes known), 3 乙 (codes outside their ranges, a GIF as picture),
// 4 丙 (地址标识 0).
enum Item { Year, Month, Known, Unknown, Plain };

} // namespace

// Every test builds its own database and workstation, logs in, switches to the record tab and
// drives the page through clicks on the record tree.
class RecordAreaTest : public QObject {
    Q_OBJECT

private slots:
    void showExamination_data();
    void showExamination();
    void largePictureIsDecodedAtTheShownSize_data();
    void largePictureIsDecodedAtTheShownSize();

private:
    // Selects the tree row of item by a real mouse click, as a user would.
    void click(Workstation& ws, int item);
};

void RecordAreaTest::click(Workstation& ws, int item)
{
    RecordTreeView* tree = ws.window->recordPage()->tree();
    const QModelIndex index = tree->recordModel()->indexOfItem(item);
    // Expands every ancestor first, because a row inside a collapsed folder has no visible
    // rectangle to click. The click then lands 8 pixels right of the row's left edge, at its
    // vertical centre.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        tree->expand(p);
    const QRect r = tree->visualRect(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
}

// Gives one row per layout. The wide values hold while the caption is 门诊号 and the narrow values
// once it is 地址.
void RecordAreaTest::showExamination_data()
{
    QTest::addColumn<LayoutKind>("kind");
    // Address geometry for the three-character caption 门诊号 and the two-character 地址:
    // label width, box rectangle, department label left, department box rectangle.
    QTest::addColumn<int>("wideLabel");
    QTest::addColumn<QRect>("wideBox");
    QTest::addColumn<int>("wideDepartmentLabel");
    QTest::addColumn<QRect>("wideDepartmentBox");
    QTest::addColumn<int>("narrowLabel");
    QTest::addColumn<QRect>("narrowBox");
    QTest::addColumn<int>("narrowDepartmentLabel");
    QTest::addColumn<QRect>("narrowDepartmentBox");
    // In the small layout the label narrows from 36 to 26. The address box moves 10 left and keeps
    // width 90. The department label moves 10 left, and its box grows from 72 to 82, so the right
    // edge stays at 414+72 = 404+82 = 486.
    QTest::newRow("small") << LayoutKind::Small << 36 << QRect(292, 210, 90, 24) << 388 << QRect(414, 210, 72, 24) << 26
                           << QRect(282, 210, 90, 24) << 378 << QRect(404, 210, 82, 24);
    // In the large layout the label also narrows by 10. The address box moves 10 left and grows
    // from 96 to 106, keeping its right edge at 361+96 = 351+106 = 457. The department label and
    // box do not move.
    QTest::newRow("large") << LayoutKind::Large << 36 << QRect(361, 257, 96, 24) << 466 << QRect(494, 257, 108, 24)
                           << 26 << QRect(351, 257, 106, 24) << 466 << QRect(494, 257, 108, 24);
}

void RecordAreaTest::showExamination()
{
    QFETCH(LayoutKind, kind);
    QFETCH(int, wideLabel);
    QFETCH(QRect, wideBox);
    QFETCH(int, wideDepartmentLabel);
    QFETCH(QRect, wideDepartmentBox);
    QFETCH(int, narrowLabel);
    QFETCH(QRect, narrowBox);
    QFETCH(int, narrowDepartmentLabel);
    QFETCH(QRect, narrowDepartmentBox);

    // Starts from an empty database and appends the five records directly through ExamStore. The
    // store goes out of scope before the window opens the file.
    Workstation ws(kind);
    const QString file = ws.makeDatabase({});
    {
        hc::records::ExamStore table;
        QCOMPARE(table.open(fsPath(file)), hc::records::OpenStatus::Ok);
        // Known gets a 300x117 red JPEG. Unknown gets these bytes together with codes 7, 9 and 9.
        // Plain gets sex 2, ageUnit 0, addressKind 0 and no picture.
        const std::vector<std::uint8_t> gif { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';' };
        for (const ExamRecord& r :
             { folderRecord(0, -1, "2024年"), folderRecord(1, 0, "3月"),
               examRecord(2, 1, "甲", 1, 2, 2, jpegPicture(300, 117, QColor(200, 30, 30))),
               examRecord(3, 1, "乙", 7, 9, 9, gif), examRecord(4, 1, "丙", 2, 0, 0, {}) })
            QVERIFY(table.append(r));
    }
    // Logs in through the login button, then selects the third main tab, where the record controls
    // live.
    MainWindow& w = ws.open();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    QVERIFY(w.isLoggedIn());
    ws.find<QTabWidget>(QStringLiteral("主高级选择夹"))->setCurrentIndex(2);

    // line and text look controls up by object name, so a renamed widget makes the lookup fail
    // rather than silently pass.
    auto line = [&](const char* stem) { return ws.find<QLineEdit>(QString::fromUtf8(stem)); };
    auto text = [&](const char* stem) { return ws.find<QPlainTextEdit>(QString::fromUtf8(stem))->toPlainText(); };
    auto* addressLabel = ws.find<QLabel>(QStringLiteral("记录地址标签"));
    auto* unit = ws.find<QLabel>(QStringLiteral("记录岁标签"));
    auto* canvas = ws.find<PictureCanvas>(QStringLiteral("记录画板"));
    auto* date = ws.find<QDateTimeEdit>(QStringLiteral("记录日期框"));
    const RecordArea* area = w.recordPage()->recordArea();

    // Before anything is shown: designed captions, empty boxes.
    QCOMPARE(addressLabel->text(), QStringLiteral("地址"));
    QCOMPARE(unit->text(), QStringLiteral("岁"));
    QCOMPARE(line("记录姓名编辑框")->text(), QString());

    // In Known, sex 1 shows 男, ageUnit 2 shows 天, and addressKind 2 gives the three-character
    // caption with the wide geometry.
    click(ws, Known);
    QCOMPARE(line("记录姓名编辑框")->text(), QStringLiteral("甲"));
    QCOMPARE(line("记录性别编辑框")->text(), QStringLiteral("男"));
    QCOMPARE(line("记录年龄编辑框")->text(), QStringLiteral("15"));
    QCOMPARE(unit->text(), QStringLiteral("天"));
    QCOMPARE(addressLabel->text(), QStringLiteral("门诊号"));
    QCOMPARE(line("记录地址编辑框")->text(), QStringLiteral("M-2024-0815"));
    QCOMPARE(line("记录科室编辑框")->text(), QStringLiteral("外科"));
    QCOMPARE(text("记录描述编辑框"), QStringLiteral("胆囊大小正常，壁光滑。\n肝内胆管不扩张。"));
    QCOMPARE(text("记录结论编辑框"), QStringLiteral("1、胆囊未见明显异常。"));
    QCOMPARE(text("记录备注编辑框"), QStringLiteral("空腹检查。"));
    QCOMPARE(date->dateTime(), QDateTime(QDate(2024, 3, 7), QTime(16, 20, 5)));
    QCOMPARE(line("记录送检医师编辑框")->text(), QStringLiteral("周医生"));
    QCOMPARE(line("记录检查医师编辑框")->text(), QStringLiteral("吴医生"));
    QVERIFY(canvas->hasPicture());
    QCOMPARE(canvas->picture().size(), QSize(300, 117));
    // JPEG compression shifts colours, so the check at the centre pixel (150, 58) only requires a
    // strong red channel, not the exact colour.
    QCOMPARE(canvas->picture().pixelColor(150, 58).red() > 150, true);
    QCOMPARE(addressLabel->width(), wideLabel);
    QCOMPARE(line("记录地址编辑框")->geometry(), wideBox);
    QCOMPARE(ws.find<QLabel>(QStringLiteral("记录科室标签"))->x(), wideDepartmentLabel);
    QCOMPARE(line("记录科室编辑框")->geometry(), wideDepartmentBox);
    // Item 2 is the third record appended, and the area reports it as record 3.
    QCOMPARE(area->shownRecord().recordNumber, 3);
    QCOMPARE(QString::fromStdString(area->shownRecord().itemName), QStringLiteral("7—甲"));

    // Codes outside their ranges leave sex, unit and address label as they were;
    // a picture that is not a JPEG leaves the canvas blank.
    click(ws, Unknown);
    QCOMPARE(line("记录姓名编辑框")->text(), QStringLiteral("乙"));
    QCOMPARE(line("记录性别编辑框")->text(), QStringLiteral("男"));
    QCOMPARE(unit->text(), QStringLiteral("天"));
    QCOMPARE(addressLabel->text(), QStringLiteral("门诊号"));
    QCOMPARE(line("记录地址编辑框")->geometry(), wideBox);
    QVERIFY(!canvas->hasPicture());
    // The shown record still advances to record 4, even though some codes were ignored.
    QCOMPARE(area->shownRecord().recordNumber, 4);

    // In Plain, sex 2 shows 女, ageUnit 0 shows 岁, and addressKind 0 brings back 地址 with the narrow
    // label, box and department geometry.
    click(ws, Plain);
    QCOMPARE(line("记录性别编辑框")->text(), QStringLiteral("女"));
    QCOMPARE(unit->text(), QStringLiteral("岁"));
    QCOMPARE(addressLabel->text(), QStringLiteral("地址"));
    QCOMPARE(addressLabel->width(), narrowLabel);
    QCOMPARE(line("记录地址编辑框")->geometry(), narrowBox);
    QCOMPARE(ws.find<QLabel>(QStringLiteral("记录科室标签"))->x(), narrowDepartmentLabel);
    QCOMPARE(line("记录科室编辑框")->geometry(), narrowDepartmentBox);

    // Back to the first, then the month: the area empties, the date becomes the
    // machine's now, the captions and the shown record stay.
    click(ws, Known);
    QVERIFY(canvas->hasPicture());
    ws.computer.now = { 2026, 3, 15, 9, 45, 30 };
    click(ws, Month);
    for (const char* stem : { "记录姓名编辑框", "记录性别编辑框", "记录年龄编辑框", "记录地址编辑框", "记录科室编辑框",
                              "记录送检医师编辑框", "记录检查医师编辑框" })
        QVERIFY2(line(stem)->text().isEmpty(), stem);
    for (const char* stem : { "记录描述编辑框", "记录结论编辑框", "记录备注编辑框" })
        QVERIFY2(text(stem).isEmpty(), stem);
    QVERIFY(!canvas->hasPicture());
    QCOMPARE(date->dateTime(), QDateTime(QDate(2026, 3, 15), QTime(9, 45, 30)));
    // The unit, the caption and the shown record keep Known's 天, 门诊号 and record 3. Emptying the
    // area therefore resets only the boxes, the picture and the date.
    QCOMPARE(unit->text(), QStringLiteral("天"));
    QCOMPARE(addressLabel->text(), QStringLiteral("门诊号"));
    QCOMPARE(area->shownRecord().recordNumber, 3);
    QCOMPARE(QString::fromStdString(area->shownRecord().itemName), QStringLiteral("7—甲"));
}

// Runs the size check once in each layout.
void RecordAreaTest::largePictureIsDecodedAtTheShownSize_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

// A picture several times the canvas is decoded at a libjpeg scale that still
// fills the canvas, not at its full size.
void RecordAreaTest::largePictureIsDecodedAtTheShownSize()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    const QString file = ws.makeDatabase({});
    // Makes a 1600x1200 blue JPEG the only examination, below a year and a month, so item 2
    // (Known) is that examination.
    const QSize full(1600, 1200);
    {
        hc::records::ExamStore table;
        QCOMPARE(table.open(fsPath(file)), hc::records::OpenStatus::Ok);
        for (const ExamRecord& r : { folderRecord(0, -1, "2024年"), folderRecord(1, 0, "3月"),
                 examRecord(
                     2, 1, "甲", 1, 2, 2, jpegPicture(full.width(), full.height(), QColor(30, 30, 200))) })
            QVERIFY(table.append(r));
    }
    MainWindow& w = ws.open();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    QVERIFY(w.isLoggedIn());
    ws.find<QTabWidget>(QStringLiteral("主高级选择夹"))->setCurrentIndex(2);
    auto* canvas = ws.find<PictureCanvas>(QStringLiteral("记录画板"));
    click(ws, Known);
    QVERIFY(canvas->hasPicture());
    const QImage shown = canvas->picture();
    // drawn is the size of the full picture fitted inside the canvas contents with its aspect
    // kept. For example, a 400x400 contents rect gives 400x300.
    const QSize drawn = full.scaled(canvas->contentsRect().size(), Qt::KeepAspectRatio);
    // The decoded image must be narrower than 1600, so it was not decoded at full size. It must
    // also be at least as large as drawn in both directions, so it still fills the canvas.
    QVERIFY2(shown.width() < full.width(), qPrintable(QStringLiteral("%1 wide").arg(shown.width())));
    QVERIFY(shown.width() >= drawn.width() && shown.height() >= drawn.height());
    // The decoded image must keep exactly 4:3. For example, a quarter-scale decode of 400x300
    // gives 400*1200 = 300*1600 = 480000.
    QCOMPARE(shown.width() * full.height(), shown.height() * full.width());
    // After scaling, the centre pixel must still be clearly blue.
    QVERIFY(shown.pixelColor(shown.width() / 2, shown.height() / 2).blue() > 150);
}

QTEST_MAIN(RecordAreaTest)
#include "record_area_test.moc"
