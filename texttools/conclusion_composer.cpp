/*
 * Builds the quick-conclusion text from a QuickState by running one Composition per call, whose
 * run() visits the organs in a fixed order. Each step either writes a numbered impression item
 * through addItem or adds the organ's name to the running normal-organ text m_normal. Some steps
 * only set flags (organ hidden, adnexa unclear, ureter clear, pouch effusion, pending pregnancy
 * text), and later steps read them: kidneys() before ureters(), the hidden flags in
 * notShownSentences(), and the pending texts in closing(). closing() then joins the items, the
 * next free number and the normal text into the returned string.
 */
#include "texttools/conclusion_composer.h"

#include "templates/rule_support.h"

#include <string_view>

namespace hc::texttools {
namespace {

using namespace hc::templates;

// Names written into the normal-organ text by the paired-organ procedure.
struct PairNames {
    std::string_view bothNormal; // both ticked, neither has markers
    std::string_view rightAffected; // both ticked, only the right has markers
    std::string_view leftAffected; // both ticked, only the left has markers
    std::string_view rightOnly; // only the right ticked, no markers
    std::string_view leftOnly; // only the left ticked, no markers
};

// clang-format off
constexpr PairNames kEyeNames{"双眼", "左眼", "右眼", "右眼", "左眼"};
// The affected-side fields hold the name of the other organ. With both ticked and only the right
// marked, the right gets an item and "左眼" joins the normal text, which is why rightAffected reads
// "左眼".
constexpr PairNames kBreastNames{"双侧乳房", "左侧乳房", "右侧乳房", "右乳房", "左乳房"};
constexpr PairNames kKidneyNames{"双肾双输尿管", "左肾", "右肾", "右肾右输尿管", "左肾左输尿管"};
constexpr PairNames kTestisNames{"双侧睾丸", "左睾丸", "右睾丸", "右睾丸", "左睾丸"};
// clang-format on

constexpr std::string_view kRight = "右";
// Side words passed to the phrase rules. kidneys() compares against them to tell which ureter a
// phrase covers, so kBoth must stay distinct from both.
constexpr std::string_view kLeft = "左";
constexpr std::string_view kBoth = "双";

// The case the paired-organ procedure took, for the kidneys' ureter names.
enum class PairCase { NoneTicked, BothNormal, RightAffected, LeftAffected, BothAffected, SingleSide };

// Uterus items the composer looks at itself.
constexpr std::string_view kUterusEffusionOnly = "x"; // only "子宫直肠窝积液" checked
// kUterusEffusionOnly is matched with ==, so it applies only when that code is the whole
// selection. The other two are tested with has().
constexpr std::string_view kUterusAdnexaUnclear = "y"; // "子宫附件显示不清"
constexpr std::string_view kUterusPrimordial = "w"; // "始基子宫"

// Appended once, after all organ names, so the names run together with no separator, e.g. "心脏甲状腺肝"
// becomes "心脏甲状腺肝未见明显异常声像".
constexpr std::string_view kNormalSuffix = "未见明显异常声像";
constexpr std::string_view kOvulationSentence = "侧卵巢见发展/优势/成熟卵泡。";

// One press of 快速结论: the working state of steps that run in a fixed order.
class Composition {
public:
    // Holds references only, so the state and the rules must outlive the Composition.
    // composeConclusion keeps both alive for the whole run().
    Composition(const QuickState& state, const ConclusionRules& rules)
        : m_state(state)
        , m_rules(rules)
    {
    }

    // The step order is part of the output. Item numbers follow it, ureters() needs the flags
    // kidneys() sets, and everything written after the "。" below appears after the closed
    // normal-organ sentence.
    std::string run()
    {
        heart();
        carotid();
        paired(kRightEye, kLeftEye, kEyeNames,
            [this](int organ, std::string_view side) { return m_rules.eye(selection(organ), side).phrase; });
        single(kThyroid, m_rules.thyroid, "甲状腺");
        // The breast rule has no side word: the side is written in front of its phrase.
        paired(kRightBreast, kLeftBreast, kBreastNames, [this](int organ, std::string_view side) {
            return std::string(side) + m_rules.breast(selection(organ), {}).phrase;
        });
        single(kStomach, m_rules.stomach, "胃");
        single(kLiver, m_rules.liver, "肝");
        mayBeHidden(kGallbladder, m_rules.gallbladder, "胆", m_gallbladderHidden);
        mayBeHidden(kPancreas, m_rules.pancreas, "胰", m_pancreasHidden);
        mayBeHidden(kSpleen, m_rules.spleen, "脾", m_spleenHidden);
        kidneys();
        ureters();
        mayBeHidden(kBladder, m_rules.bladder, "膀胱", m_bladderHidden);
        mayBeHidden(kProstate, m_rules.prostate, "前列腺", m_prostateHidden);
        seminalVesicles();
        paired(kRightTestis, kLeftTestis, kTestisNames, [this](int organ, std::string_view side) {
            return m_rules.testis(selection(organ), side).phrase;
        });
        appendixAndBowel();
        uterus();
        pregnancy();
        // A uterus selection carrying kUterusAdnexaUnclear skips both adnexa, so no adnexa item,
        // name or unclear sentence is written.
        if (!has(selection(kUterus), kUterusAdnexaUnclear))
            adnexa();
        // The flag is set by uterus() or earlyStage(), so this item comes after their items and
        // takes the next number.
        if (m_pouchEffusion) {
            addItem("子宫直肠窝积液。");
            m_considered = true;
        }
        // The suffix is added only if organ names were written before the not-shown sentences. For
        // "肝" plus a hidden gallbladder the text becomes "肝未见明显异常声像，餐后胆囊未显示。", but with no names
        // it is just "餐后胆囊未显示。".
        if (m_considered && !m_normal.empty())
            m_normal += kNormalSuffix;
        notShownSentences();
        if (m_considered && !m_normal.empty())
            m_normal += "。";
        // Effusions, body surface and legs run after the closing "。". Their normal sentences
        // therefore carry their own "。".
        effusions();
        bodySurface();
        legs();

        std::string result = closing();
        // Appended to whatever closing() returns, even "". Ticking ovulation alone yields just
        // this sentence, because ticking it never sets m_considered.
        if (ticked(kOvulation) && !has(selection(kUterus), kUterusPrimordial))
            result += kOvulationSentence;
        return result;
    }

private:
    bool ticked(int organ) const { return m_state.ticked[organ]; }
    const std::string& selection(int organ) const { return m_state.selection[organ]; }

    // m_count starts at 0, so the first item is "1、…\r\n". Numbering is strictly the order of
    // addItem calls.
    void addItem(std::string_view text)
    {
        ++m_count;
        m_items += std::to_string(m_count);
        m_items += "、";
        m_items += text;
        m_items += "\r\n";
    }

    void heart()
    {
        if (!ticked(kHeart))
            return;
        // The heart's item is written even when its phrase is empty.
        if (m_state.hasMarkers(kHeart))
            addItem(m_rules.heart(selection(kHeart), {}).phrase);
        else
            m_normal += "心脏";
        m_considered = true;
    }

    // The rule's normalSide text joins the normal names, so a finding on one side can still name
    // the other side as normal.
    void carotid()
    {
        if (!ticked(kCarotid))
            return;
        if (m_state.hasMarkers(kCarotid)) {
            const PhraseResult r = m_rules.carotid(selection(kCarotid), {});
            addItem(r.phrase);
            m_normal += r.normalSide;
        } else {
            m_normal += "双侧颈动脉";
        }
        m_considered = true;
    }

    // An organ with an item when it has markers and its name in the normal text otherwise.
    void single(int organ, PhraseRule rule, std::string_view normalName)
    {
        // Every rule here is called with an empty side word; only the paired steps and legs pass a
        // side.
        if (!ticked(organ))
            return;
        if (m_state.hasMarkers(organ))
            addItem(rule(selection(organ), {}).phrase);
        else
            m_normal += normalName;
        m_considered = true;
    }

    // Like single(), but the rule may report the organ not shown: its sentence then
    // joins the not-shown sentences instead of an item.
    void mayBeHidden(int organ, PhraseRule rule, std::string_view normalName, bool& hidden)
    {
        if (!ticked(organ))
            return;
        // Set before the rule runs, because a hidden organ still produces a not-shown sentence
        // later.
        m_considered = true;
        if (m_state.hasMarkers(organ)) {
            const PhraseResult r = rule(selection(organ), {});
            if (r.shown)
                addItem(r.phrase);
            else
                hidden = true;
        } else {
            m_normal += normalName;
        }
    }

    // Left and right organ of a pair. `phraseFor(organ, side)` gives the item text
    // of one organ for the side word "右", "左" or "双".
    template <typename PhraseFor>
    PairCase paired(int right, int left, const PairNames& names, PhraseFor phraseFor)
    {
        // The cases are chosen on whether the selections are empty, not on hasMarkers. Example:
        // both ticked, right "a", left "" gives an item from phraseFor(right, "右") and
        // names.rightAffected in the normal text.
        const bool rightTicked = ticked(right);
        const bool leftTicked = ticked(left);
        const std::string& rs = selection(right);
        const std::string& ls = selection(left);
        // SingleSide is the default, kept when only one organ is ticked, with or without markers.
        PairCase taken = PairCase::SingleSide;
        if (rightTicked && leftTicked) {
            if (rs.empty() && ls.empty()) {
                m_normal += names.bothNormal;
                taken = PairCase::BothNormal;
            } else if (ls.empty()) {
                addItem(phraseFor(right, kRight));
                m_normal += names.rightAffected;
                taken = PairCase::RightAffected;
            } else if (rs.empty()) {
                addItem(phraseFor(left, kLeft));
                m_normal += names.leftAffected;
                taken = PairCase::LeftAffected;
            } else if (rs != ls) {
                // Same items in another order count as different: two phrases, one item.
                addItem(phraseFor(right, kRight) + phraseFor(left, kLeft));
                taken = PairCase::BothAffected;
            } else {
                // Equal non-empty selections give one item, with the right selection phrased once
                // for "双".
                addItem(phraseFor(right, kBoth));
                taken = PairCase::BothAffected;
            }
        } else if (rightTicked) {
            if (rs.empty())
                m_normal += names.rightOnly;
            else
                addItem(phraseFor(right, kRight));
        } else if (leftTicked) {
            if (ls.empty())
                m_normal += names.leftOnly;
            else
                addItem(phraseFor(left, kLeft));
        } else {
            // Nothing ticked returns before m_considered is set, so an untouched pair adds no text
            // at all.
            return PairCase::NoneTicked;
        }
        m_considered = true;
        return taken;
    }

    void kidneys()
    {
        // Each phrase call records its ureter result: a "右" call sets only the right flag, a "左"
        // call only the left, and a "双" call both. When the two selections differ, two calls set
        // each side separately.
        const PairCase taken
            = paired(kRightKidney, kLeftKidney, kKidneyNames, [this](int organ, std::string_view side) {
                  const PhraseResult r = m_rules.kidney(selection(organ), side);
                  const int clear = r.ureterClear ? 1 : 0;
                  if (side != kLeft)
                      m_rightUreterClear = clear;
                  if (side != kRight)
                      m_leftUreterClear = clear;
                  return r.phrase;
              });
        // The unaffected kidney of a pair is named alone; its ureter joins the ureter names.
        if (taken == PairCase::RightAffected)
            m_leftUreterClear = 1;
        else if (taken == PairCase::LeftAffected)
            m_rightUreterClear = 1;
    }

    // The ureters are named only where a flag reached 1. Unmarked kidneys already carry their
    // ureters in kKidneyNames (e.g. "双肾双输尿管"), so those cases leave both flags 0 and add nothing
    // here.
    void ureters()
    {
        std::string_view names;
        if (m_rightUreterClear == 1 && m_leftUreterClear == 1)
            names = "双输尿管";
        else if (m_rightUreterClear == 1)
            names = "右输尿管";
        else if (m_leftUreterClear == 1)
            names = "左输尿管";
        if (names.empty())
            return;
        m_normal += names;
        m_considered = true;
    }

    void seminalVesicles()
    {
        if (!ticked(kSeminalVesicle))
            return;
        if (m_state.hasMarkers(kSeminalVesicle)) {
            const PhraseResult r = m_rules.seminalVesicle(selection(kSeminalVesicle), {});
            addItem(r.phrase);
            m_normal += r.normalSide;
        } else {
            m_normal += "双侧精囊";
        }
        m_considered = true;
    }

    // Without findings the appendix and bowel are not named: each writes its own
    // sentence among the not-shown sentences.
    void appendixAndBowel()
    {
        if (ticked(kAppendix)) {
            if (m_state.hasMarkers(kAppendix)) {
                const PhraseResult r = m_rules.appendix(selection(kAppendix), {});
                // A marked appendix whose rule reports no finding writes no item but still counts
                // as considered.
                if (r.finding)
                    addItem(r.phrase);
                m_considered = true;
            } else {
                m_appendixNormal = true;
            }
        }
        if (ticked(kBowel)) {
            if (m_state.hasMarkers(kBowel)) {
                addItem(m_rules.bowel(selection(kBowel), {}).phrase);
                m_considered = true;
            } else {
                m_bowelNormal = true;
            }
        }
    }

    void uterus()
    {
        if (!ticked(kUterus))
            return;
        const std::string& s = selection(kUterus);
        // Other selections go to the uterus rule, whose effusion result is OR-ed in. An effusion
        // flagged here survives even if a later step's rule reports none.
        if (s == kUterusEffusionOnly) {
            // The uterus itself is normal; the effusion gets an item of its own.
            m_normal += "子宫";
            m_pouchEffusion = true;
        } else if (!s.empty()) {
            const PhraseResult r = m_rules.uterus(s, {});
            addItem(r.phrase);
            m_pouchEffusion = m_pouchEffusion || r.effusion;
        } else {
            m_normal += "子宫";
        }
        m_considered = true;
    }

    // An early pregnancy whose only item is the pouch effusion is still named as
    // pending text; the effusion gets its own item.
    void earlyStage(int organ, PhraseRule rule, std::string_view effusionOnly, std::string_view pendingText)
    {
        // An empty or effusion-only selection sets only the pending text, not m_considered. A lone
        // early pregnancy therefore closes with just its pending sentence.
        const std::string& s = selection(organ);
        if (s.empty()) {
            m_earlyPending = pendingText;
        } else if (s == effusionOnly) {
            m_pouchEffusion = true;
            m_earlyPending = pendingText;
        } else {
            const PhraseResult r = rule(s, {});
            addItem(r.phrase);
            m_pouchEffusion = m_pouchEffusion || r.effusion;
            m_considered = true;
        }
    }

    void midStage(int organ, PhraseRule rule, std::string_view pendingText)
    {
        // Unlike earlyStage, this tests hasMarkers rather than whether the selection is empty.
        if (m_state.hasMarkers(organ)) {
            addItem(rule(selection(organ), {}).phrase);
            m_considered = true;
        } else {
            m_midPending = pendingText;
        }
    }

    // Only the first ticked stage counts.
    void pregnancy()
    {
        // "k" and "i" are each stage's effusion-only code, compared against the whole selection.
        if (ticked(kEarlyEarlyPregnancy))
            earlyStage(kEarlyEarlyPregnancy, m_rules.earlyEarlyPregnancy, "k", "宫内早早孕。");
        else if (ticked(kEarlyPregnancy))
            earlyStage(kEarlyPregnancy, m_rules.earlyPregnancy, "i", "宫内早孕。");
        else if (ticked(kEarlyMidPregnancy))
            midStage(kEarlyMidPregnancy, m_rules.earlyMidPregnancy, "单活胎头位中孕（相当于孕周天）。");
        else if (ticked(kMidLatePregnancy))
            midStage(kMidLatePregnancy, m_rules.midLatePregnancy, "单活胎头位中晚孕。");
    }

    void adnexaItem(std::string_view side, std::string_view phrase)
    {
        addItem(std::string(side) + std::string(phrase));
    }

    void adnexa()
    {
        const bool rightTicked = ticked(kRightAdnexa);
        const bool leftTicked = ticked(kLeftAdnexa);
        const std::string& rs = selection(kRightAdnexa);
        const std::string& ls = selection(kLeftAdnexa);
        // This mirrors paired(), but the adnexa rule can report the side not shown, which sets the
        // unclear flags, or report a bilateral finding.
        if (rightTicked && leftTicked) {
            if (rs.empty() && ls.empty()) {
                m_normal += "双侧附件";
            } else if (ls.empty()) {
                const PhraseResult r = m_rules.adnexa(rs, {});
                m_rightAdnexaUnclear = !r.shown;
                // A bilateral phrase from the right alone becomes a "双附件" item, and the unmarked
                // left is then not named as normal.
                if (r.bilateral) {
                    adnexaItem("双附件", r.phrase);
                } else {
                    if (r.shown)
                        adnexaItem("右附件", r.phrase);
                    m_normal += "左附件";
                }
            } else if (rs.empty()) {
                const PhraseResult l = m_rules.adnexa(ls, {});
                m_leftAdnexaUnclear = !l.shown;
                if (l.bilateral) {
                    adnexaItem("双附件", l.phrase);
                } else {
                    if (l.shown)
                        adnexaItem("左附件", l.phrase);
                    m_normal += "右附件";
                }
            } else if (rs != ls) {
                const PhraseResult r = m_rules.adnexa(rs, {});
                const PhraseResult l = m_rules.adnexa(ls, {});
                m_rightAdnexaUnclear = !r.shown;
                m_leftAdnexaUnclear = !l.shown;
                if (r.shown && l.shown) {
                    // One item for the pair; a bilateral finding on the left side
                    // makes it a "双附件" item carrying the right phrase.
                    if (l.bilateral)
                        adnexaItem("双附件", r.phrase);
                    else
                        addItem("右附件" + r.phrase + "左附件" + l.phrase);
                } else if (r.shown) {
                    adnexaItem("右附件", r.phrase);
                } else if (l.shown) {
                    adnexaItem("左附件", l.phrase);
                }
            } else {
                // Equal selections call the rule once for both sides. If it reports the adnexa not
                // shown, both sides are marked unclear.
                const PhraseResult r = m_rules.adnexa(rs, {});
                if (r.shown) {
                    adnexaItem("双附件", r.phrase);
                } else {
                    m_rightAdnexaUnclear = true;
                    m_leftAdnexaUnclear = true;
                }
            }
        } else if (rightTicked) {
            oneAdnexa(rs, "右附件", m_rightAdnexaUnclear);
        } else if (leftTicked) {
            oneAdnexa(ls, "左附件", m_leftAdnexaUnclear);
        } else {
            return;
        }
        m_considered = true;
    }

    void oneAdnexa(const std::string& s, std::string_view sideName, bool& unclear)
    {
        // An empty selection names the side as normal and returns before the rule is called.
        if (s.empty()) {
            m_normal += sideName;
            return;
        }
        const PhraseResult r = m_rules.adnexa(s, {});
        if (r.shown)
            adnexaItem(r.bilateral ? "双附件" : sideName, r.phrase);
        else
            unclear = true;
    }

    void notShown(std::string_view sentence)
    {
        // A comma separates a sentence only from earlier text, so the first sentence of an
        // otherwise empty normal text has none.
        if (!m_normal.empty())
            m_normal += "，";
        m_normal += sentence;
        m_considered = true;
    }

    void notShownSentences()
    {
        if (m_gallbladderHidden)
            notShown("餐后胆囊未显示");
        if (m_pancreasHidden)
            notShown("胰腺因胃肠气干扰未显示");
        if (m_spleenHidden)
            notShown("脾因肺下界掩盖未显示");
        if (m_bladderHidden)
            notShown("膀胱无尿未显示");
        if (m_prostateHidden)
            notShown("前列腺未显示");
        if (m_appendixNormal)
            notShown("右下腹未见典型阑尾肿大声像");
        if (m_bowelNormal) {
            // The bowel sentence is worded differently when it follows other text.
            if (m_normal.empty())
                notShown("肠区扫查未见明显异常声像");
            else
                notShown("肠区扫查未发现明显异常声像");
        }
        // Both unclear gives one combined sentence instead of two separate ones.
        if (m_rightAdnexaUnclear && m_leftAdnexaUnclear)
            notShown("膀胱不充盈，双附件显示不清");
        else if (m_rightAdnexaUnclear)
            notShown("右附件显示不清");
        else if (m_leftAdnexaUnclear)
            notShown("左附件显示不清");
    }

    void effusions()
    {
        // These come from state flags rather than ticks, so they are written even when no organ is
        // ticked.
        if (m_state.pleuralEffusion) {
            addItem("胸腔积液。");
            m_considered = true;
        }
        if (m_state.ascites) {
            addItem("腹腔积液。");
            m_considered = true;
        }
    }

    void bodySurface()
    {
        if (!ticked(kBodySurface))
            return;
        if (m_state.hasMarkers(kBodySurface)) {
            const PhraseResult r = m_rules.bodySurface(selection(kBodySurface), {});
            if (r.finding)
                addItem(r.phrase);
        } else {
            m_normal += "体表肿胀处扫查未见明显异常声像。";
        }
        m_considered = true;
    }

    // Leg sentences follow the closed normal-organ text; legs have no "双" phrase.
    void legs()
    {
        const bool rightTicked = ticked(kRightLeg);
        const bool leftTicked = ticked(kLeftLeg);
        const bool rightMarked = m_state.hasMarkers(kRightLeg);
        const bool leftMarked = m_state.hasMarkers(kLeftLeg);
        constexpr std::string_view kRightNormal = "右下肢血管扫查未见明显异常声像。";
        constexpr std::string_view kLeftNormal = "左下肢血管扫查未见明显异常声像。";
        auto legPhrase = [this](int organ, std::string_view side) {
            return m_rules.legVessels(selection(organ), side).phrase;
        };
        // Legs are decided by hasMarkers. Both marked gives one item joining the right and left
        // phrases, since there is no "双" phrase.
        if (rightTicked && leftTicked) {
            if (!rightMarked && !leftMarked) {
                m_normal += "双下肢血管扫查未见明显异常声像。";
            } else if (!leftMarked) {
                // With only the right marked, the left's normal sentence is written and the right
                // gets an item.
                m_normal += kLeftNormal;
                addItem(legPhrase(kRightLeg, kRight));
            } else if (!rightMarked) {
                m_normal += kRightNormal;
                addItem(legPhrase(kLeftLeg, kLeft));
            } else {
                addItem(legPhrase(kRightLeg, kRight) + legPhrase(kLeftLeg, kLeft));
            }
        } else if (rightTicked) {
            if (rightMarked)
                addItem(legPhrase(kRightLeg, kRight));
            else
                m_normal += kRightNormal;
        } else if (leftTicked) {
            if (leftMarked)
                addItem(legPhrase(kLeftLeg, kLeft));
            else
                m_normal += kLeftNormal;
        } else {
            return;
        }
        m_considered = true;
    }

    // The number the closing sentence takes after the items, e.g. "3、" after two items.
    std::string nextNumber() const { return std::to_string(m_count + 1) + "、"; }

    // Example: two items with normal text "肝未见明显异常声像。" give items + "3、" + that text. With a
    // mid-pregnancy pending, the tail becomes pending + "母体" + normal. An early pending is
    // prefixed with no "母体".
    std::string closing() const
    {
        const bool early = !m_earlyPending.empty();
        const bool mid = !m_midPending.empty();
        const std::string& n = m_normal;
        if (mid && m_considered) {
            std::string tail(m_midPending);
            if (!n.empty())
                tail += "母体" + n;
            return m_count > 0 ? m_items + nextNumber() + tail : tail;
        }
        if (!early && !mid && m_considered) {
            if (m_count == 0)
                return n;
            // With items but no normal text, only the items are returned, with no trailing number.
            return n.empty() ? m_items : m_items + nextNumber() + n;
        }
        // A pending mid pregnancy with nothing else considered closes with its text alone.
        if (mid)
            return std::string(m_midPending);
        if (early && m_considered) {
            const std::string tail = std::string(m_earlyPending) + n;
            return m_count > 0 ? m_items + nextNumber() + tail : tail;
        }
        if (early)
            return std::string(m_earlyPending);
        // Nothing ticked and nothing pending gives "".
        return {};
    }

    const QuickState& m_state;
    const ConclusionRules& m_rules;

    std::string m_items; // "1、...\r\n2、...\r\n"
    int m_count = 0; // number of the last item written
    // Grows by plain concatenation; the suffix, commas and "。" are added only at the points in
    // run().
    std::string m_normal; // ticked organs without findings, then the not-shown sentences
    // Set once any step writes or will write text other than a pending pregnancy sentence.
    // closing() uses it to decide which parts to join.
    bool m_considered = false;

    bool m_gallbladderHidden = false;
    bool m_pancreasHidden = false;
    bool m_spleenHidden = false;
    bool m_bladderHidden = false;
    bool m_prostateHidden = false;
    bool m_appendixNormal = false;
    bool m_bowelNormal = false;
    bool m_rightAdnexaUnclear = false;
    bool m_leftAdnexaUnclear = false;
    bool m_pouchEffusion = false;
    // 1 means that ureter is to be named by ureters(); 0 means it is not.
    int m_rightUreterClear = 0;
    int m_leftUreterClear = 0;
    // These point at string literals, so the views stay valid after the step that set them
    // returns.
    std::string_view m_earlyPending; // set: an early pregnancy without findings
    std::string_view m_midPending; // set: a mid pregnancy without findings
};

} // namespace

std::string composeConclusion(const QuickState& state, const ConclusionRules& rules)
{
    // A fresh Composition per call, so no flags or numbering carry over between calls.
    return Composition(state, rules).run();
}

std::string composeConclusion(const QuickState& state)
{
    // The default rules are built once on first use and shared by later calls.
    static const ConclusionRules kRules;
    return composeConclusion(state, kRules);
}

} // namespace hc::texttools
