// "工作列表" on the 诊断 page in both layouts, against a real wlmscpfs: the
// day's steps listed, a chosen row filling the particulars, typed values kept
// unless the physician agrees, the step's identity saved with the examination,
// and the window answering while the peer is silent.

#include "ui_test_support.h"

#include "tests/support/dicom_peers.h"
#include "ui/diagnosis_page.h"
#include "ui/examination_entry.h"
#include "ui/hint_label.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace hc::ui;
using namespace hc::ui::test;
using hc::testing::ScheduledStep;

namespace {

// The day's three patients (the test clock stands at 2026-03-14) and one of another day.
void writeWorklist(const QString& folder)
{
    // One ScheduledStep is reused for all four files, so each later step changes only the fields
    // it sets and inherits the rest from the one before. For example, A2 and A3 keep the date
    // 20260314 and the referrer Li^Si.
    ScheduledStep s;
    s.date = "20260314";
    // The comma operator chains these assignments into one statement, so each patient's fields
    // read as one group.
    s.accession = "A1", s.patientId = "P1", s.name = "Wang^Xiaodong=王^小东=", s.sex = "M",
    s.birthDate = "19800315", s.studyUid = "1.2.3.1", s.procedure = "腹部超声", s.referrer = "Li^Si";
    QVERIFY(hc::testing::writeWorklistFile(fsPath(folder), "WLSCP", "a1", s));
    s.charset = "GB18030", s.accession = "A2", s.patientId = "P2", s.name = "\xc0\xee^\xcf\xfe", s.sex = "F",
    s.birthDate = "20250914", s.studyUid = "1.2.3.2", s.procedure = "\xb8\xb9\xb2\xbf";
    QVERIFY(hc::testing::writeWorklistFile(fsPath(folder), "WLSCP", "a2", s));
    // A3 sets its own charset, name, sex, birth date, study and procedure. X1 below inherits all
    // of these.
    s.charset = "\\ISO 2022 IR 58", s.accession = "A3", s.patientId = "P3",
    s.name = "Zhang^San=\x1b$)A\xd5\xc5^\x1b$)A\xc8\xfd=", s.sex = "O", s.birthDate = "20260304",
    s.studyUid = "1.2.3.3", s.procedure = "Thyroid";
    QVERIFY(hc::testing::writeWorklistFile(fsPath(folder), "WLSCP", "a3", s));
    // X1 is A3 moved to 20260315, a day after the test clock. It must not appear in the listed
    // rows, which is why the test expects exactly three.
    s.accession = "X1", s.date = "20260315";
    QVERIFY(hc::testing::writeWorklistFile(fsPath(folder), "WLSCP", "x1", s));
}

// Typing, character by character, as a keyboard (or an input method) delivers it.
void typeText(QWidget* target, const QString& text)
{
    // Each character goes through the widget's key handling as its own synchronous KeyPress with
    // that text and no release, rather than being set directly on the control.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
}

class WorklistRoom {
public:
    explicit WorklistRoom(LayoutKind kind, std::uint16_t port)
        : ws(kind)
    {
        // With no examinations, makeDatabase only creates the file and makes it the chosen
        // database.
        ws.makeDatabase({});
        hc::app::DicomSettings& dicom = ws.session->dicomSettings();
        dicom.setWorklistPeer({ "127.0.0.1", port, "WLSCP" });
        dicom.setStationAeTitle("US1");
        ws.open();
        QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
        ws.window->pages()->setCurrentIndex(MainWindow::DiagnosisTab);
    }

    QPushButton* button() const { return ws.find<QPushButton>(QStringLiteral("工作列表按钮")); }
    // Null unless the list window exists and is visible, so waiting for non-null waits for the
    // query's reply, and null again means the window has closed.
    QTreeWidget* list() const
    {
        QWidget* window = ws.window->findChild<QWidget*>(QStringLiteral("工作列表窗口"));
        return window && window->isVisible()
            ? window->findChild<QTreeWidget*>(QStringLiteral("工作列表列表框"))
            : nullptr;
    }
    // Anything that is not a QLineEdit is read as a QLabel; 岁标签 and 地址标签 are labels.
    QString text(const char* stem) const
    {
        QWidget* w = ws.find<QWidget>(QString::fromUtf8(stem));
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit->text();
        return qobject_cast<QLabel*>(w)->text();
    }
    // Opens the list and double-clicks the row of this name.
    void choose(const QString& name)
    {
        QTest::mouseClick(button(), Qt::LeftButton);
        QTRY_VERIFY(list() != nullptr);
        QTreeWidget* rows = list();
        // Exactly one row may carry the name in column 0.
        const auto found = rows->findItems(name, Qt::MatchExactly, 0);
        QCOMPARE(found.size(), 1);
        // Waits until the row has been laid out, so its rectangle can be clicked.
        QTRY_VERIFY(rows->visualItemRect(found.front()).isValid());
        const QRect r = rows->visualItemRect(found.front());
        // A double click: the press that selects, then the second click.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, r.center());
    }
    QString hint() const { return ws.window->hintLabel()->text(); }

    Workstation ws;
};

// A loopback TCP listener on a port the kernel picks: sin_port is left zero for bind, and
// getsockname reads the chosen port back. Nothing ever calls accept or sends, so a client can
// connect but never gets an answer. The socket closes with the object.
class SilentPeer {
public:
    SilentPeer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname needs the length set to the buffer size before the call.
        socklen_t length = sizeof address;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_socket, 4);
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~SilentPeer() { ::close(m_socket); }
    std::uint16_t port = 0;

private:
    int m_socket = -1;
};

} // namespace

// The worklist folder and the server process live across all test functions. initTestCase writes
// the four files before starting the server over that folder.
class WorklistTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    hc::testing::DicomPeerProcess worklist;

private slots:
    void initTestCase()
    {
        writeWorklist(folder.path());
        QVERIFY(hc::testing::startWorklistServer(worklist, fsPath(folder.path())));
    }

    void layouts_data()
    {
        QTest::addColumn<LayoutKind>("kind");
        QTest::newRow("small") << LayoutKind::Small;
        QTest::newRow("large") << LayoutKind::Large;
    }

    // Reusing layouts_data runs each test once for the small layout and once for the large one.
    void chosenRowFillsTheParticularsAndGoesWithTheSave_data() { layouts_data(); }
    void chosenRowFillsTheParticularsAndGoesWithTheSave()
    {
        QFETCH(LayoutKind, kind);
        WorklistRoom room(kind, worklist.port());
        QVERIFY(room.button()->isVisible());
        QTest::mouseClick(room.button(), Qt::LeftButton);
        QTRY_VERIFY(room.list() != nullptr);
        QTreeWidget* rows = room.list();
        QStringList shown;
        // Each row becomes columns 0–3 joined by single spaces and the list is sorted, so the
        // server's order does not matter. The double space in the P3 row is an empty sex column
        // for sex O. The ages follow from the clock at 2026-03-14: born 19800315 gives 45岁
        // (birthday not yet reached), 20250914 gives 6月, and 20260304 gives 10天.
        for (int i = 0; i < rows->topLevelItemCount(); ++i)
            shown << rows->topLevelItem(i)->text(0) + u' ' + rows->topLevelItem(i)->text(1) + u' '
                    + rows->topLevelItem(i)->text(2) + u' ' + rows->topLevelItem(i)->text(3);
        shown.sort();
        QCOMPARE(shown,
            QStringList({ QStringLiteral("张三  10天 P3"), QStringLiteral("李晓 女 6月 P2"),
                QStringLiteral("王小东 男 45岁 P1") }));
        // The list lies over the video side: the form stays in view.
        const QRect form = room.ws.window->diagnosisPage()->diagnosisGroup()->geometry().translated(
            room.ws.window->diagnosisPage()->mapToGlobal(QPoint(0, 0)));
        // The form's group box is mapped to global coordinates and must not overlap the list
        // window.
        QVERIFY(!rows->window()->geometry().intersects(form));
        // Closed here so that choose() opens it again through the button.
        rows->window()->close();

        room.choose(QStringLiteral("李晓"));
        QTRY_VERIFY(room.list() == nullptr);
        QCOMPARE(room.text("姓名编辑框"), QStringLiteral("李晓"));
        QCOMPARE(room.text("性别编辑框"), QStringLiteral("女"));
        QCOMPARE(room.text("年龄编辑框"), QStringLiteral("6"));
        QCOMPARE(room.text("岁标签"), QStringLiteral("月"));
        // A chosen step turns the address caption into 住院号 and fills the field with the patient
        // ID.
        QCOMPARE(room.text("地址标签"), QStringLiteral("住院号"));
        QCOMPARE(room.text("地址编辑框"), QStringLiteral("P2"));

        // The saved examination carries the step's patient ID, accession and study UID.
        QVERIFY(room.ws.window->examinationEntry()->save());
        hc::records::ExamStore& store = room.ws.session->store();
        QCOMPARE(store.identityAt(store.count() - 1), (hc::records::ExamIdentity { "P2", "A2", "1.2.3.2" }));
        // 新建 forgets the step: the next examination gets a study of its own.
        QTest::mouseClick(room.ws.find<QPushButton>(QStringLiteral("新建按钮")), Qt::LeftButton);
        typeText(room.ws.find<QLineEdit>(QStringLiteral("姓名编辑框")), QStringLiteral("赵六"));
        QVERIFY(room.ws.window->examinationEntry()->save());
        const hc::records::ExamIdentity next = store.identityAt(store.count() - 1);
        QCOMPARE(next.accession, std::string());
        // The new study's UID starts with 2.25., the root for identifiers derived from a UUID.
        QVERIFY(next.studyUid.starts_with("2.25."));
    }

    void typedValuesAreReplacedOnlyWithLeave_data() { layouts_data(); }
    void typedValuesAreReplacedOnlyWithLeave()
    {
        QFETCH(LayoutKind, kind);
        WorklistRoom room(kind, worklist.port());
        // A name already typed makes choosing a row ask first. The scripted No keeps 赵六 and leaves
        // the entry's identity empty.
        typeText(room.ws.find<QLineEdit>(QStringLiteral("姓名编辑框")), QStringLiteral("赵六"));
        room.ws.prompter.answers = { false };
        room.choose(QStringLiteral("王小东"));
        QCOMPARE(room.ws.prompter.questions.size(), std::size_t(1));
        QVERIFY(room.ws.prompter.questions.back().text.contains(QStringLiteral("王小东")));
        QCOMPARE(room.text("姓名编辑框"), QStringLiteral("赵六"));
        QCOMPARE(room.ws.session->entryIdentity(), hc::records::ExamIdentity {});

        room.ws.prompter.answers = { true };
        QTest::mouseClick(
            room.ws.window->findChild<QPushButton*>(QStringLiteral("工作列表刷新按钮")), Qt::LeftButton);
        // The worklist button being enabled again marks the refreshed query as finished.
        QTRY_VERIFY(room.button()->isEnabled());
        const auto found = room.list()->findItems(QStringLiteral("王小东"), Qt::MatchExactly, 0);
        QCOMPARE(found.size(), 1);
        room.list()->setCurrentItem(found.front());
        // Choosing through 选用 asks the same question, and this time the scripted Yes lets the step
        // replace the typed values.
        QTest::mouseClick(
            room.ws.window->findChild<QPushButton*>(QStringLiteral("工作列表选用按钮")), Qt::LeftButton);
        QCOMPARE(room.ws.prompter.questions.size(), std::size_t(2));
        QCOMPARE(room.text("姓名编辑框"), QStringLiteral("王小东"));
        QCOMPARE(room.text("年龄编辑框"), QStringLiteral("45"));
        QCOMPARE(room.text("岁标签"), QStringLiteral("岁"));
        QCOMPARE(room.ws.session->entryIdentity().studyUid, std::string("1.2.3.1"));
    }

    // A peer that takes the connection and never answers: the press returns at
    // once, the window goes on taking input, and the wait ends in the hint line.
    void theWindowAnswersWhileThePeerIsSilent()
    {
        SilentPeer silent;
        WorklistRoom room(LayoutKind::Small, silent.port);
        QElapsedTimer pressed;
        pressed.start();
        QTest::mouseClick(room.button(), Qt::LeftButton);
        // The query must not block the event loop; the click has to return within 500 ms.
        QVERIFY2(pressed.elapsed() < 500, "the press returns at once");
        // While the query is pending, the button stays disabled and the hint line shows progress.
        QVERIFY(!room.button()->isEnabled());
        QCOMPARE(room.hint(), QStringLiteral("正在查询工作列表……"));
        typeText(room.ws.find<QLineEdit>(QStringLiteral("姓名编辑框")), QStringLiteral("赵六"));
        QCOMPARE(room.text("姓名编辑框"), QStringLiteral("赵六"));
        // Waits up to 20 s for the query to give up, after which the button is usable again and
        // the hint reports the outcome.
        QTRY_VERIFY_WITH_TIMEOUT(room.button()->isEnabled(), 20000);
        QVERIFY2(room.hint().startsWith(QStringLiteral("工作列表：")), qPrintable(room.hint()));

        // Nothing set up: said at once, nothing asked.
        room.ws.session->dicomSettings().setWorklistPeer({});
        // With the peer cleared, the press only shows what to fill in on the settings page.
        QTest::mouseClick(room.button(), Qt::LeftButton);
        QCOMPARE(room.hint(), QStringLiteral("请先在设置页填写工作列表的主机、端口和AE名称。"));
    }
};

QTEST_MAIN(WorklistTest)
#include "worklist_test.moc"
