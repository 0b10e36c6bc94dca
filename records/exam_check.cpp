/*
 * Checks a whole examination store for damage and for broken tree rules, giving one Problem per
 * fault. checkStore reports the integrity check's findings and stops if there are any, stops again
 * if fewer tree rows are read than the store counts, and otherwise passes the rows to
 * checkTreeRows with callbacks that read 性别 and the stored picture at a position. checkTreeRows
 * needs only the rows and those callbacks.
 */
#include "records/exam_check.h"

#include "records/exam_store.h"
#include "records/record_tree.h"

namespace hc::records {

namespace {

// Values above 6 count as folders too; the image check in checkTreeRows reports them.
bool isFolder(const TreeRow& row)
{
    return row.imageIndex >= kImageFolderClosed;
}

// JPEG data begins with FF D8 FF; fewer than three bytes never match.
bool looksLikeJpeg(const std::vector<std::uint8_t>& bytes)
{
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

} // namespace

std::vector<Problem> checkStore(const ExamStore& store)
{
    std::vector<Problem> problems;
    // Damage first: on damaged pages the tree below may read as anything.
    for (std::string& line : store.integrityProblems())
        problems.push_back({ -1, "damaged file, " + std::move(line) });
    if (!problems.empty())
        return problems;
    const std::vector<TreeRow> rows = store.treeRows();
    // With rows missing, every later check would run on part of the table, so only this problem is
    // reported.
    if (static_cast<int>(rows.size()) != store.count()) {
        problems.push_back({ -1, "the table cannot be read to its end" });
        return problems;
    }
    return checkTreeRows(
        rows,
        [&store](int position) -> std::optional<std::int32_t> {
            // A 性别 not held as a 32-bit integer gives nullopt, which skips the sex check for that
            // record.
            const Value sex = store.readField(position, Field::Sex);
            const auto* code = std::get_if<std::int32_t>(&sex);
            return code ? std::optional<std::int32_t>(*code) : std::nullopt;
        },
        [&store](int position) {
            const auto picture = store.pictureAt(position);
            // An empty picture means none is stored, which is not a problem.
            return !picture.empty() && !looksLikeJpeg(picture);
        });
}

std::vector<Problem> checkTreeRows(const std::vector<TreeRow>& rows,
    const std::function<std::optional<std::int32_t>(int position)>& sexAt,
    const std::function<bool(int position)>& pictureIsNotJpeg)
{
    std::vector<Problem> problems;
    const std::vector<TreeLink> links = linkTree(rows);
    // Positions are 0-based but the texts number records from 1: position 4 reads "record 5 (…)".
    auto report = [&](std::size_t i, std::string text) {
        problems.push_back({ static_cast<int>(i),
            "record " + std::to_string(i + 1) + " (" + rows[i].itemName + "): " + std::move(text) });
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TreeRow& row = rows[i];
        if (row.itemIndex != static_cast<int>(i))
            report(
                i, "项目索引 is " + std::to_string(row.itemIndex) + ", its position is " + std::to_string(i));
        if (row.imageIndex < 0 || row.imageIndex > kImageFolderOpen || row.imageIndex % 2 != 0)
            report(i, "图片索引 " + std::to_string(row.imageIndex) + " is not one of 0, 2, 4, 6");
        if (row.selectedImageIndex != row.imageIndex + 1)
            report(i, "选中图片索引 " + std::to_string(row.selectedImageIndex) + " is not 图片索引 + 1");

        const TreeLink& link = links[i];
        // An orphan has no usable parent, so its placement is not checked.
        if (link.orphan) {
            report(i,
                "父项索引 " + std::to_string(row.parentIndex)
                    + " is not on the path from the root (records out of pre-order)");
            continue;
        }
        const std::string parentText = "父项索引 " + std::to_string(row.parentIndex);
        if (link.parent < 0) {
            if (!isFolder(row))
                report(i, parentText + ": an examination record at the root");
            continue;
        }
        const TreeRow& parent = rows[static_cast<std::size_t>(link.parent)];
        // A year is told by its own 父项索引 being -1, so a folder parent with any other value counts
        // as a month; the chain below reports at most one placement problem per record.
        const bool parentIsYear = parent.parentIndex == -1;
        if (!isFolder(parent))
            report(i, parentText + ": its parent is an examination record");
        else if (isFolder(row) && !parentIsYear)
            report(i, parentText + ": a year or month record below a month");
        else if (!isFolder(row) && parentIsYear)
            report(i, parentText + ": an examination record directly under a year");
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (isFolder(rows[i]))
            continue;
        // Odd images 1 and 3 pass isFolder as examinations but match neither patient image, so the
        // sex check skips them.
        const int position = static_cast<int>(i);
        // The patient image follows 性别: 0 for 1 ("男"), 2 for 2.
        const auto code = sexAt(position);
        // Example: 图片索引 0 with 性别 2 is reported, as is 图片索引 2 with 性别 1.
        if (code && (rows[i].imageIndex == kImageMale || rows[i].imageIndex == kImageOther)
            && *code != (rows[i].imageIndex == kImageMale ? kSexMale : kSexOther))
            report(i,
                "性别 " + std::to_string(*code) + " does not match 图片索引 "
                    + std::to_string(rows[i].imageIndex));
        if (pictureIsNotJpeg(position))
            report(i, "the stored picture (图象) is not JPEG data");
    }
    return problems;
}

} // namespace hc::records
