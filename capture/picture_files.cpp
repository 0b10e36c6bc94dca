/*
 * Stores captured pictures as BMP files in a pictures folder, writes a note file when the note
 * rule calls for one, and moves chosen files into patient folders. storeCapturedPicture ensures
 * the folder exists and picks a name from the capture time that no entry uses. It writes the
 * picture through a temporary file and a rename, then queues it on a FileFlusher. Patient names
 * are trimmed and checked by patientFolderName before moveIntoPatientFolder uses them. folderSize
 * and folderSizeWarningDue decide whether the folder's size calls for a warning.
 */
#include "capture/picture_files.h"

#include "capture/file_flusher.h"
#include "platform/gbk_text.h"
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace fs = std::filesystem;

namespace hc::capture {

namespace {

fs::path utf8Path(std::string_view text)
{
    // The bytes are taken as UTF-8 whatever the locale's narrow encoding is.
    return fs::path(std::u8string(text.begin(), text.end()));
}

bool pathTaken(const fs::path& path)
{
    std::error_code ec;
    // symlink_status is used, so a link whose target is gone still counts as taken.
    return fs::exists(fs::symlink_status(path, ec));
}

bool ensureFolder(const fs::path& folder, bool* created = nullptr)
{
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    const bool made = fs::create_directories(folder, ec);
    // created is written only when creation was tried; a folder that already existed leaves it as
    // the caller set it.
    if (created)
        *created = made;
    // Success is judged by the folder existing afterwards, so one made at the same moment
    // elsewhere also counts.
    return fs::is_directory(folder, ec);
}

// Renames without ever replacing a file at the target.
bool renameNoReplace(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the flag: test, then rename.
        if (pathTaken(to))
            return false;
        return ::rename(from.c_str(), to.c_str()) == 0;
    }
    // Across file systems the file is copied, and copy_options::none refuses an existing target;
    // then the source is removed.
    if (errno == EXDEV) {
        std::error_code ec;
        if (!fs::copy_file(from, to, fs::copy_options::none, ec))
            return false;
        if (!fs::remove(from, ec)) {
            fs::remove(to, ec); // keep the one copy where the user left it
            return false;
        }
        return true;
    }
    return false;
}

// A picture file is written whole under a temporary name and renamed, so that no
// half picture is ever seen. It is forced to the disk afterwards, by the flusher:
// here, on a busy disk, that would hold the press of 采集图像 for seconds.
bool writePictureFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    if (bytes.empty())
        return false;
    // The temporary file sits in the target folder, hidden by its leading dot, so the final rename
    // stays within one file system.
    std::string temporary = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // mkstemp creates the file readable only by its owner, so the mode is widened before any byte
    // is written.
    bool written = ::fchmod(fd, 0644) == 0;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write counts as a failure, which also keeps the loop from spinning.
        written = n > 0;
        done += written ? std::size_t(n) : 0;
    }
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

fs::path picturesFolder(const fs::path& desktop)
{
    return desktop / utf8Path(kPicturesFolderName);
}

std::string noteFileBytes()
{
    return platform::toGbk(kNoteText);
}

std::string pictureFileName(const platform::DateTime& t)
{
    char name[80];
    // The fields are not zero-padded.
    std::snprintf(name, sizeof name, "%d-%d-%d %d-%d-%d.bmp", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return name;
}

fs::path freePicturePath(const fs::path& folder, const platform::DateTime& time)
{
    const std::string name = pictureFileName(time);
    fs::path path = folder / name;
    // Drops the four characters of .bmp. Taken names are followed by " (2)", " (3)" and so on
    // until a free one is found.
    const std::string stem = name.substr(0, name.size() - 4);
    for (int n = 2; pathTaken(path); ++n)
        path = folder / (stem + " (" + std::to_string(n) + ").bmp");
    return path;
}

std::string listItemText(const fs::path& picture)
{
    const std::u8string u8 = picture.filename().u8string();
    const std::string name(u8.begin(), u8.end());
    const std::size_t space = name.find(' ');
    const std::size_t dot = name.rfind('.');
    // Returns the part from the first space, kept, up to the last dot: a name x y (2).bmp gives "
    // y (2)". A name without that shape is returned whole.
    if (space == std::string::npos || dot == std::string::npos || dot < space)
        return name;
    return name.substr(space, dot - space);
}

StoredPicture storeCapturedPicture(const fs::path& folder, const platform::RgbImage& picture,
    const platform::DateTime& time, NoteRule rule, bool firstCaptureDone, FileFlusher& flusher)
{
    StoredPicture result;
    bool created = false;
    if (!ensureFolder(folder, &created))
        return result;
    // Under FirstCapture the note is due until the caller reports a first capture; otherwise it is
    // due only when this call created the folder.
    const bool writeNote = rule == NoteRule::FirstCapture ? !firstCaptureDone : created;
    if (writeNote) {
        result.noteWritten = platform::writeFileAtomically(folder / utf8Path(kNoteFileName), noteFileBytes());
        // The flag is set whether or not the note could be written: it only says
        // the note is due no more.
        result.firstCaptureNowDone = rule == NoteRule::FirstCapture;
    }
    const fs::path path = freePicturePath(folder, time);
    // Only a saved picture is queued for flushing; the note goes through its own atomic write.
    if (writePictureFile(path, platform::encodeBmp(picture))) {
        result.saved = true;
        result.path = path;
        flusher.flush(path);
    }
    return result;
}

void deleteFiles(const std::vector<fs::path>& files)
{
    for (const fs::path& file : files) {
        std::error_code ec;
        fs::remove(file, ec);
    }
}

PatientFolderName patientFolderName(std::string_view typed)
{
    PatientFolderName result;
    if (platform::removeAllSpaces(typed).empty())
        return result;
    std::size_t first = 0;
    std::size_t last = typed.size();
    // Trims bytes up to and including space from both ends.
    while (first < last && static_cast<unsigned char>(typed[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(typed[last - 1]) <= ' ')
        --last;
    result.name.assign(typed.substr(first, last - first));
    const std::string& name = result.name;

    // Refused: an empty name, one over 255 bytes, one made only of dots, or one holding a slash, a
    // backslash or a control byte.
    bool refused = name.empty() || name.size() > 255 || name.find_first_not_of('.') == std::string::npos;
    for (char c : name)
        refused = refused || c == '/' || c == '\\' || static_cast<unsigned char>(c) < ' ' || c == 0x7f;
    result.check = refused ? PatientNameCheck::NotAFolderName : PatientNameCheck::Ok;
    return result;
}

int MoveResult::failures() const
{
    int count = 0;
    for (bool ok : moved)
        count += ok ? 0 : 1;
    return count;
}

MoveResult moveIntoPatientFolder(const fs::path& pictures, const std::string& patientName,
                                 const std::vector<fs::path>& files)
{
    MoveResult result;
    result.moved.assign(files.size(), false);
    const PatientFolderName checked = patientFolderName(patientName);
    // The name must come back unchanged from the check, so a name with surrounding whitespace is
    // refused rather than trimmed.
    if (checked.check != PatientNameCheck::Ok || checked.name != patientName)
        return result;
    const fs::path target = pictures / utf8Path(patientName);
    if (!ensureFolder(pictures) || !ensureFolder(target))
        return result;
    result.folderReady = true;
    // Each file is moved on its own; a failure leaves that file in place while the rest still go.
    for (std::size_t i = 0; i < files.size(); ++i)
        result.moved[i] = renameNoReplace(files[i], target / files[i].filename());
    return result;
}

std::uint64_t folderSize(const fs::path& folder)
{
    std::uint64_t total = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // An error while walking ends the sum with what was counted so far; a file whose size cannot
    // be read is skipped.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) {
            const auto size = it->file_size(sizeError);
            if (!sizeError)
                total += size;
        }
    }
    return total;
}

bool folderSizeWarningDue(int localHour, std::uint64_t bytes)
{
    // The warning can only be due from midnight through hour 9.
    if (localHour > 9)
        return false;
    // Tenths of a megabyte, halves upward: floor(bytes × 10 / 2^20 + 0.5) ≥ 1500.
    const double tenths = std::floor(static_cast<double>(bytes) * 10.0 / 1048576.0 + 0.5);
    // Exactly 150 × 2^20 bytes gives 1500 tenths, so the warning is due; a size of 149.9 × 2^20
    // bytes gives 1499 and is not.
    return tenths >= 1500.0;
}

} // namespace hc::capture
