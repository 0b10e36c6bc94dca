#include "templates/catalogue.h"
#include "templates/catalogue/urinary_vessels_support.h"
#include "templates/rule_support.h"

#include <array>

// 颈动脉 (3): a carotid paragraph and a vertebral paragraph, each ended by CR LF.
namespace hc::templates::catalogue {
namespace {

// Every text stays whole on one line, to be searched and compared as written.
// clang-format off

using uro::concat;

constexpr std::array<std::string_view, 18> kDiseases {
    "右颈动脉IMT增厚", // a
    "右颈A内膜粗糙", // b
    "右颈总动脉斑块", // c
    "右颈内动脉斑块", // d
    "右颈外动脉斑块", // e
    "右椎动脉发育细小", // f
    "右椎动脉扭曲", // g
    "左颈动脉IMT增厚", // h
    "左颈A内膜粗糙", // i
    "左颈总动脉斑块", // j
    "左颈内动脉斑块", // k
    "左颈外动脉斑块", // l
    "左椎动脉发育细小", // m
    "左椎动脉扭曲", // n
    "右椎动脉斑块", // o
    "左椎动脉斑块", // p
    "右锁骨下动脉盗血", // q
    "左锁骨下动脉盗血", // r
};

// The three alternatives (plaque, stenosis, occlusion) the physician chooses between.
std::string plaque(std::string_view vessel, bool cdfi)
{
    return concat(vessel, "壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整",
        cdfiClause(cdfi, "，CDFI斑块处彩色血流充盈缺损，PW血流速度、频谱形态无明显改变。"),
        "//斑块处管径变窄，狭窄程度约%",
        cdfiClause(cdfi, "，CDFI斑块处彩色血流充盈缺损，狭窄处见多彩血流，PW峰值流速cm/s，RI。"),
        "//斑块处血管完全闭塞", cdfiClause(cdfi, "，CDFI远端无血流信号。"));
}

// The intima texts and the plaque markers of one side.
struct Side {
    std::string_view rough;
    std::string_view smoothText, roughText, fairText;
    std::array<std::string_view, 3> plaqueMarkers;
    std::array<std::string_view, 3> vessels;
};

constexpr Side kRight { "b", "右颈总动脉、右颈内动脉、右颈外动脉内膜表面光滑",
    "右颈总动脉、右颈内动脉、右颈外动脉局部内膜粗糙不平", "右颈总动脉、右颈内动脉、右颈外动脉内膜大体尚光滑",
    { "c", "d", "e" }, { "右颈总动脉", "右颈内动脉", "右颈外动脉" } };

constexpr Side kLeft { "i", "左颈总动脉、左颈内动脉、左颈外动脉内膜表面光滑",
    "左颈总动脉、左颈内动脉、左颈外动脉局部内膜粗糙不平", "左颈总动脉、左颈内动脉、左颈外动脉内膜大体尚光滑",
    { "j", "k", "l" }, { "左颈总动脉", "左颈内动脉", "左颈外动脉" } };

std::string describeSide(std::string_view selection, const Side& side, bool cdfi)
{
    const bool rough = has(selection, side.rough);
    bool anyPlaque = false;
    for (auto marker : side.plaqueMarkers)
        anyPlaque = anyPlaque || has(selection, marker);

    if (!anyPlaque)
        return concat(rough ? side.roughText : side.smoothText,
            cdfiClause(
                cdfi, "，CDFI彩色血流充盈良好，PW频谱形态正常，血流速度、阻力指数、搏动指数等在正常范围。"));

    std::string text = concat(rough ? side.roughText : side.fairText, "，");
    for (std::size_t i = 0; i < side.plaqueMarkers.size(); ++i) {
        if (has(selection, side.plaqueMarkers[i]))
            text += plaque(side.vessels[i], cdfi);
    }
    return text;
}

std::string vertebralParagraph(std::string_view selection, bool cdfi)
{
    const auto on = [selection](std::string_view marker) { return has(selection, marker); };

    std::string text;
    if (on("f") && on("m"))
        text
            = "    双侧椎动脉管径全程细小，右椎动脉内径mm（参考值3.2—4.2mm），左椎动脉内径mm（参考值3.4—4.2mm），";
    else if (on("f"))
        text = "    右椎动脉管径全程细小，内径mm（参考值3.2—4.2mm），左椎动脉管径大小正常，";
    else if (on("m"))
        text = "    右椎动脉管径大小正常，左椎动脉管径全程细小，内径mm（参考值3.4—4.2mm），";
    else
        text = "    双侧椎动脉管径大小正常，";

    if (on("g") && on("n"))
        text += "两侧椎动脉走行迂曲，";
    else if (on("g"))
        text += "右侧椎动脉走行迂曲，左侧椎动脉走行正常，";
    else if (on("n"))
        text += "右侧椎动脉走行正常，左侧椎动脉走行迂曲，";
    else
        text += "两侧椎动脉走行正常，";

    // Flow direction is a Doppler finding: nothing at all in a B-mode report.
    if (cdfi) {
        if (on("q"))
            text
                += "CDFI右侧椎动脉血流色彩与同侧颈总动脉相反呈倒流状态，左侧椎动脉血流色彩与同侧颈总动脉相同，";
        else if (on("r"))
            text
                += "CDFI右侧椎动脉血流色彩与同侧颈总动脉相同，左侧椎动脉血流色彩与同侧颈总动脉相反呈倒流状态，";
        else
            text += "CDFI两侧椎动脉血流色彩与同侧颈总动脉相同，";
    }

    if (on("o"))
        text += plaque("右椎动脉", cdfi);
    if (on("p"))
        text += plaque("左椎动脉", cdfi);
    return standardFinish(std::move(text));
}

// Items a and h (IMT thickening) add no text: the thickness blanks are in the opening.
FindingsResult carotidFindings(std::string_view selection, std::string_view, bool cdfi)
{
    std::string carotid = concat(
        "    双侧颈总动脉、颈内动脉、颈外动脉结构管径大体正常，右颈动脉内-中膜厚mm，左颈动脉内-中膜厚mm，",
        describeSide(selection, kRight, cdfi), describeSide(selection, kLeft, cdfi));
    return { concat(carotid, "\r\n", vertebralParagraph(selection, cdfi), "\r\n"), true };
}

// clang-format on

} // namespace

const OrganCatalogue& carotid()
{
    static const OrganCatalogue c { kDiseases, carotidFindings };
    return c;
}

} // namespace hc::templates::catalogue
