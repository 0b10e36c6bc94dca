#pragma once

#include <string>
#include <string_view>

namespace hc::texttools {

// What an organ's impression rule gives back to the quick conclusion composer.
// Only the fields an organ's rule speaks of are meaningful for it.
struct PhraseResult {
    std::string phrase;       // the impression phrase, ending with "。" (may be empty)
    bool finding = false;     // at least one phrase was written
    bool shown = true;        // false: the organ was not shown (a not-shown sentence instead)
    std::string normalSide;   // normal-side name for the normal-organ text, if any
    bool ureterClear = false; // kidneys: the ureter of this side may be named normal
    bool effusion = false;    // pouch effusion to be reported
    bool bilateral = false;   // adnexa: the phrase describes both sides
};

// A phrase rule is pure: selection string (markers in check order, UTF-8) and,
// for the paired organs that take one, the side word "右", "左" or "双".
using PhraseRule = PhraseResult (*)(std::string_view selection, std::string_view side);

// One function per organ kind, in texttools/phrases/<kind>.cpp.
namespace phrases {
// heart, neck, breast and abdomen
PhraseResult heart(std::string_view selection, std::string_view side);
PhraseResult carotid(std::string_view selection, std::string_view side);
PhraseResult eye(std::string_view selection, std::string_view side);
PhraseResult thyroid(std::string_view selection, std::string_view side);
PhraseResult breast(std::string_view selection, std::string_view side);
PhraseResult stomach(std::string_view selection, std::string_view side);
PhraseResult liver(std::string_view selection, std::string_view side);
PhraseResult gallbladder(std::string_view selection, std::string_view side);
PhraseResult pancreas(std::string_view selection, std::string_view side);
PhraseResult spleen(std::string_view selection, std::string_view side);
PhraseResult appendix(std::string_view selection, std::string_view side);
PhraseResult bowel(std::string_view selection, std::string_view side);
// urinary, genital, obstetric, vessels and body surface
PhraseResult kidney(std::string_view selection, std::string_view side);
PhraseResult bladder(std::string_view selection, std::string_view side);
PhraseResult prostate(std::string_view selection, std::string_view side);
PhraseResult seminalVesicle(std::string_view selection, std::string_view side);
PhraseResult testis(std::string_view selection, std::string_view side);
PhraseResult uterus(std::string_view selection, std::string_view side);
PhraseResult adnexa(std::string_view selection, std::string_view side);
PhraseResult earlyEarlyPregnancy(std::string_view selection, std::string_view side);
PhraseResult earlyPregnancy(std::string_view selection, std::string_view side);
PhraseResult earlyMidPregnancy(std::string_view selection, std::string_view side);
PhraseResult midLatePregnancy(std::string_view selection, std::string_view side);
PhraseResult legVessels(std::string_view selection, std::string_view side);
PhraseResult bodySurface(std::string_view selection, std::string_view side);
} // namespace phrases

} // namespace hc::texttools
