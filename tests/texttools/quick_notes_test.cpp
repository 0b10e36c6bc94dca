/*
 * Checks which caveat paragraph composeQuickNotes returns for a set of ticked organs. The
 * pregnancy caveat comes back when the early-mid or mid-late pregnancy box is ticked, even
 * alongside an abdominal organ. Otherwise the general caveat comes back, including when nothing is
 * ticked and for the two earliest pregnancy stages.
 */
#include "texttools/quick_notes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace hc::texttools;
using namespace hc::templates;

namespace {

// clang-format off
const std::string kPregnancy =
    "胎方位、胎心、脐带绕颈、羊水量仅反映探查时的情况。受胎儿体位、透声条件等因素限制未能完全探查到胎儿颅内细微结构及五官（双眼、双耳、鼻、口唇）、手指、脚指等小器官细微结构情况。胆脾胰尚未能清楚显示。双肾受体位、遮挡等因素影响不能保证同时探及。孕18周后因各种影响因素不能保证所检查项目均能完整检查到。孕30周后因宫内拥挤等因素，未能保证完整探查到四肢情况。心脏畸形不能完全排出。";
// clang-format on

// clang-format off
const std::string kGeneral =
    "肥胖者及部分老年人组织透声性差可能明显影响图象清晰度。消瘦、畸形、胃肠胀气、腹肌紧张、行动不便、不配合等可增加超声扫查盲区。某些脏器如胆囊管、输尿管、输卵管、阑尾通常不能显示，仅明显肿大扩张时方可能显示。含气空腔脏器如胃肠多不能显示，填充液体排空气体后方可显示。胆囊、胰腺建议空腹检查。膀胱、前列腺、子宫附件建议充盈膀胱后检查。";
// clang-format on

struct NotesCase {
    const char* name;
    std::vector<int> ticked;
    // Points at one of the two caveat strings above, so rows share them without copying the long
    // text.
    const std::string* expected;
};

void PrintTo(const NotesCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuickNotes : public testing::TestWithParam<NotesCase> { };

TEST_P(QuickNotes, ChoosesTheCaveat)
{
    const NotesCase& c = GetParam();
    // The state starts with nothing ticked, and each listed organ index is then set directly in
    // the ticked array.
    QuickState state;
    for (int organ : c.ticked)
        state.ticked[organ] = true;
    EXPECT_EQ(composeQuickNotes(state), *c.expected);
}

// clang-format off
const NotesCase kCases[] = {
    {"NothingTicked", {}, &kGeneral},
    {"AbdomenTicked", {kLiver, kGallbladder}, &kGeneral},
    {"VeryEarlyPregnancy", {kEarlyEarlyPregnancy}, &kGeneral},
    {"EarlyPregnancy", {kEarlyPregnancy}, &kGeneral},
    {"EarlyMidPregnancy", {kEarlyMidPregnancy}, &kPregnancy},
    {"MidLatePregnancy", {kMidLatePregnancy, kLiver}, &kPregnancy},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Ticks, QuickNotes, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<NotesCase>& info) { return std::string(info.param.name); });

} // namespace
