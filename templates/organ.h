#pragma once

// Organ numbers of the quick templates. The numbers index the selection strings
// and name the organ whose disease list is open; 33 and 34 name no organ, and the
// two effusion boxes have no number at all.
namespace hc::templates {

enum Organ : int {
    kNoOrgan = 0,
    kRightEye = 1,
    kLeftEye = 2,
    kCarotid = 3,
    kThyroid = 4,
    kRightBreast = 5,
    kLeftBreast = 6,
    kHeart = 7,
    kLiver = 8,
    kGallbladder = 9,
    kPancreas = 10,
    kSpleen = 11,
    kRightKidney = 12,
    kLeftKidney = 13,
    kBladder = 14,
    kProstate = 15,
    kSeminalVesicle = 16,
    kRightTestis = 17,
    kLeftTestis = 18,
    kStomach = 19,
    kBowel = 20,
    kAppendix = 21,
    kUterus = 22,
    kRightAdnexa = 23,
    kLeftAdnexa = 24,
    kOvulation = 25,
    kEarlyEarlyPregnancy = 26,
    kEarlyPregnancy = 27,
    kEarlyMidPregnancy = 28,
    kMidLatePregnancy = 29,
    kRightLeg = 30,
    kLeftLeg = 31,
    kBodySurface = 32,
};

// Slots 1..35 of the selection-string table (33..35 are never filled).
inline constexpr int kSelectionSlots = 35;
inline constexpr int kLastOrgan = 32;

} // namespace hc::templates
