// The picture taking of the 诊断 page, in both layouts, with a synthetic video
// source and a temporary desktop: the video group with and without a device, the
// capture modes and region, the picture files and list, moves into patient
// folders, the report picture area and F4.

#include "ui_test_support.h"

#include "capture/picture_files.h"
#include "capture/synthetic_source.h"
#include "platform/text_file.h"
#include "ui/capture_desk.h"
#include "ui/diagnosis_page.h"
#include "ui/hint_label.h"
#include "ui/picture_canvas.h"
#include "ui/picture_list_panel.h"
#include "ui/report_picture_area.h"
#include "ui/video_panel.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>
#include <fstream>
#include <optional>
#include <thread>

using namespace hc::ui;
using namespace hc::ui::test;
namespace fs = std::filesystem;
using hc::capture::SyntheticSource;

namespace {

// Shared data function for every test that only varies by layout: it adds one row per layout kind,
// so each such test body runs twice, once as "small" and once as "large".
void addLayoutRows()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

// Builds the path from the UTF-8 bytes as a std::u8string, so Chinese names such as 说明.txt or 张 三
// become the same path whatever the narrow locale encoding is; a plain std::string would be read
// in the native narrow encoding instead.
fs::path u8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return fs::path(std::u8string(bytes.begin(), bytes.end()));
}

// The workstation with a synthetic video device (or none) on its temporary desktop.
struct Desk {
    // Device presence, frame format and capture region are set, and the database made, before
    // ws.open(), so the window opens with them already in place. Pass loggedIn = false to stay at
    // the login screen, as hotKey does.
    explicit Desk(LayoutKind kind, bool device = true, QSize frame = QSize(720, 576),
        hc::capture::CaptureRegion region = {}, bool loggedIn = true)
        : ws(kind)
    {
        ws.computer.cameraPresent = device;
        ws.computer.cameraFormat = frame;
        ws.settings->setCaptureRegion(region);
        ws.makeDatabase({});
        ws.open();
        if (loggedIn)
            login(); // the 诊断 page is shown
    }

    // Dereferenced without a check, so it is only valid after ws.open() has built the window.
    CaptureDesk& desk() { return *ws.window->captureDesk(); }
    template <class W>
    W* find(const QString& stem) { return ws.find<W>(stem); }
    void clickStart() { find<QPushButton>(QStringLiteral("启动视频按钮"))->click(); }
    void login()
    {
        QTest::mouseClick(find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    }
    QTabWidget* tabs() { return find<QTabWidget>(QStringLiteral("主高级选择夹")); }
    // Worked out again on each call from the workstation's temporary desktop. The folder need not
    // exist yet: noDevice and newExaminationRightClick check that it does not.
    fs::path folder() { return hc::capture::picturesFolder(ws.desktop()); }
    // The device's source, once the video was started.
    SyntheticSource* source() { return ws.computer.camera; }
    // The device comes or goes, whether or not the video was started yet.
    void setDevicePresent(bool present)
    {
        // The flag covers a source that is created later. source() stays null until the video was
        // started, so an existing source is told only when there is one.
        ws.computer.cameraPresent = present;
        if (source())
            source()->setAvailable(present);
    }
    // Lists only the .bmp files directly in the pictures folder. The iterator does not recurse, so
    // pictures moved into patient subfolders are not counted.
    std::vector<fs::path> pictureFiles()
    {
        std::vector<fs::path> files;
        // With the error_code overload, a missing folder yields an empty list instead of throwing;
        // tests that expect no pictures rely on this.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder(), ec))
            if (entry.path().extension() == ".bmp")
                files.push_back(entry.path());
        // Sorted so that callers get a stable order; directory iteration order is unspecified.
        std::sort(files.begin(), files.end());
        return files;
    }
    QListWidget* list() { return find<QListWidget>(QStringLiteral("截图超级列表框")); }
    void select(int row) { list()->setCurrentRow(row); }
    // Each click is a separate capture, so times = 5 makes five pictures, often within the same
    // second.
    void capture(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(find<QPushButton>(QStringLiteral("采集图像按钮")), Qt::LeftButton);
    }
    // 记录备案 with this name typed; the stored picture decoded, or nothing when
    // the save failed or stored no readable picture.
    std::optional<hc::platform::RgbImage> saveAndReadPicture(const QString& name)
    {
        find<QLineEdit>(QStringLiteral("姓名编辑框"))->setText(name);
        auto* save = find<QPushButton>(QStringLiteral("记录备案按钮"));
        QTest::mouseClick(save, Qt::LeftButton);
        // Success is read from the save button's caption. Any other caption means the save failed,
        // and no record is read.
        if (save->text() != QStringLiteral("记录成功！"))
            return std::nullopt;
        // Reads the newest record at index count() - 1, with its picture, on the assumption that a
        // successful save appended it last.
        const auto stored = ws.session->store().recordAt(ws.session->store().count() - 1, hc::records::WithPicture::Yes);
        return stored ? hc::platform::decodeJpeg(stored->picture) : std::nullopt;
    }
    // Matches the action text exactly and triggers the first match. QFAIL records the failure and
    // returns from this helper only.
    void triggerMenu(QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions())
            if (a->text() == text) {
                a->trigger();
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no menu item ") + text));
    }

    // The workstation under test: it holds the window, settings, session, prompter and the fake
    // computer that the helpers above reach into.
    Workstation ws;
};

// Builds a mouse event whose local position is mapped from the global point and delivers it at
// once with sendEvent, so handlers have run by the time it returns. `button` is the button that
// changed; `buttons` is the state after the event. Tests use this to press, move and release at
// different places, which a drag needs.
void sendMouse(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A right press and release at the widget's centre. After the release the button state is
// NoButton, which is what a release handler sees.
void rightRelease(QWidget* w)
{
    const QPoint inside = w->mapToGlobal(w->rect().center());
    sendMouse(w, QEvent::MouseButtonPress, inside, Qt::RightButton, Qt::RightButton);
    sendMouse(w, QEvent::MouseButtonRelease, inside, Qt::RightButton, Qt::NoButton);
}

QImage solidFrame(QSize size, QColor colour)
{
    // An RGB888 image filled with one colour, so a test can tell frames apart by a single pixel of
    // the saved or shown picture.
    QImage frame(size, QImage::Format_RGB888);
    frame.fill(colour);
    return frame;
}

} // namespace

// Each slot X_data fills the rows for slot X. QtTest runs X once per row, in the order the slots
// are declared.
class PictureCaptureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void noDevice_data() { addLayoutRows(); }
    void noDevice();
    void startAndStop_data() { addLayoutRows(); }
    void startAndStop();
    void captureGeometry_data();
    void captureGeometry();
    void modeControlsAgree_data() { addLayoutRows(); }
    void modeControlsAgree();
    void regionBars_data() { addLayoutRows(); }
    void regionBars();
    void captureFiles_data() { addLayoutRows(); }
    void captureFiles();
    void listOperations_data();
    void listOperations();
    void movesIntoPatientFolders_data();
    void movesIntoPatientFolders();
    void ownerWindowRefusals_data() { addLayoutRows(); }
    void ownerWindowRefusals();
    void dragFromListOntoReport_data() { addLayoutRows(); }
    void dragFromListOntoReport();
    void reportPictureArea_data() { addLayoutRows(); }
    void reportPictureArea();
    void hotKey_data() { addLayoutRows(); }
    void hotKey();
    void newExaminationRightClick_data() { addLayoutRows(); }
    void newExaminationRightClick();
    void savedWithoutPicture_data() { addLayoutRows(); }
    void savedWithoutPicture();
    void viewer_data() { addLayoutRows(); }
    void viewer();
    void deviceAndFormatDialogs_data() { addLayoutRows(); }
    void deviceAndFormatDialogs();
    void typedClipPathIsChosen_data() { addLayoutRows(); }
    void typedClipPathIsChosen();
    void capturesTheFrameOnScreen_data();
    void capturesTheFrameOnScreen();
    void framesWaitingForTheWindowDoNotQueueUp();
    void listShowsTheNewestWhole_data() { addLayoutRows(); }
    void listShowsTheNewestWhole();
    void machineClockAndDesktop_data();
    void machineClockAndDesktop();
};

void PictureCaptureTest::initTestCase()
{
    // Nothing here may reach the real desktop.
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
}

void PictureCaptureTest::noDevice()
{
    QFETCH(LayoutKind, kind);
    // Constructed with device = false, so starting the video finds no device.
    Desk d(kind, false);
    d.clickStart();
    QCOMPARE(d.find<QGroupBox>(QStringLiteral("视频分组框"))->title(), QStringLiteral("视频未启动"));
    // When the start fails, the device, format, capture and region controls and the preview label
    // are all hidden; only the start button stays visible.
    for (const char16_t* stem : { u"视频设备按钮", u"视频格式按钮", u"采集图像按钮", u"采集区域按钮", u"视频标签" })
        QVERIFY2(!d.find<QWidget>(QString::fromUtf16(stem))->isVisible(), qPrintable(QString::fromUtf16(stem)));
    QVERIFY(d.find<QPushButton>(QStringLiteral("启动视频按钮"))->isVisible());
    QCOMPARE(d.find<QLabel>(QStringLiteral("无法连接提示标签"))->text(), QStringLiteral("      无法连接视频设备哦"));
    QVERIFY(d.find<QLabel>(QStringLiteral("无法连接提示标签"))->isVisible());
    QVERIFY(d.find<QLabel>(QStringLiteral("无法连接原因标签"))->isVisible());
    // The reason text starts with "\r\n" and the first numbered reason; only that prefix is
    // checked, not the rest of the text.
    QVERIFY(d.find<QLabel>(QStringLiteral("无法连接原因标签"))->text().startsWith(QStringLiteral("\r\n    1、您的视频设备没有安装驱动程序？")));
    // A missing device is shown in the group itself, not through a message box.
    QVERIFY(d.ws.prompter.messages.empty());

    // Nothing captures while the video is off; region editing is refused.
    d.desk().hotKeyPressed();
    d.desk().capture(true);
    QVERIFY(!d.desk().video()->grab());
    // No capture ran, so the pictures folder was never created.
    QVERIFY(!fs::exists(d.folder()));
    d.desk().video()->toggleRegionEditing();
    QCOMPARE(d.ws.prompter.messages.size(), std::size_t(1));
    QCOMPARE(d.ws.prompter.messages[0].title, QStringLiteral("提示："));
    QCOMPARE(d.ws.prompter.messages[0].text, QStringLiteral("显示视频后才能设置采集区域"));
    // The caption stays "采集区域", which shows that region editing was never entered.
    QCOMPARE(d.find<QPushButton>(QStringLiteral("采集区域按钮"))->text(), QStringLiteral("采集区域"));
}

void PictureCaptureTest::startAndStop()
{
    QFETCH(LayoutKind, kind);
    Desk d(kind);
    auto* start = d.find<QPushButton>(QStringLiteral("启动视频按钮"));
    // A right click on the start button while the video is off leaves it off; only a right click
    // while it runs stops it, as the later rightRelease below shows.
    rightRelease(start); // off: nothing
    QCOMPARE(d.find<QGroupBox>(QStringLiteral("视频分组框"))->title(), QStringLiteral("视频未启动"));
    d.clickStart();
    QCOMPARE(d.find<QGroupBox>(QStringLiteral("视频分组框"))->title(), QStringLiteral("视频"));
    for (const char16_t* stem : { u"视频设备按钮", u"视频格式按钮", u"采集图像按钮", u"采集区域按钮", u"视频标签" })
        QVERIFY2(d.find<QWidget>(QString::fromUtf16(stem))->isVisible(), qPrintable(QString::fromUtf16(stem)));
    QVERIFY(!d.find<QLabel>(QStringLiteral("无法连接提示标签"))->isVisible());
    // The background label exists only in the large layout, so it is checked there alone.
    if (kind == LayoutKind::Large)
        QVERIFY(d.find<QLabel>(QStringLiteral("视频背景标签"))->isVisible());
    // The preview shows the frames at the label's size.
    d.source()->pushFrame(solidFrame(QSize(720, 576), Qt::red));
    // The 720×576 frame is scaled to the preview label's 458×343 in both layouts.
    QCOMPARE(d.find<QLabel>(QStringLiteral("视频标签"))->pixmap().size(), QSize(458, 343));

    rightRelease(start);
    QCOMPARE(d.find<QGroupBox>(QStringLiteral("视频分组框"))->title(), QStringLiteral("视频已停止"));
    QVERIFY(!d.desk().video()->videoOn());
    // Once stopped, the four video controls hide but the preview label stays visible, and the
    // no-device text does not come back.
    for (const char16_t* stem : { u"视频设备按钮", u"视频格式按钮", u"采集图像按钮", u"采集区域按钮" })
        QVERIFY(!d.find<QWidget>(QString::fromUtf16(stem))->isVisible());
    QVERIFY(d.find<QLabel>(QStringLiteral("视频标签"))->isVisible());
    QVERIFY(!d.find<QLabel>(QStringLiteral("无法连接提示标签"))->isVisible());
}

void PictureCaptureTest::captureGeometry_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<bool>("card");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("region");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("report");
    QTest::addColumn<int>("half");
    // The whole preview, 458×343, used as the default capture region.
    const QRect full(0, 0, 458, 343);
    // In card mode the picture has the device frame's size. In frame mode it has the preview's
    // size, 458×343. The report canvas size and its half width are the values each mode and layout
    // should give.
    QTest::newRow("small card 720x576") << LayoutKind::Small << true << QSize(720, 576) << full << QSize(720, 576) << QSize(1477, 576) << 735;
    QTest::newRow("small frame") << LayoutKind::Small << false << QSize(720, 576) << full << QSize(458, 343) << QSize(918, 358) << 457;
    // A region of 229 of the 458 preview columns is half the width, and half of the 720 device
    // columns is the expected 360. The height stays 576 because the region keeps all 343 preview
    // rows.
    QTest::newRow("small card left 100 width 229") << LayoutKind::Small << true << QSize(720, 576) << QRect(100, 0, 229, 343) << QSize(360, 576) << QSize(1477, 576) << 735;
    QTest::newRow("large card 720x576") << LayoutKind::Large << true << QSize(720, 576) << full << QSize(720, 576) << QSize(1476, 576) << 735;
    QTest::newRow("large frame") << LayoutKind::Large << false << QSize(720, 576) << full << QSize(458, 343) << QSize(917, 358) << 457;
    QTest::newRow("large card 640x480") << LayoutKind::Large << true << QSize(640, 480) << full << QSize(640, 480) << QSize(1283, 501) << 639;
}

void PictureCaptureTest::captureGeometry()
{
    QFETCH(LayoutKind, kind);
    QFETCH(bool, card);
    QFETCH(QSize, frame);
    QFETCH(QRect, region);
    QFETCH(QSize, picture);
    QFETCH(QSize, report);
    QFETCH(int, half);
    // The QRect is passed on as a CaptureRegion in the order left, top, width, height, the same
    // order regionBars compares against.
    Desk d(kind, true, frame, { region.x(), region.y(), region.width(), region.height() });
    auto& video = *d.desk().video();
    d.clickStart();
    // The mode is set after the start, so grab() and reportCanvas() reflect the mode under test
    // and not the one loaded from settings.
    video.setMode(card);
    const auto grabbed = video.grab();
    QVERIFY(grabbed);
    QCOMPARE(QSize(grabbed->width, grabbed->height), picture);
    QCOMPARE(QSize(video.reportCanvas().width, video.reportCanvas().height), report);
    QCOMPARE(video.reportCanvas().halfWidth, half);
}

void PictureCaptureTest::modeControlsAgree()
{
    QFETCH(LayoutKind, kind);
    Desk d(kind);
    d.clickStart();
    auto* cardRadio = d.find<QRadioButton>(QStringLiteral("采集卡取图单选框"));
    auto* frameRadio = d.find<QRadioButton>(QStringLiteral("视频框取图单选框"));
    QMenu* menu = d.desk().video()->modeMenu();
    // The menu's object name comes from controlName(kind, …), so each layout has its own name for
    // it.
    QCOMPARE(menu->objectName(), controlName(kind, QStringLiteral("采集方式右键")));
    QVERIFY(cardRadio->isChecked());
    d.triggerMenu(menu, QStringLiteral("通过视频框取图"));
    QVERIFY(frameRadio->isChecked());
    QVERIFY(!cardRadio->isChecked());
    QVERIFY(!d.ws.settings->captureThroughCard());
    // In frame mode the device geometry is the preview size, 458×343; back in card mode it is the
    // device frame, 720×576.
    QCOMPARE(d.desk().video()->geometry().device, (hc::capture::PixelSize { 458, 343 }));
    // Menu action 0 is the card choice and action 1 the preview choice; only the chosen one is
    // checked.
    QVERIFY(menu->actions()[1]->isChecked() && !menu->actions()[0]->isChecked());
    cardRadio->click();
    QVERIFY(d.ws.settings->captureThroughCard());
    QVERIFY(menu->actions()[0]->isChecked());
    QCOMPARE(d.desk().video()->geometry().device, (hc::capture::PixelSize { 720, 576 }));
    // The file keeps the mode: empty for the card, "1" for the preview.
    hc::app::Settings reread(d.ws.settings->file());
    reread.load();
    QVERIFY(reread.captureThroughCard());
}

void PictureCaptureTest::regionBars()
{
    QFETCH(LayoutKind, kind);
    Desk d(kind);
    d.clickStart();
    auto* regionButton = d.find<QPushButton>(QStringLiteral("采集区域按钮"));
    auto* left = d.find<QLabel>(QStringLiteral("左标签"));
    auto* bottom = d.find<QLabel>(QStringLiteral("下标签"));
    const bool small = kind == LayoutKind::Small;
    // The bars sit at different places per layout: the left bar at x 6 or 33, the bottom bar at y
    // 385 or 357.
    QCOMPARE(left->x(), small ? 6 : 33);
    QCOMPARE(bottom->y(), small ? 385 : 357);
    QVERIFY(!left->isVisible());
    QTest::mouseClick(regionButton, Qt::LeftButton);
    QCOMPARE(regionButton->text(), QStringLiteral("确认设置"));
    QVERIFY(left->isVisible() && bottom->isVisible());
    QCOMPARE(d.ws.window->hintLabel()->text(),
             QStringLiteral("拖动蓝条可设置采集区域（即4根蓝条包围的区域），设置完毕点击<确认设置>按钮将蓝条隐藏。"));

    // Left bar 500 pixels to the right: stops 15 pixels short of the right edge.
    const QPoint start = left->mapToGlobal(QPoint(2, 100));
    sendMouse(left, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    sendMouse(left, QEvent::MouseMove, start + QPoint(500, 40), Qt::NoButton, Qt::LeftButton);
    // The region follows the bar during the move itself, before any release. Width 15 is the
    // smallest width: 458 − 15 = 443 is the farthest the left edge can go.
    QCOMPARE(d.desk().video()->region().width, 15);
    QCOMPARE(d.desk().video()->region().left, 443);
    // The bar's x is its starting offset plus the region's left edge: 6 + 443 = 449 for the small
    // layout, 33 + 443 = 476 for the large one.
    QCOMPARE(left->x(), small ? 449 : 476);
    // Written on release only.
    {
        // Reloaded from the file on disk, which still holds left 0 while the mouse is down.
        hc::app::Settings before(d.ws.settings->file());
        before.load();
        QCOMPARE(before.captureRegion().left, 0);
    }
    sendMouse(left, QEvent::MouseButtonRelease, start + QPoint(500, 40), Qt::LeftButton, Qt::NoButton);
    {
        hc::app::Settings after(d.ws.settings->file());
        after.load();
        QCOMPARE(after.captureRegion(), (hc::capture::CaptureRegion { 443, 0, 15, 343 }));
    }
    // 15 of the 458 preview columns, taken across the 720 device columns, is about 23.6; the
    // expected width is 23. The height stays the full 576.
    QCOMPARE(d.desk().video()->geometry().capture, (hc::capture::PixelSize { 23, 576 }));

    // Bottom bar far down stops at the preview's bottom edge.
    const QPoint b = bottom->mapToGlobal(QPoint(100, 2));
    sendMouse(bottom, QEvent::MouseButtonPress, b, Qt::LeftButton, Qt::LeftButton);
    // The bar is moved up first and then 900 pixels down; the final check shows it ends back at
    // the bottom edge, 385 or 357, with the region's bottom at the preview's 343.
    sendMouse(bottom, QEvent::MouseMove, b + QPoint(0, -100), Qt::NoButton, Qt::LeftButton);
    sendMouse(bottom, QEvent::MouseMove, b + QPoint(0, 900), Qt::NoButton, Qt::LeftButton);
    sendMouse(bottom, QEvent::MouseButtonRelease, b + QPoint(0, 900), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(bottom->y(), small ? 385 : 357);
    QCOMPARE(d.desk().video()->region().top + d.desk().video()->region().height, 343);

    // The second click leaves editing: the caption goes back, the bars hide and the hint is
    // cleared.
    QTest::mouseClick(regionButton, Qt::LeftButton);
    QCOMPARE(regionButton->text(), QStringLiteral("采集区域"));
    QVERIFY(!left->isVisible());
    QVERIFY(d.ws.window->hintLabel()->text().isEmpty());
}

void PictureCaptureTest::captureFiles()
{
    QFETCH(LayoutKind, kind);
    Desk d(kind);
    d.clickStart();
    // The first-capture flag starts unset, so the first capture shows the region hint and writes
    // 说明.txt.
    QVERIFY(!d.ws.settings->firstCaptureDone());
    d.capture();
    QCOMPARE(d.ws.window->hintLabel()->text(),
             QStringLiteral("如果对所采集的图像位置不满意，可点击<采集区域>按钮重新设置。"));
    QVERIFY(d.ws.settings->firstCaptureDone());
    // value_or("") makes a missing note count as size 0, so the compare fails instead of
    // dereferencing an empty optional.
    QCOMPARE(hc::platform::readFileBytes(d.folder() / u8(QStringLiteral("说明.txt"))).value_or("").size(), std::size_t(246));
    // Two more within the same second keep their own files; the list shows all three.
    fs::remove(d.folder() / u8(QStringLiteral("说明.txt")));
    d.capture(2);
    // Once the flag is set, later captures do not write the note again, even though it was
    // deleted.
    QVERIFY(!fs::exists(d.folder() / u8(QStringLiteral("说明.txt"))));
    const auto files = d.pictureFiles();
    // Three captures made within about a second still give three files; the regex below allows the
    // " (n)" suffix that tells them apart.
    QCOMPARE(files.size(), std::size_t(3));
    QCOMPARE(d.list()->count(), 3);
    QCOMPARE(d.list()->iconSize(), kind == LayoutKind::Small ? QSize(64, 64) : QSize(75, 75));
    QVERIFY(d.list()->uniformItemSizes());
    const auto first = hc::platform::readBmpFile(d.desk().pictureList()->pathAt(0));
    QVERIFY(first);
    QCOMPARE(first->width, 720);
    QCOMPARE(first->height, 576);
    const QString name = QString::fromStdString(d.desk().pictureList()->pathAt(0).filename().string());
    // The name is year-month-day hour-minute-second with no leading zero on the month or day, then
    // an optional " (n)", then .bmp.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-[1-9]\\d?-[1-9]\\d? \\d{1,2}-\\d{1,2}-\\d{1,2}( \\(\\d\\))?\\.bmp$")).match(name).hasMatch(), qPrintable(name));
    QCOMPARE(d.list()->item(0)->text(), QString::fromStdString(hc::capture::listItemText(d.desk().pictureList()->pathAt(0))));
    // The list text is listItemText of the path, and it starts with a space.
    QVERIFY(d.list()->item(0)->text().startsWith(QLatin1Char(' ')));
}

void PictureCaptureTest::listOperations_data()
{
    QTest::addColumn<LayoutKind>("kind");
    // Five pictures are made. Row 2, the third picture, is selected for the menu items; -1 means
    // no selection, and the button with that stem is clicked instead.
    QTest::addColumn<QString>("operation"); // a menu item, or a button stem
    QTest::addColumn<int>("selected");
    // Indexes into the order the five pictures were captured in. "此项及之前项" removes rows 0 to 2,
    // leaving 3 and 4; the deleting variants also delete those files, so 4 or 2 files remain.
    QTest::addColumn<QList<int>>("remaining"); // items left, by their original number
    QTest::addColumn<int>("filesLeft");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        const QByteArray k = kind == LayoutKind::Small ? "small " : "large ";
        QTest::newRow(k + "删此项不删文件") << kind << QStringLiteral("删此项不删文件") << 2 << QList<int> { 0, 1, 3, 4 } << 5;
        QTest::newRow(k + "删此项且删文件") << kind << QStringLiteral("删此项且删文件") << 2 << QList<int> { 0, 1, 3, 4 } << 4;
        QTest::newRow(k + "删此项及之前项不删文件") << kind << QStringLiteral("删此项及之前项不删文件") << 2 << QList<int> { 3, 4 } << 5;
        QTest::newRow(k + "删此项及之前项且删文件") << kind << QStringLiteral("删此项及之前项且删文件") << 2 << QList<int> { 3, 4 } << 2;
        QTest::newRow(k + "清空不删除") << kind << QStringLiteral("清空不删除按钮") << -1 << QList<int> {} << 5;
        QTest::newRow(k + "清空且删除") << kind << QStringLiteral("清空且删除按钮") << -1 << QList<int> {} << 0;
    }
}

void PictureCaptureTest::listOperations()
{
    QFETCH(LayoutKind, kind);
    QFETCH(QString, operation);
    QFETCH(int, selected);
    QFETCH(QList<int>, remaining);
    QFETCH(int, filesLeft);
    Desk d(kind);
    d.clickStart();
    d.capture(5);
    std::vector<fs::path> original;
    // The paths are recorded before the operation, so that the remaining items can be compared by
    // their original position.
    for (int i = 0; i < 5; ++i)
        original.push_back(d.desk().pictureList()->pathAt(i));
    if (selected >= 0) {
        d.select(selected);
        // Selecting a picture shows the drag-and-double-click hint.
        QCOMPARE(d.ws.window->hintLabel()->text(),
                 QStringLiteral("图片列表中的图片可以直接拖放到诊断图片框中。双击图片列表框中某图片，可展开查看该图片。"));
        d.triggerMenu(d.desk().pictureList()->menu(), operation);
    } else {
        QTest::mouseClick(d.find<QPushButton>(operation), Qt::LeftButton);
    }
    QCOMPARE(d.list()->count(), int(remaining.size()));
    QCOMPARE(d.desk().pictureList()->count(), int(remaining.size()));
    // The panel's paths and the widget's texts must both keep the original relative order.
    for (int i = 0; i < remaining.size(); ++i) {
        QCOMPARE(d.desk().pictureList()->pathAt(i), original[std::size_t(remaining[i])]);
        QCOMPARE(d.list()->item(i)->text(), QString::fromStdString(hc::capture::listItemText(original[std::size_t(remaining[i])])));
    }
    // Files are counted on disk, independent of the list, to tell "remove the item" apart from
    // "delete the file".
    QCOMPARE(int(d.pictureFiles().size()), filesLeft);
}

void PictureCaptureTest::movesIntoPatientFolders_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<QString>("control"); // menu item or button stem
    QTest::addColumn<int>("selected");
    QTest::addColumn<QList<int>>("moved");
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
        const QByteArray k = kind == LayoutKind::Small ? "small " : "large ";
        // Four pictures are made. With row 2 selected, "此图及之前" moves 0 to 2 and "此图及之后" moves 2
        // and 3; from row 0 it moves all four, the same as the button.
        QTest::newRow(k + "all") << kind << QStringLiteral("患者文件夹按钮") << -1 << QList<int> { 0, 1, 2, 3 };
        QTest::newRow(k + "up to the third") << kind << QStringLiteral("此图及之前图片移至患者文件夹") << 2 << QList<int> { 0, 1, 2 };
        QTest::newRow(k + "from the third") << kind << QStringLiteral("此图及之后图片移至患者文件夹") << 2 << QList<int> { 2, 3 };
        QTest::newRow(k + "from the first") << kind << QStringLiteral("此图及之后图片移至患者文件夹") << 0 << QList<int> { 0, 1, 2, 3 };
    }
}

void PictureCaptureTest::movesIntoPatientFolders()
{
    QFETCH(LayoutKind, kind);
    QFETCH(QString, control);
    QFETCH(int, selected);
    QFETCH(QList<int>, moved);
    Desk d(kind);
    d.clickStart();
    d.capture(4);
    std::vector<fs::path> original;
    for (int i = 0; i < 4; ++i)
        original.push_back(d.desk().pictureList()->pathAt(i));
    bool shown = false;
    // The prompter runs this script on the name dialog instead of showing it. The name is typed
    // with spaces around and inside it.
    d.ws.prompter.dialogScript = [&](QDialog& dialog) {
        shown = true;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("填写图片所属患者姓名"));
        QCOMPARE(dialog.size(), QSize(178, 70));
        dialog.findChild<QLineEdit*>(QStringLiteral("命名编辑框"))->setText(QStringLiteral("  张 三 "));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("确定按钮")), Qt::LeftButton);
    };
    if (selected >= 0) {
        d.select(selected);
        d.triggerMenu(d.desk().pictureList()->menu(), control);
    } else {
        QTest::mouseClick(d.find<QPushButton>(control), Qt::LeftButton);
    }
    QVERIFY(shown);
    // The folder is "张 三": the outer spaces of the typed name are dropped and the inner one is
    // kept.
    const fs::path patient = d.folder() / u8(QStringLiteral("张 三"));
    for (int i = 0; i < 4; ++i) {
        const bool isMoved = moved.contains(i);
        // A moved picture keeps its file name inside the patient folder and is gone from the
        // pictures folder; each unmoved picture stays where it was.
        QCOMPARE(fs::exists(patient / original[std::size_t(i)].filename()), isMoved);
        QCOMPARE(fs::exists(original[std::size_t(i)]), !isMoved);
    }
    // Moved pictures leave the list; the others stay.
    QCOMPARE(d.list()->count(), 4 - int(moved.size()));
    QVERIFY(d.ws.prompter.messages.empty());
}

void PictureCaptureTest::ownerWindowRefusals()
{
    QFETCH(LayoutKind, kind);
    Desk d(kind);
    d.clickStart();
    d.capture(2);
    const fs::path second = d.desk().pictureList()->pathAt(1);
    // A file of the same name already in the patient folder: that picture stays, and is said to.
    const fs::path patient = d.folder() / u8(QStringLiteral("李四"));
    fs::create_directories(patient);
    // Occupies the second picture's name in 李四, so moving that picture would clash with this
    // existing file.
    hc::platform::writeFileAtomically(patient / second.filename(), "older");

    // Tried in order: a blank name, a name that climbs out of the folder, then a valid name. After
    // each refusal the script checks that the box was emptied and tries the next one.
    QStringList typed { QStringLiteral("   "), QStringLiteral("../外面"), QStringLiteral("李四") };
    int accepted = -1;
    d.ws.prompter.dialogScript = [&](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("命名编辑框"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("确定按钮"));
        for (const QString& text : typed) {
            name->setText(text);
            QTest::mouseClick(ok, Qt::LeftButton);
            if (dialog.result() == QDialog::Accepted) {
                // Records which attempt was accepted; only the third, index 2, should be.
                accepted = int(typed.indexOf(text));
                break;
            }
            QVERIFY(name->text().isEmpty());
        }
    };
    QTest::mouseClick(d.find<QPushButton>(QStringLiteral("患者文件夹按钮")), Qt::LeftButton);
    QCOMPARE(accepted, 2);
    const auto& messages = d.ws.prompter.messages;
    // One message for the blank name, one for the refused path and one for the name clash. The
    // first and third are checked here.
    QCOMPARE(messages.size(), std::size_t(3));
    QCOMPARE(messages[0].text, QStringLiteral("患者姓名不能为空，请填写图片所属患者的姓名。"));
    QCOMPARE(messages[0].title, QStringLiteral("提示"));
    QVERIFY(messages[2].text.contains(QStringLiteral("仍留在原处")));
    // The "../外面" attempt created nothing beside the pictures folder.
    QVERIFY(!fs::exists(d.folder().parent_path() / u8(QStringLiteral("外面"))));
    // The existing file keeps its content, and the clashing picture stays where it was and stays
    // in the list as its only item.
    QCOMPARE(hc::platform::readFileBytes(patient / second.filename()).value_or(""), std::string("older"));
    QVERIFY(fs::exists(second));
    QCOMPARE(d.list()->count(), 1);
    QCOMPARE(d.desk().pictureList()->pathAt(0), second);
}

void PictureCaptureTest::dragFromListOntoReport()
{
    QFETCH(LayoutKind, kind);
    Desk d(kind);
    d.clickStart();
    // Red is captured first and blue second, so list row 0 is red and row 1 is blue.
    d.source()->pushFrame(solidFrame(QSize(720, 576), Qt::red));
    d.capture();
    d.source()->pushFrame(solidFrame(QSize(720, 576), Qt::blue));
    d.capture();
    auto* canvas = d.find<PictureCanvas>(QStringLiteral("诊断画板"));
    QCOMPARE(canvas->size(), kind == LayoutKind::Small ? QSize(472, 184) : QSize(592, 231));
    auto* save = d.find<QPushButton>(QStringLiteral("记录备案按钮"));
    // The caption is set first, so the test can see which drops reset it to 记录备案.
    save->setText(QStringLiteral("记录成功！"));

    QWidget* viewport = d.list()->viewport();
    // Presses on the row's centre, moves 5 pixels to start the drag, and releases at the given
    // global point; where the drop lands is decided by that release point.
    const auto drag = [&](int row, QPoint global) {
        d.select(row);
        const QPoint at = viewport->mapToGlobal(d.list()->visualItemRect(d.list()->item(row)).center());
        sendMouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseMove, at + QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseButtonRelease, global, Qt::LeftButton, Qt::NoButton);
    };
    const QPoint origin = canvas->mapToGlobal(QPoint(0, 0));
    const int middle = canvas->width() / 2;
    auto& pictures = d.ws.window->session().reportPictures();

    // Outside the canvas: nothing.
    drag(0, origin + QPoint(-3, 50));
    drag(0, origin + QPoint(50, canvas->height() + 2));
    QVERIFY(pictures.empty());
    QCOMPARE(save->text(), QStringLiteral("记录成功！"));
    // The left half, then the right: red left, blue right.
    drag(0, origin + QPoint(middle, 20));
    QCOMPARE(pictures.count, 1);
    // A drop from the list resets the caption, unlike the file drops in reportPictureArea.
    QCOMPARE(save->text(), QStringLiteral("记录备案"));
    drag(1, origin + QPoint(middle + 1, 20));
    QCOMPARE(pictures.count, 2);
    QCOMPARE(pictures.placement, hc::report::PicturePlacement::NewOnRight);
    const QImage shown = canvas->picture();
    // The canvas shows the composed picture at the composition's size. A pixel a quarter of the
    // way across is red and one three quarters across is blue.
    QCOMPARE(shown.size(), QSize(pictures.composition.width, pictures.composition.height));
    QCOMPARE(QColor(shown.pixel(shown.width() / 4, shown.height() / 2)), QColor(Qt::red));
    QCOMPARE(QColor(shown.pixel(shown.width() * 3 / 4, shown.height() / 2)), QColor(Qt::blue));
    // A release over the list itself does nothing.
    drag(0, viewport->mapToGlobal(QPoint(2, 2)));
    QCOMPARE(pictures.placement, hc::report::PicturePlacement::NewOnRight);
}

void PictureCaptureTest::reportPictureArea()
{
    QFETCH(LayoutKind, kind);
    Desk d(kind);
    d.clickStart();
    auto* canvas = d.find<PictureCanvas>(QStringLiteral("诊断画板"));
    auto& pictures = d.ws.window->session().reportPictures();
    QTemporaryDir files;
    const QString bmp = files.filePath(QStringLiteral("外来.bmp"));
    QImage green(300, 200, QImage::Format_RGB888);
    green.fill(Qt::green);
    QVERIFY(green.save(bmp, "BMP"));
    const QString text = files.filePath(QStringLiteral("说明.txt"));
    // A file with a picture-like location that is not a picture, used to check that such drops are
    // skipped.
    hc::platform::writeFileAtomically(fsPath(text), "not a picture");

    // Sends a drag-enter and then a drop at canvas-local (x, 20). The side of the drop is chosen
    // by x.
    const auto dropFiles = [&](const QStringList& paths, int x) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls.append(QUrl::fromLocalFile(p));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(x, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &enter);
        QDropEvent drop(QPointF(x, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &drop);
    };
    auto* save = d.find<QPushButton>(QStringLiteral("记录备案按钮"));
    save->setText(QStringLiteral("记录成功！"));
    dropFiles({ text }, 10);
    // A drop with no picture adds nothing, and the hint names the rejected file.
    QVERIFY(pictures.empty());
    QVERIFY2(d.ws.window->hintLabel()->text().contains(QStringLiteral("说明.txt")), qPrintable(d.ws.window->hintLabel()->text()));
    dropFiles({ bmp, text, bmp }, canvas->width() - 5);
    // Of the three files, the two BMPs are added and the text file is skipped.
    QCOMPARE(pictures.count, 2);
    QCOMPARE(pictures.placement, hc::report::PicturePlacement::NewOnRight);
    QCOMPARE(save->text(), QStringLiteral("记录成功！")); // drops leave the caption alone

    // A double-click near the right edge removes one picture and resets the caption.
    QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(canvas->width() - 10, 20));
    QCOMPARE(pictures.count, 1);
    QCOMPARE(save->text(), QStringLiteral("记录备案"));
    // With one picture left, the canvas shows it at its own 300×200 instead of the composed size.
    QCOMPARE(canvas->picture().size(), QSize(300, 200)); // one picture shows from its own data
    QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    QVERIFY(pictures.empty());
    QVERIFY(!canvas->hasPicture());

    dropFiles({ bmp }, 10);
    QVERIFY(canvas->hasPicture());
    QMenu* menu = d.desk().reportArea()->menu();
    QCOMPARE(menu->objectName(), controlName(kind, QStringLiteral("诊断图片框右键")));
    d.triggerMenu(menu, QStringLiteral("清空图片"));
    QVERIFY(pictures.empty());
    QVERIFY(!canvas->hasPicture());
    // After 清空图片, the composition width goes back to the report canvas width that the capture
    // geometry gives.
    QCOMPARE(pictures.composition.width, d.desk().video()->reportCanvas().width);
}

void PictureCaptureTest::hotKey()
{
    QFETCH(LayoutKind, kind);
    Desk d(kind, true, QSize(720, 576), {}, false);
    // The video is started directly, because the start button is not used before login.
    d.desk().video()->startVideo(); // as the first activation does
    d.desk().hotKeyPressed(); // before login: nothing
    QVERIFY(d.pictureFiles().empty());
    d.login();
    QVERIFY(d.tabs()->isTabEnabled(2));
    // Tab 2 is shown first, so the test can see that the hot key switches back to tab 1 before
    // capturing.
    d.tabs()->setCurrentIndex(2);
    // The hint is cleared first, so an empty hint afterwards shows the hot key set none.
    d.ws.window->hintLabel()->clearHint();
    QVERIFY(d.desk().video()->videoOn());
    d.desk().hotKeyPressed();
    QCOMPARE(d.tabs()->currentIndex(), 1);
    QCOMPARE(d.pictureFiles().size(), std::size_t(1));
    QCOMPARE(d.list()->count(), 1);
    QVERIFY(d.ws.window->hintLabel()->text().isEmpty()); // the hot key shows no hint
    // The key itself, wherever the focus is in the workstation.
    auto* shortcut = d.ws.window->findChild<QShortcut*>(controlName(kind, QStringLiteral("反射标签")));
    QVERIFY(shortcut);
    QCOMPARE(shortcut->key(), QKeySequence(Qt::Key_F4));
    QCOMPARE(shortcut->context(), Qt::ApplicationShortcut);
    // Emitting activated directly takes the same path a real key press would.
    emit shortcut->activated();
    QCOMPARE(d.list()->count(), 2);
    // With the video stopped, nothing.
    rightRelease(d.find<QPushButton>(QStringLiteral("启动视频按钮")));
    d.desk().hotKeyPressed();
    QCOMPARE(d.list()->count(), 2);
}

void PictureCaptureTest::newExaminationRightClick()
{
    QFETCH(LayoutKind, kind);
    Desk d(kind);
    auto* newExam = d.find<QPushButton>(QStringLiteral("新建按钮"));
    auto& pictures = d.ws.window->session().reportPictures();
    // Video off: the form resets, nothing is captured.
    d.setDevicePresent(false);
    d.clickStart();
    rightRelease(newExam);
    QVERIFY(pictures.empty());
    QVERIFY(!fs::exists(d.folder()));

    d.setDevicePresent(true);
    d.clickStart();
    // The flag is set by hand, yet the note is still written below because the pictures folder is
    // new.
    d.ws.settings->markFirstCaptureDone(); // the note follows the new folder here, not the flag
    auto* name = d.find<QLineEdit>(QStringLiteral("姓名编辑框"));
    name->setText(QStringLiteral("张三"));
    // Once the video runs, the right click clears the name, captures one 720-wide picture onto the
    // report and into the list, and shows the region hint.
    rightRelease(newExam);
    QVERIFY(name->text().isEmpty());
    QCOMPARE(pictures.count, 1);
    QCOMPARE(pictures.current.width, 720);
    QVERIFY(d.find<PictureCanvas>(QStringLiteral("诊断画板"))->hasPicture());
    QCOMPARE(d.list()->count(), 1);
    QVERIFY(fs::exists(d.folder() / u8(QStringLiteral("说明.txt"))));
    QCOMPARE(d.ws.window->hintLabel()->text(),
             QStringLiteral("如果对所采集的图像位置不满意，可点击<采集区域>按钮重新设置。"));

    // The examination is saved with the composed report picture.
    const auto picture = d.saveAndReadPicture(QStringLiteral("张三"));
    QVERIFY(picture);
    // The stored JPEG has the composed report picture's size.
    QCOMPARE(picture->width, pictures.composition.width);
    QCOMPARE(picture->height, pictures.composition.height);
}

// No picture on the report: the save stores the white canvas at the size the
// capture geometry gives it, and 新建 and 清空图片 leave it white at that size.
void PictureCaptureTest::savedWithoutPicture()
{
    QFETCH(LayoutKind, kind);
    Desk d(kind);
    d.clickStart();
    const auto canvas = d.desk().video()->reportCanvas();
    // The same sizes as the card rows of captureGeometry: 1477×576 for small and 1476×576 for
    // large.
    QCOMPARE(QSize(canvas.width, canvas.height), kind == LayoutKind::Small ? QSize(1477, 576) : QSize(1476, 576));
    auto& pictures = d.ws.window->session().reportPictures();
    // A picture is captured and then cleared, and 新建 is pressed, so the save runs with an empty
    // report.
    d.capture();
    d.triggerMenu(d.desk().reportArea()->menu(), QStringLiteral("清空图片"));
    QTest::mouseClick(d.find<QPushButton>(QStringLiteral("新建按钮")), Qt::LeftButton);
    QVERIFY(pictures.empty());

    const auto picture = d.saveAndReadPicture(QStringLiteral("李四"));
    QVERIFY(picture);
    QCOMPARE(picture->width, canvas.width);
    QCOMPARE(picture->height, canvas.height);
    // Every byte must be at least 250, not exactly 255, which leaves room for JPEG coding error on
    // a white canvas.
    QVERIFY(*std::min_element(picture->pixels.begin(), picture->pixels.end()) >= 250);
}

void PictureCaptureTest::viewer()
{
    QFETCH(LayoutKind, kind);
    Desk d(kind);
    d.clickStart();
    d.capture();
    d.select(0);
    // The viewer is looked up among top-level widgets by its object name.
    d.desk().pictureList()->openViewer(0);
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("图片查看窗口"))
            window = w;
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // The width is the picture's 720; the height is 576 plus 31 more.
    QCOMPARE(window->size(), QSize(720, 576 + 31));
    // The close button sits 26 pixels in from the right edge; clicking it hides the window.
    QCOMPARE(window->findChild<QWidget*>(QStringLiteral("图形按钮1"))->x(), 720 - 26);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("标签1"))->text(), QStringLiteral("查看图片"));
    QTest::mouseClick(window->findChild<QAbstractButton*>(QStringLiteral("图形按钮1")), Qt::LeftButton);
    QVERIFY(!window->isVisible());
}

void PictureCaptureTest::deviceAndFormatDialogs()
{
    QFETCH(LayoutKind, kind);
    Desk d(kind);
    d.clickStart();
    auto& video = *d.desk().video();
    // The format dialog offers the device's sizes; the device picture follows the choice.
    d.ws.prompter.dialogScript = [](QDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("视频格式"));
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("视频格式列表框"));
        QCOMPARE(list->count(), 3);
        // The dialog lists three sizes with the current one selected; row 1 is 640×480, as the
        // next checks show.
        QCOMPARE(list->currentItem()->text(), QStringLiteral("720 × 576"));
        list->setCurrentRow(1);
        dialog.accept();
    };
    QTest::mouseClick(d.find<QPushButton>(QStringLiteral("视频格式按钮")), Qt::LeftButton);
    QCOMPARE(video.geometry().device, (hc::capture::PixelSize { 640, 480 }));
    QCOMPARE(video.grab()->width, 640);

    // The device dialog chooses a clip in place of the device; a clip that cannot be
    // played leaves the video off and is told.
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("无此文件.mp4"));
    // Queued on the prompter as the file name the browse button's file dialog returns.
    d.ws.prompter.fileNames.push_back(missing);
    d.ws.prompter.dialogScript = [](QDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("视频设备"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("视频文件浏览按钮")), Qt::LeftButton);
        QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("视频文件单选框"))->isChecked());
        dialog.accept();
    };
    QTest::mouseClick(d.find<QPushButton>(QStringLiteral("视频设备按钮")), Qt::LeftButton);
    // The chosen clip is stored even though it cannot be played. The video stays off, and the one
    // message names the path.
    QCOMPARE(QString::fromStdString(d.ws.settings->videoFile()), missing);
    QVERIFY(!video.videoOn());
    QCOMPARE(d.find<QGroupBox>(QStringLiteral("视频分组框"))->title(), QStringLiteral("视频未启动"));
    QCOMPARE(d.ws.prompter.messages.size(), std::size_t(1));
    QVERIFY2(d.ws.prompter.messages[0].text.contains(missing), qPrintable(d.ws.prompter.messages[0].text));

    // The 设置 page's button opens the same dialog while the video is off: back to the device.
    d.ws.prompter.dialogScript = [](QDialog& dialog) {
        dialog.findChild<QRadioButton*>(QStringLiteral("视频设备单选框"))->setChecked(true);
        dialog.accept();
    };
    // Choosing the device radio in the dialog opened from the 设置 page clears the stored clip path.
    d.find<QPushButton>(QStringLiteral("视频来源按钮"))->click();
    QVERIFY(d.ws.settings->videoFile().empty());
}

// The path typed into 视频文件 is the choice: 确定 does not keep the device, and a
// clip that is not there is told.
void PictureCaptureTest::typedClipPathIsChosen()
{
    QFETCH(LayoutKind, kind);
    Desk d(kind);
    d.clickStart();
    QVERIFY(d.desk().video()->videoOn());
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no-such-clip.mp4"));
    d.ws.prompter.dialogScript = [&](QDialog& dialog) {
        QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("视频设备单选框"))->isChecked());
        // keyClicks types the path key by key, as a user would; the test then checks that typing
        // alone selects the file radio.
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("视频文件编辑框")), missing);
        QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("视频文件单选框"))->isChecked());
        dialog.accept();
    };
    QTest::mouseClick(d.find<QPushButton>(QStringLiteral("视频设备按钮")), Qt::LeftButton);
    // Accepting stores the typed path, stops the video and shows one "提示" message that names the
    // path.
    QCOMPARE(QString::fromStdString(d.ws.settings->videoFile()), missing);
    QVERIFY(!d.desk().video()->videoOn());
    QCOMPARE(d.ws.prompter.messages.size(), std::size_t(1));
    QCOMPARE(d.ws.prompter.messages[0].title, QStringLiteral("提示"));
    QVERIFY2(d.ws.prompter.messages[0].text.contains(missing), qPrintable(d.ws.prompter.messages[0].text));
}

void PictureCaptureTest::capturesTheFrameOnScreen_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<bool>("card");
    QTest::newRow("small, capture card") << LayoutKind::Small << true;
    QTest::newRow("large, preview") << LayoutKind::Large << false;
}

// The frame on screen when 采集图像 is pressed is the one saved, even when a newer one
// has come from the device and waits to be painted.
void PictureCaptureTest::capturesTheFrameOnScreen()
{
    QFETCH(LayoutKind, kind);
    QFETCH(bool, card);
    Desk d(kind);
    d.clickStart();
    d.desk().video()->setMode(card);
    QVERIFY(QTest::qWaitForWindowExposed(d.ws.window.get()));
    // Reads the newest picture file and takes the first three bytes of its middle row as a colour.
    // An unreadable file gives an invalid QColor, so the compare fails.
    const auto savedColour = [&] {
        const auto bmp
            = hc::platform::readBmpFile(d.desk().pictureList()->pathAt(d.desk().pictureList()->count() - 1));
        return bmp
            ? QColor(bmp->row(bmp->height / 2)[0], bmp->row(bmp->height / 2)[1], bmp->row(bmp->height / 2)[2])
            : QColor();
    };
    d.source()->pushFrame(solidFrame(QSize(720, 576), QColor(67, 0, 0)));
    // The 50 ms wait lets the 67 frame be painted. The 174 frame pushed next has no wait, so it
    // has not been painted when F4 is pressed.
    QTest::qWait(50); // painted
    d.source()->pushFrame(solidFrame(QSize(720, 576), QColor(174, 0, 0))); // not painted yet
    d.desk().hotKeyPressed();
    QCOMPARE(savedColour(), QColor(67, 0, 0));
    // The button: the frame on screen when it went down, though a newer one shows by its release.
    QTest::qWait(50);
    auto* button = d.find<QPushButton>(QStringLiteral("采集图像按钮"));
    const QPoint middle = button->mapToGlobal(button->rect().center());
    // At the press, 174 is on screen after the earlier 50 ms wait. The 201 frame arrives and is
    // painted before the release, yet the saved picture is 174.
    sendMouse(button, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
    d.source()->pushFrame(solidFrame(QSize(720, 576), QColor(201, 0, 0)));
    QTest::qWait(50);
    sendMouse(button, QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(d.desk().pictureList()->count(), 2);
    QCOMPARE(savedColour(), QColor(174, 0, 0));
    // A plain click after that saves 201, the frame now on screen.
    d.capture();
    QCOMPARE(savedColour(), QColor(201, 0, 0));
}

// Frames that arrive from the device while the window is busy wait as one: the window
// shows the newest at its next turn instead of working through a queue of old ones
// before it answers the user.
void PictureCaptureTest::framesWaitingForTheWindowDoNotQueueUp()
{
    Desk d(LayoutKind::Small);
    d.clickStart();
    // Counts frameReady signals, which are only emitted on the GUI thread's event loop.
    QSignalSpy shown(d.source(), &hc::capture::VideoSource::frameReady);
    std::thread device([&] {
        // Offers 200 frames from another thread. With no event processing meanwhile, none is
        // shown.
        for (int n = 1; n <= 200; ++n)
            d.source()->offerFrame(SyntheticSource::testFrame(QSize(720, 576), n));
    });
    device.join();
    QCOMPARE(shown.size(), 0);
    QCoreApplication::processEvents();
    // One turn of the event loop shows exactly one frame, the newest, number 200.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(d.source()->currentFrame(), SyntheticSource::testFrame(QSize(720, 576), 200));
    // A stopped source shows nothing more, even what it was offered before.
    d.source()->offerFrame(SyntheticSource::testFrame(QSize(720, 576), 201));
    rightRelease(d.find<QPushButton>(QStringLiteral("启动视频按钮")));
    QCoreApplication::processEvents();
    QCOMPARE(shown.size(), 1);
}

// One row (small) or one column (large) of whole thumbnails with one scroll bar; a new
// picture comes into view whole, and dragging one out to the report leaves the list where it is.
void PictureCaptureTest::listShowsTheNewestWhole()
{
    QFETCH(LayoutKind, kind);
    Desk d(kind);
    d.clickStart();
    QVERIFY(QTest::qWaitForWindowExposed(d.ws.window.get()));
    QListWidget* list = d.list();
    const bool row = kind == LayoutKind::Small;
    // "along" is the scroll bar in the direction the thumbnails run, "across" the other one:
    // horizontal and vertical for the small layout's row, the reverse for the large layout's
    // column.
    QScrollBar* along = row ? list->horizontalScrollBar() : list->verticalScrollBar();
    QScrollBar* across = row ? list->verticalScrollBar() : list->horizontalScrollBar();
    for (int n = 1; n <= 9; ++n) {
        d.capture();
        QTest::qWait(1); // the view lays its items out at its next turn
        const QRect view = list->viewport()->rect();
        const QRect newest = list->visualItemRect(list->item(n - 1));
        QVERIFY2(view.contains(newest),
            qPrintable(QStringLiteral("picture %1 at %2,%3 %4x%5 in %6x%7")
                           .arg(n)
                           .arg(newest.x())
                           .arg(newest.y())
                           .arg(newest.width())
                           .arg(newest.height())
                           .arg(view.width())
                           .arg(view.height())));
        // Each item is at least as tall as the icon plus one line of its font, so the caption is
        // not cut off.
        QVERIFY(newest.height() >= list->iconSize().height() + QFontMetrics(list->font()).height());
        // Every thumbnail in view is whole.
        for (int i = 0; i < n; ++i) {
            const QRect r = list->visualItemRect(list->item(i));
            QVERIFY2(!r.intersects(view) || view.contains(r),
                qPrintable(QStringLiteral("picture %1 cut").arg(i + 1)));
        }
    }
    QVERIFY(along->isVisible());
    // After nine pictures only the scroll bar along the thumbnails shows.
    QVERIFY(!across->isVisible());

    // Back to the first picture, then drag it out onto the report past the list's far end.
    along->setValue(0);
    const QRect view = list->viewport()->rect();
    auto* canvas = d.find<PictureCanvas>(QStringLiteral("诊断画板"));
    QWidget* viewport = list->viewport();
    d.select(0);
    const QPoint at = viewport->mapToGlobal(list->visualItemRect(list->item(0)).center());
    // A point 40 pixels past the viewport's far end, where a drag would normally make the view
    // scroll.
    const QPoint beyond = viewport->mapToGlobal(
        row ? QPoint(view.right() + 40, view.center().y()) : QPoint(view.center().x(), view.bottom() + 40));
    sendMouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, at + QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, beyond, Qt::NoButton, Qt::LeftButton);
    // After the wait, the scroll value and the current row are both still 0.
    QTest::qWait(300); // time enough for the view to scroll after the mouse
    QCOMPARE(along->value(), 0);
    QCOMPARE(list->currentRow(), 0);
    sendMouse(viewport, QEvent::MouseButtonRelease, canvas->mapToGlobal(QPoint(20, 20)), Qt::LeftButton,
        Qt::NoButton);
    // The release over the canvas still adds the picture, and the list stays at the start.
    QCOMPARE(d.ws.window->session().reportPictures().count, 1);
    QCOMPARE(along->value(), 0);
}

void PictureCaptureTest::machineClockAndDesktop_data()
{
    QTest::addColumn<int>("hour");
    // The rows put the warning between 149 and 150 MB at 9 o'clock, and none at 10 o'clock even at
    // 150 MB.
    QTest::addColumn<int>("megabytes"); // already in the pictures folder
    QTest::addColumn<bool>("warned");
    QTest::newRow("9 o'clock, 150 MB") << 9 << 150 << true;
    QTest::newRow("9 o'clock, 149 MB") << 9 << 149 << false;
    QTest::newRow("10 o'clock, 150 MB") << 10 << 150 << false;
}

// The first activation measures the pictures folder on the machine's desktop by the
// machine's clock, and the clock names the pictures.
void PictureCaptureTest::machineClockAndDesktop()
{
    QFETCH(int, hour);
    QFETCH(int, megabytes);
    QFETCH(bool, warned);
    // A bare Workstation instead of a Desk, because the clock and the existing folder must be in
    // place before open().
    Workstation ws(LayoutKind::Small);
    // Year, month, day, hour, minute, second; the hour comes from the data row.
    ws.computer.now = { 2026, 3, 14, hour, 5, 7 };
    const fs::path folder = hc::capture::picturesFolder(ws.desktop());
    fs::create_directories(folder);
    const fs::path old = folder / "old.bmp";
    {
        std::ofstream(old) << 'B';
    }
    // One byte is written, then the file is grown to megabytes × 2^20; for example 150 << 20 is
    // 157286400 bytes.
    fs::resize_file(old, std::uintmax_t(megabytes) << 20); // sparse: counted, not written
    ws.makeDatabase({});
    ws.open();
    // Waits for activation and lets the event loop run for 50 ms, so the first activation's folder
    // check has run before the messages are counted.
    QVERIFY(QTest::qWaitForWindowActive(ws.window.get()));
    QTest::qWait(50);
    const QString warning = QString::fromUtf8(
        hc::capture::kFolderSizeWarning.data(), qsizetype(hc::capture::kFolderSizeWarning.size()));
    // The warning must appear exactly once when expected and not at all otherwise.
    QCOMPARE(int(std::count_if(ws.prompter.messages.begin(), ws.prompter.messages.end(),
                 [&](const Message& m) { return m.text == warning; })),
        warned ? 1 : 0);

    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    ws.find<QPushButton>(QStringLiteral("启动视频按钮"))->click();
    QVERIFY(ws.window->captureDesk()->video()->videoOn());
    ws.computer.camera->pushFrame(solidFrame(QSize(720, 576), Qt::red));
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("采集图像按钮")), Qt::LeftButton);
    const PictureListPanel& list = *ws.window->captureDesk()->pictureList();
    QCOMPARE(list.count(), 1);
    // The file name comes from the machine's clock with no zero padding, for example "2026-3-14
    // 9-5-7.bmp".
    QCOMPARE(QString::fromStdString(list.pathAt(0).filename().string()),
        QStringLiteral("2026-3-14 %1-5-7.bmp").arg(hour));
}

// Creates the application object and runs every private slot of the class with its data rows.
QTEST_MAIN(PictureCaptureTest)
#include "picture_capture_test.moc"
