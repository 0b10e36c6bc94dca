#pragma once

#include "templates/findings_rule.h"

#include <span>
#include <string_view>

namespace hc::templates {

// One organ's disease list (item i carries the i-th marker) and its findings rule.
struct OrganCatalogue {
    std::span<const std::string_view> diseases;
    FindingsRule findings = nullptr;
};

// The catalogue of organ number n, or nullptr for the organs without a list
// (测排卵, the effusion boxes, 33 and 34).
const OrganCatalogue* catalogueOf(int organ);

// One function per organ kind; a left/right pair shares one catalogue and the
// composer passes the side word. Each lives in templates/catalogue/<kind>.cpp.
namespace catalogue {
// digestive
const OrganCatalogue& liver();
const OrganCatalogue& gallbladder();
const OrganCatalogue& pancreas();
const OrganCatalogue& spleen();
const OrganCatalogue& stomach();
const OrganCatalogue& bowel();
const OrganCatalogue& appendix();
// gynaecology and obstetrics
const OrganCatalogue& uterus();
const OrganCatalogue& adnexa();
const OrganCatalogue& earlyEarlyPregnancy();
const OrganCatalogue& earlyPregnancy();
const OrganCatalogue& earlyMidPregnancy();
const OrganCatalogue& midLatePregnancy();
// superficial organs
const OrganCatalogue& eye();
const OrganCatalogue& thyroid();
const OrganCatalogue& breast(); // the right breast's list; same rule as both below
const OrganCatalogue& rightBreast();
const OrganCatalogue& leftBreast(); // the list says 左 where the right one says 右
const OrganCatalogue& testis();
const OrganCatalogue& bodySurface();
// urinary and male pelvic organs
const OrganCatalogue& kidney(); // the right kidney's list; same rule as both below
const OrganCatalogue& rightKidney();
const OrganCatalogue& leftKidney(); // the list says 左 where the right one says 右
const OrganCatalogue& bladder();
const OrganCatalogue& prostate();
const OrganCatalogue& seminalVesicle();
// vessels and heart
const OrganCatalogue& carotid();
const OrganCatalogue& heart();
const OrganCatalogue& legVessels();
} // namespace catalogue

} // namespace hc::templates
