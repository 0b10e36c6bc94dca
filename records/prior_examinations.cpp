/*
 * Finds a patient's earlier examinations by stepping through every record that matches the
 * space-stripped name and the sex, one findFirst call after another. It skips records that are not
 * examinations, that carry a different 住院号, or that fall outside the time limit. The matches are
 * then sorted newest first.
 */
#include "records/prior_examinations.h"

#include "platform/gbk_text.h"
#include "records/exam_statistics.h"
#include "records/exam_store.h"

#include <algorithm>

namespace hc::records {

namespace {

// 地址标识 of the in-patient number.
constexpr int kInpatientNumber = 1;

} // namespace

std::vector<PriorExamination> priorExaminations(
    const ExamStore& store, const PatientKey& patient, const std::optional<DateTime>& before)
{
    std::vector<PriorExamination> out;
    const std::string name = platform::removeAllSpaces(patient.name);
    if (name.empty())
        return out;
    const std::int32_t sex = patient.sexText == "男" ? kSexMale : kSexOther;
    const std::string address = platform::removeAllSpaces(patient.address);
    // The 住院号 filter applies only when the form's caption is the in-patient one and an address was
    // typed.
    const bool inpatient = patient.addressCaption == kAddressCaptions[kInpatientNumber] && !address.empty();
    const Clause same[] = {
        { Field::Name, Compare::Equal, name },
        { Field::Sex, Compare::Equal, sex },
    };
    // Each search resumes one position past the last hit, and the loop ends when findFirst gives
    // nullopt.
    for (auto at = store.findFirst(same); at; at = store.findFirst(same, *at + 1)) {
        const auto r = store.recordAt(*at);
        if (!r || !r->isExamination())
            continue;
        // Two 住院号 that differ are two patients of the same name.
        if (inpatient && r->addressKind == kInpatientNumber && !r->address.empty() && r->address != address)
            continue;
        // With a limit, a record without 时间 is left out.
        if (before && (!r->time || *r->time >= *before))
            continue;
        const std::vector<std::string> impressions = impressionsOf(r->impression);
        out.push_back(
            { *at, r->itemIndex, r->time, impressions.empty() ? std::string() : impressions.front() });
    }
    // Both times known: the later comes first. A timed record precedes an untimed one. Two untimed
    // records keep the order they were found in, because the sort is stable.
    std::stable_sort(out.begin(), out.end(), [](const PriorExamination& a, const PriorExamination& b) {
        if (a.time && b.time)
            return *a.time > *b.time;
        return a.time.has_value() && !b.time.has_value();
    });
    return out;
}

} // namespace hc::records
