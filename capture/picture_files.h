#pragma once

#include "platform/date_time.h"
#include "platform/imaging.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The picture files: the pictures folder on the desktop, the file of each
// captured picture, the explanatory note, patient folders and the folder-size
// warning. Plain file operations, no widgets and no settings: the caller passes
// the first-capture flag in and stores what comes back.
namespace hc::capture {

class FileFlusher;

inline constexpr std::string_view kPicturesFolderName = "超声检查图片";
inline constexpr std::string_view kNoteFileName = "说明.txt";
// The explanatory note, UTF-8; on disk it is GBK, 246 bytes, no terminating NUL.
inline constexpr std::string_view kNoteText =
    "说明：\r\n\r\n     软件每次截图都会保存到当前文件夹中，并显示到图片列表框中。\r\n"
    "     文件夹中图片可以直接拖放到诊断图片框中发报告。\r\n\r\n"
    "     发完报告后用过的图片都可以删除。删除此文件夹中任意文件或文件夹都不影响数据库已经记录的数据。\r\n"
    "          \r\n     ";
inline constexpr std::string_view kFolderSizeWarning =
    "电脑桌面“超声检查图片”文件夹中图片过多，建议闲暇时手动清理。\r\n删除此文件夹中的图片不影响数据库已记录的报告单图片。";

std::filesystem::path picturesFolder(const std::filesystem::path& desktop);
std::string noteFileBytes();

// "2024-4-9 8-5-7.bmp" for the local time the picture is stored at: decimal numbers
// without leading zeros.
std::string pictureFileName(const platform::DateTime& time);
// The file name for a new picture: the time name, or, when a file of that name
// is there already (two pictures within one second), "... (2).bmp", "... (3).bmp"
// and so on, so that no picture overwrites another.
std::filesystem::path freePicturePath(const std::filesystem::path& folder, const platform::DateTime& time);
// The text of a list item: the time part of the file name, from the space after
// the date up to the extension, the space included (" 8-5-7", " 8-5-7 (2)").
std::string listItemText(const std::filesystem::path& picture);

// Which rule decides whether "说明.txt" is written with a picture.
enum class NoteRule {
    FirstCapture, // written once, the first time any picture is stored (the flag dpz/dpz)
    FolderCreated, // written when storing the picture had to create the folder
};

struct StoredPicture {
    bool saved = false; // the picture file was written
    std::filesystem::path path; // where it went (set only when saved)
    bool noteWritten = false;
    bool firstCaptureNowDone = false; // the caller stores the first-capture flag
};

// Creates the folder when missing, writes the note by the rule and the picture
// as a 24-bit BMP under a free name, and hands the picture to the flusher, which
// forces it to the disk soon after this returns.
StoredPicture storeCapturedPicture(const std::filesystem::path& picturesFolder,
    const platform::RgbImage& picture, const platform::DateTime& time, NoteRule rule, bool firstCaptureDone,
    FileFlusher& flusher);

// Deletes the files; a file that cannot be deleted is left as it is.
void deleteFiles(const std::vector<std::filesystem::path>& files);

// ---- patient folders

enum class PatientNameCheck {
    Ok,
    Empty, // nothing but spaces
    NotAFolderName, // separators, "." or "..", control characters, too long
};

inline constexpr std::string_view kPatientNameEmptyMessage =
    "患者姓名不能为空，请填写图片所属患者的姓名。";
inline constexpr std::string_view kPatientNameRefusedMessage =
    "患者姓名不能用作文件夹名称：不能含有“/”“\\”或控制字符，不能是“.”或“..”，也不能过长。请重新填写。";

struct PatientFolderName {
    PatientNameCheck check = PatientNameCheck::Empty;
    std::string name; // the typed name without its leading and trailing spaces
};

// The folder name a typed patient name gives. Only a name that stays one folder
// directly inside the pictures folder is accepted.
PatientFolderName patientFolderName(std::string_view typed);

struct MoveResult {
    bool folderReady = false; // the patient folder exists (or was made)
    std::vector<bool> moved; // per file, in the order given
    int failures() const;
};

// Moves the files into picturesFolder/patientName, keeping their names. A file
// whose name is taken in the patient folder, or that cannot be moved, stays
// where it is; nothing is overwritten.
MoveResult moveIntoPatientFolder(const std::filesystem::path& picturesFolder, const std::string& patientName,
                                 const std::vector<std::filesystem::path>& files);

// ---- folder size

// Total bytes of the files in the folder and its subfolders; 0 when missing.
std::uint64_t folderSize(const std::filesystem::path& folder);
// The size warning is due at 9 o'clock or earlier when the size in megabytes,
// rounded to one decimal place (halves upward), is 150 or more.
bool folderSizeWarningDue(int localHour, std::uint64_t bytes);

} // namespace hc::capture
