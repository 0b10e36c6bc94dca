/*
 * Appends examination records at the end of "超声库", adding year and month folder records first when
 * the latest ones do not carry the date's names. placeRecord does the placing. Each public entry
 * wraps it in one ExamStore::Transaction and commits only when every append and identity write
 * succeeded. saveExaminations places a whole span in order under a single transaction. New records
 * take the count before the append as 项目索引 and the greatest 项目编号 plus one.
 */
#include "records/save_examination.h"

#include "records/exam_store.h"

#include "platform/unique_uid.h"

namespace hc::records {

namespace {

std::string nameAt(const ExamStore& store, int position)
{
    const Value v = store.readField(position, Field::ItemName);
    const auto* text = std::get_if<std::string>(&v);
    return text ? *text : std::string();
}

std::int32_t asInt(const Value& v)
{
    const auto* i = std::get_if<std::int32_t>(&v);
    return i ? *i : 0;
}

// 项目编号 of a new record: one above the greatest in the table, 1 when empty.
std::int32_t nextItemNumber(const ExamStore& store)
{
    const auto greatest = store.greatest(Field::ItemNumber);
    return greatest ? asInt(greatest->value) + 1 : 1;
}

// Appends a year (parent -1) or month record; returns its 项目索引.
std::optional<int> addFolder(ExamStore& store, const std::string& name, int parent)
{
    ExamRecord r;
    r.itemNumber = nextItemNumber(store);
    // The count before the append becomes the new record's 项目索引.
    r.itemIndex = store.count();
    r.parentIndex = parent;
    r.itemName = name;
    r.imageIndex = kImageFolderClosed;
    r.selectedImageIndex = kImageFolderClosed + 1;
    if (!store.append(r))
        return std::nullopt;
    return r.itemIndex;
}

// Appends the examination record r under the latest year and month records
// when its date matches them, under new ones otherwise.
std::optional<SavedExamination> placeRecord(
    ExamStore& store, ExamRecord r, const DateTime& time, const ExamIdentity& identity)
{
    SavedExamination out;
    const std::string yearText = yearItemName(time);
    const std::string monthText = monthItemName(time);

    // The latest year record and the latest month record under it.
    std::optional<int> year;
    std::optional<int> month;
    std::string yearName;
    std::string monthName;
    // Year records are those with 父项索引 −1, and the greatest 项目索引 among them is the latest one.
    const Clause isYear[] = { { Field::ParentIndex, Compare::Equal, std::int32_t { -1 } } };
    if (const auto y = store.greatest(Field::ItemIndex, isYear)) {
        year = asInt(y->value);
        yearName = nameAt(store, y->position);
        // The month is looked for only under that latest year.
        const Clause inYear[] = { { Field::ParentIndex, Compare::Equal, std::int32_t { *year } } };
        if (const auto m = store.greatest(Field::ItemIndex, inYear)) {
            month = asInt(m->value);
            monthName = nameAt(store, m->position);
        }
    }

    // For example, if the latest year is named for 2023 and the date is in 2024, a new year record
    // is appended. The month is then cleared, so the next step adds a month under that new year.
    if (!(year && yearName == yearText)) {
        year = addFolder(store, yearText, -1);
        if (!year)
            return std::nullopt;
        out.yearIndex = *year;
        out.yearName = yearText;
        month.reset();
    }
    if (!(month && monthName == monthText)) {
        month = addFolder(store, monthText, *year);
        if (!month)
            return std::nullopt;
        out.monthIndex = *month;
        out.monthParent = *year;
        out.monthName = monthText;
    }

    // The numbers are taken after any folders were appended. For example, with 10 records and both
    // folders new, the year gets 10, the month 11 and the examination 12.
    r.itemNumber = nextItemNumber(store);
    r.itemIndex = store.count();
    r.parentIndex = *month;
    const auto position = store.append(r);
    if (!position)
        return std::nullopt;
    out.identity = identity;
    // The identity is copied, and a study UID is made only when the given one is empty.
    if (out.identity.studyUid.empty())
        out.identity.studyUid = platform::uuidDerivedUid();
    // A failed identity write fails the whole save, although the record was already appended.
    if (!store.setIdentity(*position, out.identity))
        return std::nullopt;
    out.examIndex = r.itemIndex;
    out.examParent = *month;
    out.imageIndex = r.imageIndex;
    out.examName = r.itemName;
    return out;
}

std::optional<SavedExamination> saveOne(ExamStore& store, const Examination& exam)
{
    return placeRecord(store, examinationRecord(exam), exam.time, exam.identity);
}

} // namespace

std::optional<SavedExamination> saveExaminationRecord(
    ExamStore& store, const ExamRecord& record, const ExamIdentity& identity)
{
    ExamStore::Transaction t(store);
    if (!t.ok())
        return std::nullopt;
    // A record without 时间 is placed by a default-constructed DateTime.
    auto saved = placeRecord(store, record, record.time.value_or(DateTime {}), identity);
    if (!saved || !t.commit())
        return std::nullopt;
    return saved;
}

std::optional<SavedExamination> saveExamination(ExamStore& store, const Examination& exam)
{
    ExamStore::Transaction t(store);
    if (!t.ok())
        return std::nullopt;
    auto saved = saveOne(store, exam);
    if (!saved || !t.commit())
        return std::nullopt;
    return saved;
}

std::optional<std::vector<SavedExamination>> saveExaminations(
    ExamStore& store, std::span<const Examination> exams)
{
    ExamStore::Transaction t(store);
    if (!t.ok())
        return std::nullopt;
    std::vector<SavedExamination> out;
    out.reserve(exams.size());
    for (const Examination& exam : exams) {
        auto saved = saveOne(store, exam);
        // One failed examination returns before commit, so the batch is all or nothing.
        if (!saved)
            return std::nullopt;
        out.push_back(std::move(*saved));
    }
    if (!t.commit())
        return std::nullopt;
    return out;
}

} // namespace hc::records
