/*
 * Reads a compiled help file through chmlib, either from a path on disk or from bytes copied into
 * an anonymous memory file that chmlib then opens by its /proc/self/fd name. Each archive owns its
 * chmlib handle and, for bytes, the memory file descriptor, and the destructor closes both. The
 * handle is never null, because both factories return null before constructing an archive. Objects
 * are read whole by absolute path, and listing walks the container with a callback that keeps only
 * user-visible files.
 */
#include "help/chm_archive.h"

#include <chm_lib.h>

#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace hc::help {

namespace {

int collectObject(chmFile*, chmUnitInfo* info, void* context)
{
    const QString path = QString::fromUtf8(info->path);
    // The container's own entries start with "#", "$" or "::" after the slash.
    if (!path.startsWith(QLatin1Char('/')) || path.startsWith(QStringLiteral("/#"))
        || path.startsWith(QStringLiteral("/$")) || path.endsWith(QLatin1Char('/')))
        return CHM_ENUMERATOR_CONTINUE;
    static_cast<QStringList*>(context)->append(path);
    return CHM_ENUMERATOR_CONTINUE;
}

// Loops because write may take fewer bytes than asked; an error or a zero-byte write counts as
// failure.
bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

ChmArchive::ChmArchive(chmFile* file, int memoryFd)
    : m_file(file)
    , m_memoryFd(memoryFd)
{
}

ChmArchive::~ChmArchive()
{
    chm_close(m_file);
    if (m_memoryFd >= 0)
        ::close(m_memoryFd);
}

std::unique_ptr<ChmArchive> ChmArchive::openFile(const QString& path)
{
    chmFile* file = chm_open(QFile::encodeName(path).constData());
    if (!file)
        return nullptr;
    return std::unique_ptr<ChmArchive>(new ChmArchive(file, -1));
}

std::unique_ptr<ChmArchive> ChmArchive::openBytes(const QByteArray& bytes)
{
    // chmlib reads only from a named file: an anonymous memory file gives it one that
    // lives in memory and vanishes with the last descriptor.
    const int fd = ::memfd_create("help", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (!writeAll(fd, bytes)) {
        ::close(fd);
        return nullptr;
    }
    // The name stays valid only while fd is open, so on success the descriptor is handed to the
    // archive instead of being closed.
    const QByteArray name = "/proc/self/fd/" + QByteArray::number(fd);
    chmFile* file = chm_open(name.constData());
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<ChmArchive>(new ChmArchive(file, fd));
}

std::optional<QByteArray> ChmArchive::read(const QString& objectPath) const
{
    chmUnitInfo info {};
    const QByteArray path = objectPath.toUtf8();
    if (chm_resolve_object(m_file, path.constData(), &info) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // Pages and pictures of a help file are small; anything claiming more is damage.
    constexpr LONGUINT64 kLargestObject = 64 * 1024 * 1024;
    if (info.length > kLargestObject)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(info.length), Qt::Uninitialized);
    // An empty object comes back as empty bytes without asking chmlib to retrieve anything.
    if (info.length == 0)
        return bytes;
    const LONGINT64 got = chm_retrieve_object(m_file, &info,
        reinterpret_cast<unsigned char*>(bytes.data()), 0, static_cast<LONGINT64>(info.length));
    // A short read counts as failure, so a caller never receives part of an object.
    if (got != static_cast<LONGINT64>(info.length))
        return std::nullopt;
    return bytes;
}

QStringList ChmArchive::objects() const
{
    QStringList list;
    chm_enumerate(m_file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collectObject, &list);
    return list;
}

} // namespace hc::help
