/*
 * Keeps the help file beside the program equal to a copy carried as a Qt resource, judged first by
 * size and then by MD5 digest, and hands out an archive to read it. check rewrites the disk file
 * when it differs. open reads the disk file only while it is intact and otherwise falls back to
 * the carried bytes in memory.
 */
#include "help/help_file.h"

#include "help/help_digest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace hc::help {

QString helpFileName()
{
    return QStringLiteral("泓澈超声工作站使用帮助.chm");
}

QByteArray carriedHelpFile()
{
    // Empty when the resource is absent, which check then reports as Unwritable and open passes on
    // to openBytes.
    QFile resource(QStringLiteral(":/help/") + helpFileName());
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    return resource.readAll();
}

QByteArray carriedHelpFileDigest()
{
    return QByteArray(kCarriedHelpFileDigest);
}

QByteArray md5Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

HelpFile::HelpFile(QString path, QByteArray carried, QByteArray expectedDigest)
    : m_path(std::move(path))
    , m_carried(std::move(carried))
    , m_expectedDigest(std::move(expectedDigest))
{
}

HelpFile HelpFile::inRunDirectory(const QString& runDirectory)
{
    return HelpFile(QDir(runDirectory).filePath(helpFileName()), carriedHelpFile(), carriedHelpFileDigest());
}

bool HelpFile::diskCopyIntact() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file of another size is not the carried one; it is not read whole.
    if (file.size() != m_carried.size())
        return false;
    return md5Hex(file.readAll()) == m_expectedDigest;
}

HelpFile::CheckResult HelpFile::check()
{
    if (diskCopyIntact())
        return CheckResult::Intact;
    if (m_carried.isEmpty())
        return CheckResult::Unwritable;
    QSaveFile out(m_path);
    // A writable file in a folder that refuses new files is overwritten in place.
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly) || out.write(m_carried) != m_carried.size() || !out.commit())
        return CheckResult::Unwritable;
    return CheckResult::Restored;
}

std::unique_ptr<ChmArchive> HelpFile::open() const
{
    // A disk file that matches but that chmlib cannot open still falls through to the carried
    // copy.
    if (diskCopyIntact()) {
        if (auto archive = ChmArchive::openFile(m_path))
            return archive;
    }
    return ChmArchive::openBytes(m_carried);
}

} // namespace hc::help
