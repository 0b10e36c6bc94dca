/*
 * Checks how captured pictures are named, stored and later sorted on disk. storeCapturedPicture
 * writes a BMP with a clock-based name into the folder from picturesFolder. Depending on a
 * NoteRule and a first-capture flag that the caller keeps, it may also write the fixed GBK note
 * beside the picture. It then hands the picture to a FileFlusher, which forces it to disk later,
 * so tests call waitUntilIdle before reading flushedCount. patientFolderName checks typed names,
 * moveIntoPatientFolder moves pictures without overwriting, and folderSize with
 * folderSizeWarningDue decide when a size warning is due.
 */
#include "capture/picture_files.h"

#include "capture/file_flusher.h"
#include "platform/gbk_text.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

namespace hc::capture {
namespace {

namespace fs = std::filesystem;
using hc::testing::TempFolder;
using hc::testing::fileBytes;
using hc::testing::putFile;

// One nonzero byte, so the read-back comparison does not rest on an image made only of zero bytes.
platform::RgbImage picture(int w = 8, int h = 6)
{
    platform::RgbImage image(w, h);
    image.pixels[0] = 200;
    return image;
}

// Building the path from std::u8string makes std::filesystem read the bytes as UTF-8 rather than
// the native narrow encoding, so the Chinese names compare the same on every platform.
fs::path u8(std::string_view text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

TEST(PictureFiles, NamesFollowTheClockWithoutLeadingZeros)
{
    // The fields are year, month, day, hour, minute and second, with no zero padding.
    EXPECT_EQ(pictureFileName({ 2024, 4, 9, 8, 5, 7 }), "2024-4-9 8-5-7.bmp");
    EXPECT_EQ(pictureFileName({ 2025, 12, 31, 23, 59, 0 }), "2025-12-31 23-59-0.bmp");
    // The list text is whatever follows the date, with its leading space, and a " (2)" suffix is
    // kept.
    EXPECT_EQ(listItemText("/home/a b/桌面/超声检查图片/2024-4-9 8-5-7.bmp"), " 8-5-7");
    EXPECT_EQ(listItemText("/x/2024-4-9 8-5-7 (2).bmp"), " 8-5-7 (2)");
}

TEST(PictureFiles, NoteIsExactly246GbkBytes)
{
    const std::string bytes = noteFileBytes();
    EXPECT_EQ(bytes.size(), 246u);
    EXPECT_EQ(platform::fromGbk(bytes), kNoteText);
    // The last 19 bytes are CRLF, ten spaces, CRLF and five spaces, so the trailing padding is
    // part of the 246.
    EXPECT_EQ(bytes.substr(bytes.size() - 19), std::string("\r\n          \r\n     "));
}

TEST(PictureFiles, FirstCaptureCreatesFolderNoteAndPicture)
{
    TempFolder desktop;
    FileFlusher flusher;
    const fs::path folder = picturesFolder(desktop.path());
    EXPECT_EQ(folder.filename(), u8("超声检查图片"));

    // With FirstCapture and the flag false, the note is written and firstCaptureNowDone tells the
    // caller to set its flag.
    const StoredPicture first = storeCapturedPicture(
        folder, picture(), { 2024, 4, 9, 8, 5, 7 }, NoteRule::FirstCapture, false, flusher);
    ASSERT_TRUE(first.saved);
    EXPECT_EQ(first.path, folder / "2024-4-9 8-5-7.bmp");
    EXPECT_TRUE(first.noteWritten);
    EXPECT_TRUE(first.firstCaptureNowDone);
    EXPECT_EQ(fileBytes(folder / u8("说明.txt")), noteFileBytes());
    EXPECT_EQ(platform::readBmpFile(first.path), picture());
    // The picture is forced to the disk soon after, not while the press waits.
    flusher.waitUntilIdle();
    // The count is one, although the note was written too.
    EXPECT_EQ(flusher.flushedCount(), 1);

    // The flag is set now; a deleted note is not written again.
    fs::remove(folder / u8("说明.txt"));
    // The flag is passed as true now, so the note is not written again.
    const StoredPicture second = storeCapturedPicture(
        folder, picture(), { 2024, 4, 9, 8, 5, 8 }, NoteRule::FirstCapture, true, flusher);
    EXPECT_TRUE(second.saved);
    EXPECT_FALSE(second.noteWritten);
    EXPECT_FALSE(second.firstCaptureNowDone);
    EXPECT_FALSE(fs::exists(folder / u8("说明.txt")));
}

TEST(PictureFiles, TwoCapturesWithinOneSecondKeepBothPictures)
{
    TempFolder desktop;
    FileFlusher flusher;
    const fs::path folder = picturesFolder(desktop.path());
    const platform::DateTime t { 2024, 4, 9, 8, 5, 7 };
    // All three captures share one second, so the names get " (2)" and " (3)". The differing
    // widths show that no earlier file was overwritten.
    const StoredPicture a
        = storeCapturedPicture(folder, picture(8, 6), t, NoteRule::FirstCapture, true, flusher);
    const StoredPicture b
        = storeCapturedPicture(folder, picture(4, 4), t, NoteRule::FirstCapture, true, flusher);
    const StoredPicture c
        = storeCapturedPicture(folder, picture(2, 2), t, NoteRule::FirstCapture, true, flusher);
    EXPECT_EQ(a.path.filename(), "2024-4-9 8-5-7.bmp");
    EXPECT_EQ(b.path.filename(), "2024-4-9 8-5-7 (2).bmp");
    EXPECT_EQ(c.path.filename(), "2024-4-9 8-5-7 (3).bmp");
    EXPECT_EQ(platform::readBmpFile(a.path)->width, 8);
    EXPECT_EQ(platform::readBmpFile(b.path)->width, 4);
}

TEST(PictureFiles, NewExaminationCaptureWritesTheNoteOnlyIntoANewFolder)
{
    TempFolder desktop;
    FileFlusher flusher;
    const fs::path folder = picturesFolder(desktop.path());
    // FolderCreated writes the note because the folder was just made, even with the flag true, and
    // it does not report firstCaptureNowDone.
    const StoredPicture first = storeCapturedPicture(
        folder, picture(), { 2024, 1, 1, 9, 0, 0 }, NoteRule::FolderCreated, true, flusher);
    EXPECT_TRUE(first.noteWritten);
    EXPECT_FALSE(first.firstCaptureNowDone);
    fs::remove(folder / u8("说明.txt"));
    // The folder exists now, so no note is written, even with the flag false.
    const StoredPicture second = storeCapturedPicture(
        folder, picture(), { 2024, 1, 1, 9, 0, 1 }, NoteRule::FolderCreated, false, flusher);
    EXPECT_FALSE(second.noteWritten);
    EXPECT_FALSE(second.firstCaptureNowDone);
}

TEST(PictureFiles, StoringIntoAnUnwritablePlaceSaysSo)
{
    TempFolder desktop;
    FileFlusher flusher;
    // A regular file at "blocked" means the target folder cannot be created.
    putFile(desktop / "blocked", "a file where the folder should be");
    const StoredPicture r = storeCapturedPicture(desktop / "blocked" / "sub", picture(),
        { 2024, 1, 1, 9, 0, 0 }, NoteRule::FirstCapture, false, flusher);
    EXPECT_FALSE(r.saved);
    EXPECT_FALSE(r.firstCaptureNowDone);
    flusher.waitUntilIdle();
    // A failed store queues nothing to flush.
    EXPECT_EQ(flusher.flushedCount(), 0);
}

TEST(FileFlusher, PassesOverAFileGoneBeforeItsTurn)
{
    TempFolder folder;
    putFile(folder / "kept.bmp", "BM");
    FileFlusher flusher;
    // deleted.bmp never existed. It is passed over without stalling the queue, and only kept.bmp
    // is counted.
    flusher.flush(folder / "deleted.bmp");
    flusher.flush(folder / "kept.bmp");
    flusher.waitUntilIdle();
    EXPECT_EQ(flusher.flushedCount(), 1);
}

struct NameCase {
    const char* typed;
    PatientNameCheck check;
    const char* name;
};

TEST(PatientFolders, TypedNamesBecomeOneFolderInsideThePicturesFolder)
{
    // Names are trimmed at both ends. They are refused when they are "." or "..", or when they
    // contain a slash, a backslash or a tab. Dots inside a name are allowed.
    const NameCase cases[] = {
        { "  张 三  ", PatientNameCheck::Ok, "张 三" },
        { "李四", PatientNameCheck::Ok, "李四" },
        { "", PatientNameCheck::Empty, "" },
        { "   ", PatientNameCheck::Empty, "" },
        { "\xe3\x80\x80", PatientNameCheck::Empty, "" }, // an ideographic space
        { "..", PatientNameCheck::NotAFolderName, ".." },
        { " . ", PatientNameCheck::NotAFolderName, "." },
        { "../张三", PatientNameCheck::NotAFolderName, "../张三" },
        { "a/b", PatientNameCheck::NotAFolderName, "a/b" },
        { "a\\b", PatientNameCheck::NotAFolderName, "a\\b" },
        { "a\tb", PatientNameCheck::NotAFolderName, "a\tb" },
        { "王..五", PatientNameCheck::Ok, "王..五" },
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const PatientFolderName r = patientFolderName(c.typed);
        EXPECT_EQ(r.check, c.check);
        // The name of an Empty result is not checked.
        if (c.check != PatientNameCheck::Empty) {
            EXPECT_EQ(r.name, c.name);
        }
    }
    // A 300-byte name is refused.
    EXPECT_EQ(patientFolderName(std::string(300, 'a')).check, PatientNameCheck::NotAFolderName);
}

TEST(PatientFolders, MovesKeepNamesAndNeverOverwrite)
{
    TempFolder desktop;
    const fs::path folder = picturesFolder(desktop.path());
    const fs::path a = folder / "2024-4-9 8-5-7.bmp";
    const fs::path b = folder / "2024-4-9 8-5-8.bmp";
    const fs::path missing = folder / "2024-4-9 8-5-9.bmp";
    putFile(a, "A");
    putFile(b, "B");
    const fs::path patient = folder / u8("张 三");
    putFile(patient / "2024-4-9 8-5-8.bmp", "older B");

    // moved has one entry per input, in order: b clashes with an existing file and missing does
    // not exist. failures counts the false entries.
    const MoveResult r = moveIntoPatientFolder(folder, "张 三", { a, b, missing });
    EXPECT_TRUE(r.folderReady);
    EXPECT_EQ(r.moved, (std::vector<bool> { true, false, false }));
    EXPECT_EQ(r.failures(), 2);
    EXPECT_EQ(fileBytes(patient / "2024-4-9 8-5-7.bmp"), "A");
    EXPECT_FALSE(fs::exists(a));
    // The clash leaves both files as they were.
    EXPECT_EQ(fileBytes(b), "B");
    EXPECT_EQ(fileBytes(patient / "2024-4-9 8-5-8.bmp"), "older B");
}

TEST(PatientFolders, RefusedNamesMoveNothing)
{
    TempFolder desktop;
    const fs::path folder = picturesFolder(desktop.path());
    const fs::path a = folder / "2024-4-9 8-5-7.bmp";
    putFile(a, "A");
    // moveIntoPatientFolder takes the name as given: " 张三 " with its spaces is refused, not
    // trimmed.
    for (const char* name : { "..", "../x", "", " 张三 " }) {
        const MoveResult r = moveIntoPatientFolder(folder, name, { a });
        EXPECT_FALSE(r.folderReady) << name;
        EXPECT_EQ(r.failures(), 1);
    }
    EXPECT_EQ(fileBytes(a), "A");
    // "../x" created nothing beside the pictures folder.
    EXPECT_FALSE(fs::exists(desktop / "x"));
    // A file where the patient folder should be: nothing moves.
    putFile(folder / u8("王五"), "a file");
    EXPECT_FALSE(moveIntoPatientFolder(folder, "王五", { a }).folderReady);
    EXPECT_EQ(fileBytes(a), "A");
}

TEST(FolderSize, WarningAtNineOrEarlierFrom150MegabytesRounded)
{
    const std::uint64_t mb = 1048576;
    // The warning is due when the first argument is 9 or less and the size in megabytes, rounded
    // to one decimal, reaches 150.0. At 10 it is not due, even with 500 MB.
    EXPECT_TRUE(folderSizeWarningDue(9, 150 * mb));
    EXPECT_TRUE(folderSizeWarningDue(0, 150 * mb));
    EXPECT_FALSE(folderSizeWarningDue(10, 500 * mb));
    EXPECT_FALSE(folderSizeWarningDue(9, 149 * mb));
    EXPECT_TRUE(folderSizeWarningDue(9, 149 * mb + mb * 95 / 100 + 1)); // 149.95 -> 150.0
    EXPECT_FALSE(folderSizeWarningDue(9, 149 * mb + mb * 94 / 100)); // 149.94 -> 149.9

    TempFolder desktop;
    // A folder that does not exist counts as 0 bytes.
    EXPECT_EQ(folderSize(desktop / "none"), 0u);
    putFile(desktop / "p" / "a.bmp", std::string(1000, 'x'));
    putFile(desktop / "p" / "患者" / "b.bmp", std::string(24, 'x'));
    // 1000 + 24 = 1024, so files in subfolders are counted.
    EXPECT_EQ(folderSize(desktop / "p"), 1024u);
}

} // namespace
} // namespace hc::capture
