// A new user's first session with the demo clip as the video source: the clip is
// made with ffmpeg (skipped when it is missing), played through Qt Multimedia,
// five pictures are grabbed, two are dragged onto the report and the rest moved
// into a patient folder. With HC_SHOTS_DIR set, the window is saved there as
// pictures along the way. The clip goes on past its end, as live video does, and
// playing it prints nothing on a terminal (seen from a process of its own).

#include "ui_test_support.h"

#include "capture/file_source.h"
#include "capture/picture_files.h"
#include "ui/capture_desk.h"
#include "ui/picture_canvas.h"
#include "ui/picture_list_panel.h"
#include "ui/video_panel.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>

using namespace hc::ui;
using namespace hc::ui::test;
namespace fs = std::filesystem;

namespace {

void sendMouse(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Saves a grab of the whole window as "<name>.png" in HC_SHOTS_DIR, and does nothing when the
// variable is unset or empty, so the test takes the same path with or without screenshots.
void shot(QWidget& window, const QString& name)
{
    const QString dir = qEnvironmentVariable("HC_SHOTS_DIR");
    if (!dir.isEmpty())
        window.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class DemoClipTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void firstSession_data();
    void firstSession();
    void clipLoops();
    void unplayableClipIsTold();
    void playingPrintsNothing();

private:
    // Holds the generated clip and the junk file of unplayableClipIsTold; it belongs to the test
    // object, so the files stay for every test function and go when the object is destroyed.
    QTemporaryDir m_clips;
    QString m_clip;
};

void DemoClipTest::initTestCase()
{
    // Static, so the folder set as HOME outlives initTestCase and stays valid for the whole
    // process; a local would be removed as the function returns and leave HOME pointing at
    // nothing.
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    // An empty result means ffmpeg is not on PATH; a QSKIP in initTestCase skips every test
    // function of the case, not just this one.
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        QSKIP("ffmpeg is not installed: no demo clip to play");
    m_clip = m_clips.filePath(QStringLiteral("demo-clip.mp4"));
    QProcess make;
    // The lavfi test source gives 3 seconds of 720x576 at 25 frames per second, 75 frames in all,
    // in yuv420p; "-loglevel error" keeps ffmpeg quiet unless something fails.
    make.start(ffmpeg, { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("testsrc2=size=720x576:rate=25:duration=3"), QStringLiteral("-pix_fmt"),
                         QStringLiteral("yuv420p"), m_clip });
    // Fails if ffmpeg has not finished within 60 seconds; a finished but unsuccessful run is
    // skipped just below instead.
    QVERIFY(make.waitForFinished(60000));
    if (make.exitCode() != 0 || !QFileInfo::exists(m_clip))
        QSKIP("ffmpeg could not make the demo clip");
}

void DemoClipTest::firstSession_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

void DemoClipTest::firstSession()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    // The clip is set as the video file before the window opens, so the 启动视频 button plays the clip
    // instead of a capture device.
    ws.settings->setVideoFile(m_clip.toStdString());
    ws.makeDatabase({});
    MainWindow& window = ws.open();
    CaptureDesk& desk = *window.captureDesk();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    ws.find<QPushButton>(QStringLiteral("启动视频按钮"))->click();
    // The start button leaves the video off when the backend cannot play the clip here; that is a
    // skip, not a failure.
    if (!desk.video()->videoOn())
        QSKIP("the clip cannot be played here (no multimedia backend)");
    // The first decoded frame can take a while on a cold backend, hence the 15 second limit.
    QTRY_VERIFY_WITH_TIMEOUT(!desk.video()->source()->currentFrame().isNull(), 15000);
    QCOMPARE(ws.find<QGroupBox>(QStringLiteral("视频分组框"))->title(), QStringLiteral("视频"));
    // The device size must become the 720x576 passed to ffmpeg; QTRY waits because the size is
    // only known once frames arrive.
    QTRY_COMPARE_WITH_TIMEOUT(desk.video()->geometry().device, (hc::capture::PixelSize { 720, 576 }), 5000);
    shot(window, QStringLiteral("1-live-video"));

    // Five grabs with the event loop run for 120 ms after each; the list must then hold exactly
    // five pictures.
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("采集图像按钮")), Qt::LeftButton);
        QTest::qWait(120);
    }
    auto* list = ws.find<QListWidget>(QStringLiteral("截图超级列表框"));
    QCOMPARE(list->count(), 5);

    auto* canvas = ws.find<PictureCanvas>(QStringLiteral("诊断画板"));
    const QPoint origin = canvas->mapToGlobal(QPoint(0, 0));
    // Drags one list row: a press at the item's centre, a move of 4,4 with the left button held,
    // and a release that goes to the list's viewport carrying the target point on the canvas as
    // its global position.
    const auto drag = [&](int row, QPoint global) {
        list->setCurrentRow(row);
        const QPoint at = list->viewport()->mapToGlobal(list->visualItemRect(list->item(row)).center());
        // Each call to sendMouse passes the button that changes and the buttons held after the
        // event: the press is LeftButton/LeftButton, the move NoButton/LeftButton and the release
        // LeftButton/NoButton.
        sendMouse(list->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        sendMouse(list->viewport(), QEvent::MouseMove, at + QPoint(4, 4), Qt::NoButton, Qt::LeftButton);
        sendMouse(list->viewport(), QEvent::MouseButtonRelease, global, Qt::LeftButton, Qt::NoButton);
    };
    // The two drops land 20 pixels in from the canvas's top left and top right corners.
    drag(0, origin + QPoint(20, 20));
    drag(1, origin + QPoint(canvas->width() - 20, 20));
    const auto& pictures = window.session().reportPictures();
    QCOMPARE(pictures.count, 2);
    // After two drops the composed report picture must be as wide as the video panel's report
    // canvas.
    QCOMPARE(pictures.composition.width, desk.video()->reportCanvas().width);
    shot(window, QStringLiteral("2-list-and-report-picture"));

    // The other three into the patient's folder.
    list->setCurrentRow(2);
    // Runs on the dialog the move opens: it names the folder 王五 and presses 确定.
    ws.prompter.dialogScript = [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("命名编辑框"))->setText(QStringLiteral("王五"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("确定按钮")), Qt::LeftButton);
    };
    // With row 2 current, FromItem moves that row and those after it: three of the five pictures
    // leave the list and two stay.
    desk.pictureList()->openOwnerWindow(PictureListPanel::MoveMode::FromItem);
    QCOMPARE(list->count(), 2);
    const fs::path patient = desk.pictureList()->picturesFolder() / fs::path(u8"王五");
    int moved = 0;
    // Only .bmp entries of the patient's folder are counted; other files in it are ignored.
    for (const auto& entry : fs::directory_iterator(patient))
        moved += entry.path().extension() == ".bmp" ? 1 : 0;
    QCOMPARE(moved, 3);
    shot(window, QStringLiteral("3-after-move"));
}

// The clip of the test lasts 3 seconds; at 5 the video still runs.
void DemoClipTest::clipLoops()
{
    Workstation ws(LayoutKind::Small);
    ws.settings->setVideoFile(m_clip.toStdString());
    ws.makeDatabase({});
    MainWindow& window = ws.open();
    CaptureDesk& desk = *window.captureDesk();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    ws.find<QPushButton>(QStringLiteral("启动视频按钮"))->click();
    if (!desk.video()->videoOn())
        QSKIP("the clip cannot be played here (no multimedia backend)");
    QTRY_VERIFY_WITH_TIMEOUT(!desk.video()->source()->currentFrame().isNull(), 15000);
    // Five seconds is past the 3-second clip, so the frames counted next come after the end of the
    // clip.
    QTest::qWait(5000);
    // The spy is created only now, so it sees only the frames of the following second.
    QSignalSpy frames(desk.video()->source(), &hc::capture::VideoSource::frameReady);
    QTest::qWait(1000);
    // At 25 frames per second a running clip gives about 25 frames in that second; at least 10 are
    // required.
    QVERIFY2(
        frames.size() >= 10, qPrintable(QStringLiteral("%1 frames in the 6th second").arg(frames.size())));
    QVERIFY(desk.video()->videoOn());
    // Running on past the end must not raise any message to the user.
    QVERIFY(ws.prompter.messages.empty());
}

// A file that is there but holds no video: the backend finds out after the start,
// and the user is told.
void DemoClipTest::unplayableClipIsTold()
{
    Workstation ws(LayoutKind::Large);
    // 200000 copies of one byte: a file that exists under an .mp4 name but holds no video.
    const QString junk = m_clips.filePath(QStringLiteral("录像.mp4"));
    {
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(200000, '\x5a'));
    }
    ws.makeDatabase({});
    MainWindow& window = ws.open();
    CaptureDesk& desk = *window.captureDesk();
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    // The queued file name answers the browse button; the dialog script presses 视频文件浏览 and accepts
    // the device dialog.
    ws.prompter.fileNames.push_back(junk);
    ws.prompter.dialogScript = [](QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("视频文件浏览按钮")), Qt::LeftButton);
        dialog.accept();
    };
    desk.video()->openDeviceDialog();
    QTRY_VERIFY_WITH_TIMEOUT(!ws.prompter.messages.empty(), 10000);
    // The 200 ms after the first message let a second one arrive if there is one, so the exact
    // count of one is meaningful.
    QTest::qWait(200);
    QCOMPARE(ws.prompter.messages.size(), std::size_t(1));
    QVERIFY(!desk.video()->videoOn());
    QVERIFY2(ws.prompter.messages.back().text.contains(junk), qPrintable(ws.prompter.messages.back().text));
    QCOMPARE(ws.find<QGroupBox>(QStringLiteral("视频分组框"))->title(), QStringLiteral("视频未启动"));
}

// The video started as the workstation starts it, in a process of its own: its
// standard output stays empty and the FFmpeg backend's chatter (">>>> listing
// codecs", its search for hardware decoders) does not reach the terminal.
void DemoClipTest::playingPrintsNothing()
{
    QProcess player;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without QT_MEDIA_BACKEND the child picks its backend as the workstation does; the offscreen
    // platform needs no display.
    environment.remove(QStringLiteral("QT_MEDIA_BACKEND"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    player.setProcessEnvironment(environment);
    // The same test executable run again; main sends "--play-clip <clip>" to playClip instead of
    // the test case.
    player.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--play-clip"), m_clip });
    QVERIFY(player.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(player.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(player.readAllStandardError());
    // Exit code 0 means 25 frames were shown; playClip returns 2 when the source does not start
    // and 3 when 20 seconds pass first.
    QCOMPARE(player.exitCode(), 0);
    QVERIFY2(out.isEmpty(), qPrintable(out));
    // Standard error may hold other text; only these markers of the backend's chatter are refused.
    for (const char* chatter : { ">>>>", "listing codecs", "HW accel", "HW context" })
        QVERIFY2(!err.contains(QLatin1String(chatter)), qPrintable(err));
}

namespace {

// Plays the clip through the workstation's video source until 25 frames were shown.
int playClip(int argc, char** argv)
{
    QApplication app(argc, argv);
    // argv[2] is the clip; main calls playClip only when there are exactly three arguments.
    hc::capture::FileSource source(QString::fromLocal8Bit(argv[2]));
    int frames = 0;
    QObject::connect(&source, &hc::capture::VideoSource::frameReady, &app, [&] {
        // Ends the event loop with 0 on the 25th frame; frames arriving before exit takes effect
        // only raise the count further.
        if (++frames == 25)
            QCoreApplication::exit(0);
    });
    // A failed start returns 2 before the event loop runs, so the 20 second timer is never armed.
    if (!source.start())
        return 2;
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(3); });
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    // The child mode is chosen before any test machinery exists; every other command line runs
    // DemoClipTest under its own QApplication.
    if (argc == 3 && qstrcmp(argv[1], "--play-clip") == 0)
        return playClip(argc, argv);
    QApplication app(argc, argv);
    DemoClipTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "demo_clip_test.moc"
