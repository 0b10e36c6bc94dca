/*
 * Maps an organ number to its catalogue, the disease list and findings rule returned as
 * function-local statics. The left and right eyes, testes, adnexa and legs share one catalogue per
 * pair, while the breasts and kidneys get one catalogue per side.
 */
#include "templates/catalogue.h"

#include "templates/organ.h"

namespace hc::templates {

const OrganCatalogue* catalogueOf(int organ)
{
    using namespace catalogue;
    switch (organ) {
    case kRightEye:
    case kLeftEye: return &eye();
    case kCarotid: return &carotid();
    case kThyroid: return &thyroid();
    case kRightBreast: return &rightBreast();
    case kLeftBreast: return &leftBreast();
    case kHeart: return &heart();
    case kLiver: return &liver();
    case kGallbladder: return &gallbladder();
    case kPancreas: return &pancreas();
    case kSpleen: return &spleen();
    case kRightKidney: return &rightKidney();
    case kLeftKidney: return &leftKidney();
    case kBladder: return &bladder();
    case kProstate: return &prostate();
    case kSeminalVesicle: return &seminalVesicle();
    case kRightTestis:
    case kLeftTestis: return &testis();
    case kStomach: return &stomach();
    case kBowel: return &bowel();
    case kAppendix: return &appendix();
    case kUterus: return &uterus();
    case kRightAdnexa:
    case kLeftAdnexa: return &adnexa();
    case kEarlyEarlyPregnancy: return &earlyEarlyPregnancy();
    case kEarlyPregnancy: return &earlyPregnancy();
    case kEarlyMidPregnancy: return &earlyMidPregnancy();
    case kMidLatePregnancy: return &midLatePregnancy();
    case kRightLeg:
    case kLeftLeg: return &legVessels();
    case kBodySurface: return &bodySurface();
    // Numbers with no case give nullptr, including the organs without a list, so callers must test
    // the result before use.
    default: return nullptr;
    }
}

} // namespace hc::templates
