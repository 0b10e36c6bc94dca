// The logo choice: the check box 显示标志选择框 of the 设置 page, the logo window with its
// radio buttons, the browse that copies any picture file into 标志图片.bmp, and the four
// placement rows stored as hundredths of a millimetre at every change.

#include "ui_test_support.h"

#include "ui/logo_setting.h"
#include "ui/logo_window.h"

#include <gif_lib.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

#include <fstream>

using namespace hc::ui;
using namespace hc::ui::test;

namespace {

// A 2 × 2 red GIF.
std::vector<std::uint8_t> redGif()
{
    // The sink appends every chunk giflib hands it to the byte vector given as user data to
    // EGifOpen, so the whole GIF is built in memory and no file is written.
    struct Sink {
        static int write(GifFileType* gif, const GifByteType* data, int length)
        {
            auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
            out->insert(out->end(), data, data + length);
            // Returning the full length reports every byte of the chunk as written.
            return length;
        }
    };
    std::vector<std::uint8_t> bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, Sink::write, &error);
    // Index 0 is red and index 1 white; two entries fit the colour resolution of 1 passed to the
    // screen descriptor below.
    const GifColorType colours[2] = { { 255, 0, 0 }, { 255, 255, 255 } };
    ColorMapObject* map = GifMakeMapObject(2, colours);
    // Screen 2 wide and 2 high, colour resolution 1, background index 0, using the two-colour map.
    EGifPutScreenDesc(gif, 2, 2, 1, 0, map);
    EGifPutImageDesc(gif, 0, 0, 2, 2, false, nullptr);
    // Both rows hold index 0, so all four pixels are red and the white entry is never drawn.
    GifPixelType row[2] = { 0, 0 };
    EGifPutLine(gif, row, 2);
    EGifPutLine(gif, row, 2);
    // Closing writes the end of the stream, so the vector holds the complete GIF only after this
    // call.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

} // namespace

class LogoWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs the check once for each layout, with rows from layouts().
    void checkBoxAndChoice_data() { layouts(); }
    void checkBoxAndChoice();
    void placementRowsStoreAtOnce();

private:
    static void layouts()
    {
        QTest::addColumn<LayoutKind>("kind");
        QTest::newRow("small") << LayoutKind::Small;
        QTest::newRow("large") << LayoutKind::Large;
    }
    // Looks a child up by its object name; a miss logs that name before null is returned, so the
    // log shows which control was absent.
    template <class W> static W* in(QWidget* window, const char* name)
    {
        W* w = window->findChild<W*>(QString::fromUtf8(name));
        if (!w)
            qWarning("%s not found", name);
        return w;
    }
};

void LogoWindowTest::checkBoxAndChoice()
{
    QFETCH(LayoutKind, kind);
    Workstation ws(kind);
    ws.makeDatabase({});
    ws.open();
    // Logging in first is needed because the pages other than 登录 and 帮助 stay locked until login.
    QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    QVERIFY(ws.window->isLoggedIn());
    ws.window->pages()->setCurrentIndex(MainWindow::SettingsTab);
    auto* box = ws.find<QCheckBox>(QStringLiteral("显示标志选择框"));
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("显示医疗标志"));
    QVERIFY(box->isChecked());

    // Unticking stores "不显"; the window then shows both radio buttons cleared.
    box->click();
    QCOMPARE(ws.settings->logoMode(), std::string("不显"));
    // A fresh Settings read from set.dll shows the mode reached the file at the click, not just
    // the in-memory settings.
    hc::app::Settings reread(fsPath(ws.path(QStringLiteral("set.dll"))));
    reread.load();
    QCOMPARE(reread.logoMode(), std::string("不显"));
    LogoWindow* window = ws.window->logoSetting()->openWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("选择医疗标志"));
    auto* builtIn = in<QRadioButton>(window, "默认标志单选框");
    auto* own = in<QRadioButton>(window, "自选标志单选框");
    auto* preview = in<QLabel>(window, "标志图片框");
    // With the mode 不显, neither radio button is ticked and no picture is shown.
    QVERIFY(!builtIn->isChecked() && !own->isChecked());
    QVERIFY(preview->pixmap().isNull());

    // 自选 without a picture file browses; cancelled, nothing changes.
    own->click();
    QCOMPARE(ws.prompter.fileRequests.size(), std::size_t(1));
    QCOMPARE(ws.prompter.fileRequests.back().title, QStringLiteral("浏览自选标志"));
    QCOMPARE(fsPath(ws.prompter.fileRequests.back().folder), ws.desktop());
    QVERIFY(!builtIn->isChecked() && !own->isChecked());
    QCOMPARE(ws.settings->logoMode(), std::string("不显"));

    // 默认 ticks the check box and shows the emblem.
    builtIn->click();
    QCOMPARE(ws.settings->logoMode(), std::string("默认"));
    QVERIFY(box->isChecked());
    QVERIFY(!preview->pixmap().isNull());

    // A GIF chosen by browsing is copied unchanged into 标志图片.bmp and shown.
    const QString gifFile = ws.path(QStringLiteral("医院标志.gif"));
    // The stream lives in its own block so it is closed and flushed before the window reads the
    // file.
    const auto gif = redGif();
    {
        std::ofstream out(fsPath(gifFile), std::ios::binary);
        out.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
    }
    // The queued name answers the next file request, which the 浏览标志 button makes.
    ws.prompter.fileNames.push_back(gifFile);
    QTest::mouseClick(in<QPushButton>(window, "浏览标志"), Qt::LeftButton);
    QCOMPARE(ws.settings->logoMode(), std::string("自选"));
    QVERIFY(own->isChecked() && !builtIn->isChecked());
    std::ifstream copied(fsPath(ws.path(QStringLiteral("标志图片.bmp"))), std::ios::binary);
    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(copied), std::istreambuf_iterator<char>() };
    // The copy is byte for byte the GIF despite its .bmp name, so no conversion takes place.
    QCOMPARE(bytes, gif);
    // Pixel (33, 33) exists only because the 2 × 2 picture is shown enlarged, and it is red like
    // every source pixel.
    QCOMPARE(preview->pixmap().toImage().pixelColor(33, 33), QColor(Qt::red));

    // A right press on the check box opens the window too.
    window->close();
    // Polls until the setting holds no window any more, so the right press below has to open a new
    // one.
    QTRY_VERIFY(!ws.window->logoSetting()->window());
    QTest::mousePress(box, Qt::RightButton);
    QVERIFY(ws.window->logoSetting()->window());
}

void LogoWindowTest::placementRowsStoreAtOnce()
{
    Workstation ws(LayoutKind::Small);
    // Values are in hundredths of a millimetre, in the order 横移, 纵移, 增宽, 增高: 150 shows as 1.5 and
    // -30 as -0.3.
    ws.settings->setLogoPlacement({ 0, 150, 0, -30 });
    ws.open();
    LogoWindow* window = ws.window->logoSetting()->openWindow();
    auto* across = in<QLineEdit>(window, "横移编辑框");
    QCOMPARE(across->text(), QStringLiteral("0"));
    QCOMPARE(in<QLineEdit>(window, "纵移编辑框")->text(), QStringLiteral("1.5"));
    QCOMPARE(in<QLineEdit>(window, "增高编辑框")->text(), QStringLiteral("-0.3"));

    // Each 右移 click adds 1 mm: three clicks take 0 to 3, stored as 300, and one 左移 then brings it
    // to 200.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(in<QPushButton>(window, "右移按钮"), Qt::LeftButton);
    QCOMPARE(across->text(), QStringLiteral("3"));
    QCOMPARE(ws.settings->logoPlacement().horizontalShift, 300);
    QTest::mouseClick(in<QPushButton>(window, "左移按钮"), Qt::LeftButton);
    QCOMPARE(ws.settings->logoPlacement().horizontalShift, 200);

    auto* wider = in<QLineEdit>(window, "增宽编辑框");
    // Each keystroke stores at once: after "1.5" the width is 150.
    wider->clear();
    QTest::keyClicks(wider, QStringLiteral("1.5"));
    QCOMPARE(ws.settings->logoPlacement().addedWidth, 150);
    QTest::keyClicks(wider, QStringLiteral("x")); // not a number: 0
    QCOMPARE(ws.settings->logoPlacement().addedWidth, 0);
    // From the 0 left by "1.5x", this step raises the width by 0.1 mm: the text reads 0.1 and 10
    // is stored.
    in<QScrollBar>(window, "增宽编辑框微调")->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(wider->text(), QStringLiteral("0.1"));
    QCOMPARE(ws.settings->logoPlacement().addedWidth, 10);
    // 默认上边 sets 纵移 back to 0.
    QTest::mouseClick(in<QPushButton>(window, "默认上边按钮"), Qt::LeftButton);
    QCOMPARE(in<QLineEdit>(window, "纵移编辑框")->text(), QStringLiteral("0"));

    hc::app::Settings reread(fsPath(ws.path(QStringLiteral("set.dll"))));
    reread.load();
    // The file holds all four values; 增高 keeps its starting -30 because no row touched it.
    QCOMPARE(reread.logoPlacement(), (hc::app::LogoPlacement { 200, 0, 10, -30 }));
}

QTEST_MAIN(LogoWindowTest)
#include "logo_window_test.moc"
