#pragma once

// A private cupsd with a cups-pdf printer of its own as the default printer, for the
// printing test and the print-job benchmark. start() before Qt first asks CUPS for
// its printers; whyNot says why it does not run (no CUPS, no cups-pdf, not root).
// The queue is named after the process and writes into a folder of its own (cups-pdf
// reads a configuration per queue), so other print jobs on the machine never mix in.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace hc::test {

inline constexpr const char* kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
inline constexpr const char* kBackend = "/usr/lib/cups/backend/cups-pdf";

// A cupsd of our own in a temporary folder, listening on a socket there.
struct PrivateCups {
    QTemporaryDir dir;
    QProcess daemon;
    QString socket;
    QString queue = QStringLiteral("hcpdf%1").arg(::getpid());
    QString outputFolder; // where cups-pdf writes this queue's PDFs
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
        outputFolder = d + QStringLiteral("/out");
        QDir().mkpath(outputFolder);
        if (!write(queueConfiguration(),
                QStringLiteral("Out %1\nGrp lpadmin\nDecodeHexStrings 1\n").arg(outputFolder))) {
            whyNot = QStringLiteral("cannot write ") + queueConfiguration();
            return;
        }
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
        if (!run(QStringLiteral("lpadmin"),
                { QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("cups-pdf:/") + queue, QStringLiteral("-P"), QString::fromLatin1(kPpd) })
            || !run(QStringLiteral("lpadmin"), { QStringLiteral("-d"), queue }))
            return;
    }

    // The queue's own cups-pdf configuration, named after the device URI's path;
    // cups-pdf looks for it only in /etc/cups.
    QString queueConfiguration() const { return QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(queue); }

    // True once no job of the queue is waiting or printing.
    bool idle()
    {
        QProcess p;
        p.start(QStringLiteral("lpstat"), { QStringLiteral("-o"), queue });
        return p.waitForFinished(20000) && p.exitCode() == 0 && p.readAllStandardOutput().trimmed().isEmpty();
    }

    // The PDF of the one job sent since the output folder was last emptied: waits
    // for the queue to finish that job, then takes the file (empty when none came).
    QString takeJobPdf(int timeoutMs = 120000)
    {
        QElapsedTimer waited;
        waited.start();
        QStringList pdfs;
        do {
            QThread::msleep(100);
            pdfs = QDir(outputFolder).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
        } while ((pdfs.isEmpty() || !idle()) && waited.elapsed() < timeoutMs);
        return pdfs.size() == 1 ? QDir(outputFolder).filePath(pdfs.front()) : QString();
    }

    ~PrivateCups()
    {
        if (!outputFolder.isEmpty())
            QFile::remove(queueConfiguration());
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            if (!daemon.waitForFinished(5000))
                daemon.kill();
            daemon.waitForFinished(2000);
        }
    }
};

} // namespace hc::test
