// The DICOM group of the 设置 page in both layouts: kept in set.dll in its own
// section, and "测试连接" answering in the hint line from real DCMTK peers.

#include "ui_test_support.h"

#include "platform/ini_file.h"
#include "tests/support/dicom_peers.h"
#include "ui/hint_label.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace hc::ui;
using namespace hc::ui::test;

namespace {

// A workstation with an empty database, logged in and showing the settings page; ws is public so
// tests reach its finder, session and files directly.
class DicomRoom {
public:
    explicit DicomRoom(LayoutKind kind)
        : ws(kind)
    {
        ws.makeDatabase({});
        openWindow();
    }

    // Destroys the window first, then the session, and reloads Settings from set.dll, so whatever
    // the new window shows can only come from what the old one wrote to the file.
    void restart()
    {
        ws.window.reset();
        ws.session.reset();
        ws.settings = std::make_unique<hc::app::Settings>(fsPath(ws.path(QStringLiteral("set.dll"))));
        ws.settings->load();
        // The new session is built over the same store and machine as before; only the settings
        // and the window are new.
        ws.session = std::make_unique<hc::app::ProgramSession>(*ws.settings, ws.store, ws.machine());
        openWindow();
    }

    // Reads the key straight from set.dll's DICOM section with a fresh IniFile, bypassing
    // Settings; "<missing>" tells a key that was never written from an empty value.
    QString stored(const char* key) const
    {
        return QString::fromStdString(hc::platform::IniFile(fsPath(ws.path(QStringLiteral("set.dll"))))
                                          .read("DICOM", key, "<missing>"));
    }

    QLineEdit* box(const char16_t* stem) const { return ws.find<QLineEdit>(QString::fromUtf16(stem)); }
    // Types into the box and leaves it with Return, as the user does.
    void type(const char16_t* stem, const QString& text) const
    {
        // Select all plus Backspace clears the box, keyClicks types one key at a time, so the
        // box's length limit applies, and Return commits the value.
        QLineEdit* edit = box(stem);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString hint() const { return ws.window->hintLabel()->text(); }

    Workstation ws;

private:
    // Logs in through the 确定登录 button and switches to the settings tab; restart runs the same
    // steps again.
    void openWindow()
    {
        ws.open();
        QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
        ws.window->pages()->setCurrentIndex(MainWindow::SettingsTab);
    }
};

} // namespace

class DicomSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Shared by every _data slot of this class: one row per layout.
    void layouts_data()
    {
        QTest::addColumn<LayoutKind>("kind");
        QTest::newRow("small") << LayoutKind::Small;
        QTest::newRow("large") << LayoutKind::Large;
    }

    void keptInItsOwnSection_data() { layouts_data(); }
    void keptInItsOwnSection()
    {
        QFETCH(LayoutKind, kind);
        DicomRoom room(kind);
        auto* group = room.ws.find<QGroupBox>(QStringLiteral("DICOM分组框"));
        QVERIFY(group->isVisible());
        QCOMPARE(group->title(), QStringLiteral("DICOM"));
        QVERIFY2(group->parentWidget()->rect().contains(group->geometry()), "inside the page");
        // A fresh set.dll shows the local AE title HCULTWS and worklist port 104.
        QCOMPARE(room.box(u"本机AE编辑框")->text(), QStringLiteral("HCULTWS"));
        QCOMPARE(room.box(u"工作列表端口编辑框")->text(), QStringLiteral("104"));

        room.type(u"本机AE编辑框", QStringLiteral("US_ROOM2"));
        room.type(u"检查室AE编辑框", QStringLiteral("US2"));
        room.type(u"工作列表主机编辑框", QStringLiteral("ris.example"));
        room.type(u"工作列表端口编辑框", QStringLiteral("4006"));
        room.type(u"工作列表AE编辑框", QStringLiteral("RISMWL"));
        room.type(u"PACS主机编辑框", QStringLiteral("10.0.0.7"));
        room.type(u"PACSAE编辑框", QStringLiteral("PACS1"));
        // Clicked 8 pixels from the left at half the height, on the check indicator, instead of at
        // the centre of the widget.
        QTest::mouseClick(room.ws.find<QCheckBox>(QStringLiteral("发送PACS选择框")), Qt::LeftButton, {},
            QPoint(8, room.ws.find<QCheckBox>(QStringLiteral("发送PACS选择框"))->height() / 2));
        // What set.dll must hold under DICOM after the typing; pacsdk was never typed and keeps
        // 104, and fs is 1 because of the ticked box.
        const std::pair<const char*, QString> keys[] = {
            { "bdae", QStringLiteral("US_ROOM2") },
            { "jczae", QStringLiteral("US2") },
            { "gzlzj", QStringLiteral("ris.example") },
            { "gzldk", QStringLiteral("4006") },
            { "gzlae", QStringLiteral("RISMWL") },
            { "pacszj", QStringLiteral("10.0.0.7") },
            { "pacsdk", QStringLiteral("104") },
            { "pacsae", QStringLiteral("PACS1") },
            { "fs", QStringLiteral("1") },
        };
        for (const auto& [key, value] : keys)
            QCOMPARE(room.stored(key), value);
        // An AE title longer than 16 characters cannot be typed.
        room.type(u"PACSAE编辑框", QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
        QCOMPARE(room.stored("pacsae"), QStringLiteral("ABCDEFGHIJKLMNOP"));

        // After the restart every value must come back from set.dll, and the session's DICOM
        // settings must carry the worklist host too.
        room.restart();
        QCOMPARE(room.box(u"本机AE编辑框")->text(), QStringLiteral("US_ROOM2"));
        QCOMPARE(room.box(u"工作列表端口编辑框")->text(), QStringLiteral("4006"));
        QCOMPARE(room.box(u"PACSAE编辑框")->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
        QVERIFY(room.ws.find<QCheckBox>(QStringLiteral("发送PACS选择框"))->isChecked());
        QCOMPARE(room.ws.session->dicomSettings().worklistPeer().host, std::string("ris.example"));
    }

    void testConnectionAnswersInTheHintLine_data() { layouts_data(); }
    void testConnectionAnswersInTheHintLine()
    {
        QFETCH(LayoutKind, kind);
        QTemporaryDir worklistFolder;
        // The worklist server is given a data folder with a WLSCP folder holding an empty
        // lockfile, for the called AE title WLSCP typed below.
        QVERIFY(QDir().mkpath(worklistFolder.filePath(QStringLiteral("WLSCP"))));
        QFile(worklistFolder.filePath(QStringLiteral("WLSCP/lockfile"))).open(QIODevice::WriteOnly);
        hc::testing::DicomPeerProcess worklist;
        QVERIFY(hc::testing::startWorklistServer(worklist, fsPath(worklistFolder.path())));

        DicomRoom room(kind);
        room.type(u"工作列表主机编辑框", QStringLiteral("127.0.0.1"));
        // The port the started server really listens on, not a fixed one.
        room.type(u"工作列表端口编辑框", QString::number(worklist.port()));
        room.type(u"工作列表AE编辑框", QStringLiteral("WLSCP"));
        auto* test = room.ws.find<QPushButton>(QStringLiteral("工作列表测试按钮"));
        QTest::mouseClick(test, Qt::LeftButton);
        // QTRY waits for the answer of the connection test; the button must be enabled again once
        // it is shown.
        QTRY_COMPARE(room.hint(), QStringLiteral("工作列表：连接正常"));
        QVERIFY(test->isEnabled());

        // A called AE title the peer does not serve
        room.type(u"工作列表AE编辑框", QStringLiteral("NOBODY"));
        QTest::mouseClick(test, Qt::LeftButton);
        // Only the start of the hint is checked; the rest of the refusal text may vary.
        QTRY_VERIFY(room.hint().startsWith(QStringLiteral("工作列表：对方拒绝连接")));

        // Nothing listening
        room.type(u"PACS主机编辑框", QStringLiteral("127.0.0.1"));
        // A loopback port with nothing listening, so the connection itself fails.
        room.type(u"PACS端口编辑框", QString::number(hc::testing::freeLoopbackPort()));
        room.type(u"PACSAE编辑框", QStringLiteral("PACS"));
        QTest::mouseClick(room.ws.find<QPushButton>(QStringLiteral("PACS测试按钮")), Qt::LeftButton);
        QTRY_VERIFY(room.hint().startsWith(QStringLiteral("PACS：无法连接对方")));

        // With the host empty the answer comes at once from the form check, so a plain QCOMPARE is
        // used instead of QTRY.
        room.type(u"PACS主机编辑框", QString());
        QTest::mouseClick(room.ws.find<QPushButton>(QStringLiteral("PACS测试按钮")), Qt::LeftButton);
        QCOMPARE(room.hint(), QStringLiteral("请先填写PACS的主机、端口和AE名称。"));
    }
};

QTEST_MAIN(DicomSettingsTest)
#include "dicom_settings_test.moc"
