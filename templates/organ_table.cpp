/*
 * Holds the fixed table of all 34 quick-template boxes and looks rows up by box id or by caption.
 * Organ rows sit at index number minus one, so organ 8 (肝脏) is at index 7, and the two effusion
 * boxes fill the last slots, 32 and 33; organRow relies on that layout. The returned pointers and
 * views refer to static storage.
 */
#include "templates/organ_table.h"

#include <array>

namespace hc::templates {
namespace {

// Laid out as the organ table reads: number, caption, check box, list size.
constexpr std::array<OrganRow, 34> kOrgans { {
    { kRightEye, "右眼", "右眼选择框", 13 },
    { kLeftEye, "左眼", "左眼选择框", 13 },
    { kCarotid, "颈动脉", "颈动脉选择框", 18 },
    { kThyroid, "甲状腺", "甲状腺选择框", 8 },
    { kRightBreast, "右乳房", "右乳房选择框", 13 },
    { kLeftBreast, "左乳房", "左乳房选择框", 13 },
    { kHeart, "心脏", "心脏选择框", 1 },
    { kLiver, "肝脏", "肝脏选择框", 25 },
    { kGallbladder, "胆囊", "胆囊选择框", 15 },
    { kPancreas, "胰腺", "胰腺选择框", 10 },
    { kSpleen, "脾脏", "脾脏选择框", 13 },
    { kRightKidney, "右肾", "右肾选择框", 24 },
    { kLeftKidney, "左肾", "左肾选择框", 24 },
    { kBladder, "膀胱", "膀胱选择框", 10 },
    { kProstate, "前列腺", "前列腺选择框", 9 },
    { kSeminalVesicle, "精囊", "精囊选择框", 14 },
    { kRightTestis, "右睾丸", "右睾丸选择框", 5 },
    { kLeftTestis, "左睾丸", "左睾丸选择框", 5 },
    { kStomach, "胃", "胃选择框", 14 },
    { kBowel, "肠", "肠选择框", 6 },
    { kAppendix, "阑尾", "阑尾选择框", 5 },
    { kUterus, "子宫", "子宫选择框", 25 },
    { kRightAdnexa, "右附件", "右附件选择框", 16 },
    { kLeftAdnexa, "左附件", "左附件选择框", 16 },
    { kOvulation, "测排卵", "排卵选择框", 0 },
    { kEarlyEarlyPregnancy, "早早孕", "早早孕选择框", 11 },
    { kEarlyPregnancy, "早孕", "早孕选择框", 16 },
    { kEarlyMidPregnancy, "早中孕", "早中孕选择框", 11 },
    { kMidLatePregnancy, "中晚孕", "中晚孕选择框", 23 },
    { kRightLeg, "右腿血管", "右腿选择框", 12 },
    { kLeftLeg, "左腿血管", "左腿选择框", 12 },
    { kBodySurface, "体表检查", "体表选择框", 29 },
    { kPleuralEffusionBox, "胸腔积液", "胸水选择框", 0 },
    { kAscitesBox, "腹腔积液", "腹水选择框", 0 },
} };

} // namespace

std::span<const OrganRow> organTable()
{
    return kOrgans;
}

// Organ numbers map straight to index box - 1; the effusion ids 101 and 102 are mapped by hand,
// since subtracting one would run far past the 34 entries.
const OrganRow* organRow(int box)
{
    if (isOrganNumber(box))
        return &kOrgans[static_cast<std::size_t>(box - 1)];
    if (box == kPleuralEffusionBox)
        return &kOrgans[32];
    if (box == kAscitesBox)
        return &kOrgans[33];
    return nullptr;
}

// Linear scan in table order comparing whole captions, so the first exact match wins and a partial
// caption such as "右" finds nothing.
const OrganRow* organByCaption(std::string_view caption)
{
    for (const OrganRow& row : kOrgans)
        if (row.caption == caption)
            return &row;
    return nullptr;
}

} // namespace hc::templates
