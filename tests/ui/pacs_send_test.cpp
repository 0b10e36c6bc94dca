// The send queue after 记录备案, against a real storescp: a saved examination
// reaches the PACS without the window waiting; with the PACS down it waits in
// the queue (the line on 诊断, its right click with 重新发送 and the last
// error), survives a restart and goes out once the PACS is back.

#include "ui_test_support.h"

#include "tests/support/cli_process.h"
#include "tests/support/dicom_peers.h"
#include "ui/examination_entry.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

using namespace hc::ui;
using namespace hc::ui::test;

namespace {

// Drives the main window against a storescp process started per test and watches a saved
// examination travel through the send queue. SendRoom builds a workstation with an empty database,
// points the PACS peer at a loopback port, turns sending on, logs in and shows the diagnosis tab.
// saveExamination types a patient name key by key, sets a report picture and clicks 记录备案. The
// tests then poll the receiving folder, the store's queued sends and the queue label with QTRY.
// Tests that need a failure use a free port with no listener, then start the server on that same
// port later, so a resend or a restart can deliver.
class SendRoom {
public:
    // The PACS peer and the sending switch are set through the session before openWindow, so the
    // window is opened and logged in with sending already on.
    SendRoom(LayoutKind kind, std::uint16_t port)
        : ws(kind)
    {
        ws.makeDatabase({});
        hc::app::DicomSettings& dicom = ws.session->dicomSettings();
        dicom.setPacsPeer({ "127.0.0.1", port, "PACS" });
        dicom.setSendingOn(true);
        openWindow();
    }

    // Takes the window, session and store down in the reverse of the order they were built, then
    // builds a new ProgramSession on the same settings and store. Queued sends are read from the
    // store, so a send that failed before the restart is still found afterwards.
    void restart()
    {
        ws.window.reset();
        ws.session.reset();
        ws.store.close();
        ws.session = std::make_unique<hc::app::ProgramSession>(*ws.settings, ws.store, ws.machine());
        openWindow();
    }

    // 王小东 with a picture, saved with 记录备案.
    void saveExamination()
    {
        QLineEdit* name = ws.find<QLineEdit>(QStringLiteral("姓名编辑框"));
        name->setFocus();
        // Each character goes in as its own KeyPress carrying text and Key_unknown, so the line
        // edit takes it as typed input rather than through setText.
        for (QChar c : QStringLiteral("王小东")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(name, &press);
        }
        // A 64×48 picture with every byte set to 0x60, placed straight into the report pictures so
        // no capture is needed before saving.
        hc::platform::RgbImage picture(64, 48);
        std::fill(picture.pixels.begin(), picture.pixels.end(), std::uint8_t { 0x60 });
        ws.session->reportPictures().composition = picture;
        QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("记录备案按钮")), Qt::LeftButton);
    }

    QLabel* line() const { return ws.find<QLabel>(QStringLiteral("发送队列标签")); }
    // Reads the store again on each call, so QTRY loops see the queue change while the send runs.
    std::vector<hc::records::QueuedSend> queue() const { return ws.session->store().queuedSends(); }

    Workstation ws;

private:
    void openWindow()
    {
        ws.open();
        QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
        // The queue label sits on 诊断, and isVisible is true only while its tab is the current one.
        ws.window->pages()->setCurrentIndex(MainWindow::DiagnosisTab);
    }
};

QStringList received(const QString& folder)
{
    // Names are sorted, so the PDF file comes before the SC file when the first test checks front
    // and back.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

std::string dumpOf(const QString& file)
{
    // Only standard output is kept, and the test searches it for the patient name and the study
    // UID tag.
    return hc::testing::runProcess("/usr/bin/dcmdump", { "+U8", file.toStdString() }).out;
}

} // namespace

class PacsSendTest : public QObject {
    Q_OBJECT

private slots:
    void layouts_data()
    {
        QTest::addColumn<LayoutKind>("kind");
        QTest::newRow("small") << LayoutKind::Small;
        QTest::newRow("large") << LayoutKind::Large;
    }

    void aSavedExaminationReachesThePacs_data() { layouts_data(); }
    void aSavedExaminationReachesThePacs()
    {
        QFETCH(LayoutKind, kind);
        QTemporaryDir pacsFolder;
        hc::testing::DicomPeerProcess pacs;
        QVERIFY(hc::testing::startStorageServer(pacs, fsPath(pacsFolder.path())));
        SendRoom room(kind, pacs.port());
        room.saveExamination();
        // An examination with one picture gives two files, a PDF and a secondary capture, and the
        // test allows up to 15 s for both.
        QTRY_COMPARE_WITH_TIMEOUT(received(pacsFolder.path()).size(), qsizetype(2), 15000);
        QTRY_VERIFY(room.queue().empty());
        QTRY_VERIFY(!room.line()->isVisible());

        hc::records::ExamStore& store = room.ws.session->store();
        // The examination just saved is the last one in the store, and each received file must
        // carry its study UID in (0020,000d).
        const std::string study = store.identityAt(store.count() - 1).studyUid;
        QVERIFY(study.starts_with("2.25."));
        for (const QString& file : received(pacsFolder.path())) {
            const std::string dump = dumpOf(pacsFolder.filePath(file));
            QVERIFY2(dump.find("[王小东]") != std::string::npos, dump.c_str());
            QVERIFY2(dump.find("(0020,000d) UI [" + study + "]") != std::string::npos, dump.c_str());
        }
        QVERIFY(received(pacsFolder.path()).front().startsWith(QStringLiteral("PDF.")));
        QVERIFY(received(pacsFolder.path()).back().startsWith(QStringLiteral("SC.")));
    }

    void aFailedSendWaitsAndGoesWithResend()
    {
        // No listener is on this port yet, so the first attempt fails with a connection error; the
        // server is started on the same port later.
        const std::uint16_t port = hc::testing::freeLoopbackPort();
        SendRoom room(LayoutKind::Small, port);
        room.saveExamination();
        QTRY_VERIFY_WITH_TIMEOUT(room.line()->text().contains(QStringLiteral("发送失败")), 15000);
        QVERIFY(room.line()->isVisible());
        QVERIFY(room.line()->text().startsWith(QStringLiteral("待发送到PACS：1项")));
        const auto queued = room.queue();
        QCOMPARE(queued.size(), std::size_t(1));
        QCOMPARE(queued.front().failures, 1);
        // After one failure the next attempt is set later than the time the send was queued, so it
        // is not retried at once.
        QVERIFY(queued.front().nextAttempt > queued.front().added);

        // The right click: 重新发送 and the last error.
        QTest::mousePress(room.line(), Qt::RightButton);
        auto* menu = room.ws.window->findChild<QMenu*>(QStringLiteral("发送队列右键"));
        QTRY_VERIFY(menu && menu->isVisible());
        QAction* error = menu->findChild<QAction*>(QStringLiteral("上次错误"));
        QVERIFY(error && error->text().startsWith(QStringLiteral("上次错误：无法连接对方")));
        QAction* resend = menu->findChild<QAction*>(QStringLiteral("重新发送"));
        QVERIFY(resend && resend->isEnabled());
        // The menu is hidden before the server starts, and the 重新发送 action is then triggered
        // through the pointer kept from it.
        menu->hide();

        QTemporaryDir pacsFolder;
        hc::testing::DicomPeerProcess pacs;
        QVERIFY(hc::testing::startStorageServer(pacs, fsPath(pacsFolder.path()), port));
        // Triggering 重新发送 sends now instead of waiting for nextAttempt.
        resend->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(received(pacsFolder.path()).size(), qsizetype(2), 15000);
        QTRY_VERIFY(room.queue().empty());
        QTRY_VERIFY(!room.line()->isVisible());
    }

    void aQueuedSendSurvivesARestart()
    {
        const std::uint16_t port = hc::testing::freeLoopbackPort();
        SendRoom room(LayoutKind::Large, port);
        room.saveExamination();
        QTRY_VERIFY_WITH_TIMEOUT(room.line()->text().contains(QStringLiteral("发送失败")), 15000);

        QTemporaryDir pacsFolder;
        hc::testing::DicomPeerProcess pacs;
        QVERIFY(hc::testing::startStorageServer(pacs, fsPath(pacsFolder.path()), port));
        // The server is already listening when the new session starts, so delivery must come from
        // the queue picked up after the restart; the wait is 20 s.
        room.restart();
        QTRY_COMPARE_WITH_TIMEOUT(received(pacsFolder.path()).size(), qsizetype(2), 20000);
        QTRY_VERIFY(room.queue().empty());
    }

    // Sending off: nothing is queued.
    void nothingIsQueuedWithSendingOff()
    {
        SendRoom room(LayoutKind::Small, hc::testing::freeLoopbackPort());
        // Sending is switched off through the session after login, and the queue and label are
        // checked at once, not polled.
        room.ws.session->dicomSettings().setSendingOn(false);
        room.saveExamination();
        QVERIFY(room.queue().empty());
        QVERIFY(!room.line()->isVisible());
    }
};

QTEST_MAIN(PacsSendTest)
#include "pacs_send_test.moc"
