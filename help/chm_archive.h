#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct chmFile;

namespace hc::help {

// A compiled help file (the ITSF container) opened for reading its pages and pictures.
// Object paths are absolute inside the file, e.g. "/参考值.htm" or "/images/login.png".
class ChmArchive {
public:
    // Null when the file is missing or is not a readable help file.
    static std::unique_ptr<ChmArchive> openFile(const QString& path);
    // Opens a help file held in memory (the program's carried copy), without writing it
    // anywhere the user can see; null when the bytes are not a readable help file.
    static std::unique_ptr<ChmArchive> openBytes(const QByteArray& bytes);

    ~ChmArchive();
    ChmArchive(const ChmArchive&) = delete;
    ChmArchive& operator=(const ChmArchive&) = delete;

    // The object's bytes; nothing when the file has no such object or it cannot be read.
    std::optional<QByteArray> read(const QString& objectPath) const;
    // The user-visible objects (pages, pictures, style sheets), without the container's
    // own entries and without folders.
    QStringList objects() const;

private:
    explicit ChmArchive(chmFile* file, int memoryFd);

    chmFile* m_file;
    int m_memoryFd; // keeps an in-memory copy alive; -1 for a file on disk
};

} // namespace hc::help
