#pragma once

#include "help/chm_archive.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace hc::help {

// "泓澈超声工作站使用帮助.chm": its name in the run directory.
QString helpFileName();
// The carried help file (a resource inside the program) and its expected digest.
QByteArray carriedHelpFile();
QByteArray carriedHelpFileDigest();
// MD5 of the bytes as 32 lower-case hexadecimal characters.
QByteArray md5Hex(const QByteArray& bytes);

// The help file in the run directory, kept equal to the carried copy. The 知识 and
// 帮助 tabs check it each time they are shown; their radio buttons only read it.
class HelpFile {
public:
    enum class CheckResult {
        Intact, // the file on disk has the expected digest
        Restored, // it was missing or different and the carried copy was written
        Unwritable, // it was missing or different and could not be written
    };

    HelpFile(QString path, QByteArray carried, QByteArray expectedDigest);
    // The file beside the program, with the program's own carried copy.
    static HelpFile inRunDirectory(const QString& runDirectory);

    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    // Reads the file whole; when it is missing or its digest differs, writes the carried
    // copy over it (creating it).
    CheckResult check();

    // The help file to read pages from: the file on disk while it is the one the program
    // carries, otherwise the carried copy in memory. Pages still show from a run directory
    // that cannot be written, and a damaged file never reaches the reader. Null only
    // when even the carried copy cannot be opened.
    std::unique_ptr<ChmArchive> open() const;

private:
    bool diskCopyIntact() const;

    QString m_path;
    QByteArray m_carried;
    QByteArray m_expectedDigest;
};

} // namespace hc::help
