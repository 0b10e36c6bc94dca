#pragma once

#include "templates/quick_state.h"
#include "texttools/phrase_rule.h"

#include <string>

namespace hc::texttools {

// The impression rules the quick conclusion calls, one per organ kind. The
// defaults are the program's own rules; tests substitute single rules to drive
// the composer's branches on their own.
struct ConclusionRules {
    PhraseRule heart = phrases::heart;
    PhraseRule carotid = phrases::carotid;
    PhraseRule eye = phrases::eye;
    PhraseRule thyroid = phrases::thyroid;
    PhraseRule breast = phrases::breast;
    PhraseRule stomach = phrases::stomach;
    PhraseRule liver = phrases::liver;
    PhraseRule gallbladder = phrases::gallbladder;
    PhraseRule pancreas = phrases::pancreas;
    PhraseRule spleen = phrases::spleen;
    PhraseRule kidney = phrases::kidney;
    PhraseRule bladder = phrases::bladder;
    PhraseRule prostate = phrases::prostate;
    PhraseRule seminalVesicle = phrases::seminalVesicle;
    PhraseRule testis = phrases::testis;
    PhraseRule appendix = phrases::appendix;
    PhraseRule bowel = phrases::bowel;
    PhraseRule uterus = phrases::uterus;
    PhraseRule earlyEarlyPregnancy = phrases::earlyEarlyPregnancy;
    PhraseRule earlyPregnancy = phrases::earlyPregnancy;
    PhraseRule earlyMidPregnancy = phrases::earlyMidPregnancy;
    PhraseRule midLatePregnancy = phrases::midLatePregnancy;
    PhraseRule adnexa = phrases::adnexa;
    PhraseRule bodySurface = phrases::bodySurface;
    PhraseRule legVessels = phrases::legVessels;
};

// The quick conclusion (快速结论): the numbered impression items ("1、...\r\n")
// of the ticked organs with findings, then one closing sentence naming the
// ticked organs without findings. Returns "" when nothing is ticked. Reads the
// state only; the caller appends the result to the impression box.
std::string composeConclusion(const templates::QuickState& state);
std::string composeConclusion(const templates::QuickState& state, const ConclusionRules& rules);

} // namespace hc::texttools
