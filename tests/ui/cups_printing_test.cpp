// Printing through a real CUPS queue: a private cupsd with a cups-pdf printer as the
// default printer, the report sheet printed on both papers through the program's own
// printing code, and the PDF that comes out checked for its page size and for the
// particulars at their places. Skipped, with the reason, where cupsd cannot be started
// (no CUPS, no cups-pdf, no poppler tools, or no root for the cups-pdf backend).

#include "report/page_layout.h"
#include "report/report_sheet.h"
#include "ui/report_printer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr const char* kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
constexpr const char* kBackend = "/usr/lib/cups/backend/cups-pdf";

// A cupsd of our own in a temporary folder, listening on a socket there.
struct PrivateCups {
    QTemporaryDir dir;
    QProcess daemon;
    QString socket;
    QString whyNot; // empty when it runs with the default printer set up

    bool run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(20000) || p.exitCode() != 0) {
            whyNot = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
            return false;
        }
        return true;
    }

    void start()
    {
        for (const char* tool : { "cupsd", "lpadmin", "pdfinfo", "pdftotext" }) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()
                && !QFileInfo::exists(QStringLiteral("/usr/sbin/") + QString::fromLatin1(tool))) {
                whyNot = QStringLiteral("%1 is not installed (cups, poppler-utils)").arg(QString::fromLatin1(tool));
                return;
            }
        }
        if (!QFileInfo::exists(QString::fromLatin1(kPpd)) || !QFileInfo::exists(QString::fromLatin1(kBackend))) {
            whyNot = QStringLiteral("cups-pdf (printer-driver-cups-pdf) is not installed");
            return;
        }
        if (geteuid() != 0) {
            whyNot = QStringLiteral("the cups-pdf backend runs only under a cupsd started as root");
            return;
        }
        const QString d = dir.path();
        for (const char* sub : { "conf/ppd", "spool", "cache", "state", "log", "tmp" })
            QDir().mkpath(d + QLatin1Char('/') + QString::fromLatin1(sub));
        // The filters run as the user lp: they must reach the spool and temporary folders.
        QFile(d).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
            | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        QFile(d + QStringLiteral("/spool")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
            | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        ::chmod(QFile::encodeName(d + QStringLiteral("/tmp")).constData(), 01777);
        socket = d + QStringLiteral("/cups.sock");
        auto write = [](const QString& path, const QString& text) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
        };
        write(d + QStringLiteral("/conf/cupsd.conf"),
            QStringLiteral("Listen %1\nLogLevel info\nWebInterface No\nBrowsing No\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                .arg(socket));
        write(d + QStringLiteral("/conf/cups-files.conf"),
            QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                           "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                           "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                           "Group lp\nSystemGroup root lpadmin\n")
                .arg(d));
        daemon.start(QStringLiteral("/usr/sbin/cupsd"),
            { QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/conf/cupsd.conf"), QStringLiteral("-s"),
                d + QStringLiteral("/conf/cups-files.conf") });
        if (!daemon.waitForStarted(5000)) {
            whyNot = QStringLiteral("cupsd cannot be started");
            return;
        }
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(socket) && waited.elapsed() < 10000 && daemon.state() == QProcess::Running)
            QThread::msleep(50);
        if (!QFileInfo::exists(socket)) {
            whyNot = QStringLiteral("cupsd did not start: ") + QString::fromLocal8Bit(daemon.readAllStandardError());
            return;
        }
        qputenv("CUPS_SERVER", QFile::encodeName(socket));
        if (!run(QStringLiteral("lpadmin"), { QStringLiteral("-p"), QStringLiteral("hcpdf"), QStringLiteral("-E"),
                QStringLiteral("-v"), QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), QString::fromLatin1(kPpd) })
            || !run(QStringLiteral("lpadmin"), { QStringLiteral("-d"), QStringLiteral("hcpdf") }))
            return;
    }

    ~PrivateCups()
    {
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            if (!daemon.waitForFinished(5000))
                daemon.kill();
            daemon.waitForFinished(2000);
        }
    }
};

PrivateCups* cups = nullptr;

// Where cups-pdf puts the jobs of this user.
QString cupsPdfFolder()
{
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    QString out = QStringLiteral("${HOME}/PDF");
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : conf.readAll().split('\n'))
            if (line.startsWith("Out "))
                out = QString::fromUtf8(line.mid(4)).trimmed();
    }
    out.replace(QStringLiteral("${HOME}"), QDir::homePath());
    return out;
}

struct Word {
    double xMin, yMin, yMax;
};

} // namespace

class CupsPrintingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!cups->whyNot.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no private CUPS queue: ") + cups->whyNot));
    }

    void printsBothPapersOnTheDefaultPrinter_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<double>("leftMm");
        QTest::addColumn<double>("topMm");
        QTest::newRow("16开") << int(hc::report::PageForm::Paper16k) << QStringLiteral("558 x 768 pts") << 17.0 << 10.0;
        QTest::newRow("A4") << int(hc::report::PageForm::PaperA4) << QStringLiteral("595 x 842 pts") << 18.0 << 21.0;
    }

    void printsBothPapersOnTheDefaultPrinter()
    {
        QFETCH(int, form);
        QFETCH(QString, pageSize);
        QFETCH(double, leftMm);
        QFETCH(double, topMm);
        const auto pageForm = static_cast<hc::report::PageForm>(form);

        hc::report::ReportSheet sheet;
        auto& s = sheet.sources;
        s.origin = hc::report::PageOrigin::Record;
        s.title = "XX医院超声影像报告单";
        s.addressCaption = "住院号";
        s.name = "张三";
        s.sex = "男";
        s.age = "45";
        s.ageUnit = "岁";
        s.address = "12床";
        s.department = "内科";
        s.findings = "肝脏大小形态正常，包膜光滑。";
        s.impression = "肝脏未见明显异常。";
        s.date = hc::report::reportDate(2024, 4, 9);
        s.examiningDoctor = "李医生";
        QImage picture(320, 125, QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        sheet.images.picture = picture;

        const QString folder = cupsPdfFolder();
        const QSet<QString> before = [&] {
            const QStringList names = QDir(folder).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
            return QSet<QString>(names.begin(), names.end());
        }();
        QCOMPARE(hc::ui::printOnDefaultPrinter(sheet, pageForm), QString());

        QString pdf;
        QElapsedTimer waited;
        waited.start();
        while (pdf.isEmpty() && waited.elapsed() < 60000) {
            QThread::msleep(200);
            for (const QString& name : QDir(folder).entryList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Time))
                if (!before.contains(name)) {
                    pdf = QDir(folder).filePath(name);
                    break;
                }
        }
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("no PDF appeared in ") + folder));
        QThread::msleep(500); // cups-pdf writes it in place

        QProcess info;
        info.start(QStringLiteral("pdfinfo"), { pdf });
        info.waitForFinished(30000);
        const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(infoText.contains(pageSize), qPrintable(infoText));

        // The PDF goes through PostScript on its way: the words keep their places but not
        // their letters, so the particulars are found by position.
        QProcess text;
        text.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
        text.waitForFinished(30000);
        static const QRegularExpression re(QStringLiteral(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)")re"));
        std::vector<Word> words;
        for (auto it = re.globalMatch(QString::fromUtf8(text.readAllStandardOutput())); it.hasNext();) {
            const auto m = it.next();
            words.push_back({ m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble() });
        }
        QFile::remove(pdf);
        auto wordAt = [&](int x, int y, int size) {
            const double xPt = (leftMm * 100 + x) / 2540.0 * 72;
            const double topPt = (topMm * 100 + y) / 2540.0 * 72;
            return std::any_of(words.begin(), words.end(), [&](const Word& w) {
                // The glyph boxes of the converted fonts are generous: compare their middles.
                return std::abs(w.xMin - xPt) < 1.5 && std::abs((w.yMin + w.yMax) / 2 - (topPt + size / 2.0)) < 6;
            });
        };
        QVERIFY2(wordAt(0, 1880, 16), "姓名");
        QVERIFY2(wordAt(1250, 1880, 13), "the name");
        QVERIFY2(wordAt(13564, 1880, 16), "科室 after 住院号");
        QVERIFY2(wordAt(10814, 1880, 13), "the 住院号 value");
        QVERIFY2(wordAt(0, 9150, 16), "超声所见：");
        QVERIFY2(wordAt(13300, pageForm == hc::report::PageForm::PaperA4 ? 23860 : 23160, 13), "检查医师");
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PrivateCups privateCups;
    privateCups.start(); // before Qt asks CUPS for its printers
    cups = &privateCups;
    QApplication app(argc, argv);
    CupsPrintingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "cups_printing_test.moc"
