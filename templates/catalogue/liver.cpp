#include "templates/catalogue.h"
#include "templates/rule_support.h"

#include <array>

// 肝脏 (8). Slots in output order: size, surface, margin, parenchyma, ducts,
// hepatic veins, intrahepatic ducts, portal vein, extrahepatic ducts; the items
// are applied in the order below, a later item overriding an earlier one.
namespace hc::templates::catalogue {
namespace {

// Texts stay whole on their lines, to be held against the lists and rules as written.
// clang-format off

constexpr std::array<std::string_view, 25> kDiseases{
    "肝增大",         // a
    "脂肪肝",         // b
    "非均匀性脂肪肝", // c
    "肝淤血",         // d
    "肝囊肿",         // e
    "血管瘤",         // f
    "肝内钙化",       // g
    "肝内胆管结石",   // h
    "左右肝管结石",   // i
    "肝外胆管结石",   // j
    "肝外胆管蛔虫",   // k
    "肝内胆管扩张",   // l
    "肝外胆管扩张",   // m
    "肝脓肿早期",     // n
    "肝脓肿不全液化", // o
    "肝脓肿完全液化", // p
    "肝炎性假瘤",     // q
    "局灶性增生",     // r
    "慢性肝病",       // s
    "肝硬化",         // t
    "肝腺瘤",         // u
    "肝细胞癌",       // v
    "肝胆管癌",       // w
    "肝转移癌",       // x
    "壶腹部癌",       // y
};

// Items whose text carries a CDFI clause (†).
constexpr std::string_view kCdfiItems = "efnopqruvwxy";

// A lesion text: the part before its CDFI clause, then the clause.
struct Lesion {
    std::string_view marker;
    std::string_view lead;
    std::string_view withCdfi; // without the flag: "。"
};

// 6. Lesions added to the end of parenchyma, in this order.
constexpr std::array<Lesion, 4> kEarlyLesions{{
    {"e", "肝叶实质内探及一类圆形薄壁囊肿，大小mmXmmXmm，内透声好，后方回声增强", "，CDFI囊肿内无彩色血流信号。"},
    {"f", "肝叶实质内探及一类圆形低中高回声团块，大小mmXmmXmm，内部回声欠均匀，边缘回声清晰略增强无声晕",
     "，CDFI病灶内部及周边未见血流信号。"},
    {"g", "肝叶实质内探及一强回声团伴声影，大小mmXmm，", ""},
    {"h", "肝叶探及沿肝内胆管走行方向分布的斑点样、串珠样、条带样强回声。", ""},
}};

// 9. More lesions added to the end of parenchyma, in this order (w also empties ducts).
constexpr std::array<Lesion, 9> kLateLesions{{
    {"n", "肝叶实质内探及一不均质低回声区，大小mmXmmXmm，边缘模糊，后方回声无明显改变", "，CDFI病灶周边血流丰富。"},
    {"o", "肝叶实质内探及一混合回声区，大小mmXmmXmm，边缘模糊，周围有mm宽环形低回声带，内部不规则无回声区内散在斑片状高回声",
     "，CDFI病灶周边血流丰富。"},
    {"p", "肝叶实质内探及一无回声区，大小mmXmmXmm，边缘模糊，周围有mm宽环形低回声带，内壁不整，无回声区内漂浮点状低回声",
     "，CDFI病灶周边血流丰富。"},
    {"q", "肝叶见一类圆形/不规则形欠均质低回声区，大小mmXmmXmm，边界欠/清晰，无包膜无声晕，后方回声无明显改变",
     "，CDFI：病灶内部及周边未见明显的血流信号。"},
    {"r", "肝叶见一形态欠规则高/低/等回声区，大小mmXmmXmm，边界清晰，无声晕，病灶中央可见星芒样发出细条索样高回声向周围放射状分布",
     "，CDFI：病灶中央有粗大动脉向四周放射，呈高速低阻动脉血流。"},
    {"u", "肝叶见一类圆形低/等/高回声区，大小mmXmmXmm，内部回声均匀细密，边界清晰有包膜，后方回声无改变",
     "，CDFI：病灶内见丰富点条状血流信号，其周边可见彩色血流环绕或分支进入病灶内，PW可探及持续低速静脉频谱及低速低阻动脉频谱。"},
    {"v", "肝叶实质内探及一类圆形欠均质回声团块，大小mmXmmXmm，边缘有低回声晕",
     "，CDFI团块周边见彩色血流环绕，内部血流信号丰富，呈高速高阻频谱。//，CDFI团块周边见彩色血流绕行，内部未见明显血流信号。"},
    {"w", "肝叶实质内探及一类圆形欠均质回声团块，大小mmXmmXmm，边界模糊，团块周围肝内胆管壁增厚向管腔隆起，病灶阻塞胆管致远端小胆管扩张",
     "，CDFI团块内部血流稀少。"},
    {"x", "肝叶实质内探及多个类圆形欠均质高/等/低回声团块，最大的mmXmmXmm，边界欠清有声晕呈靶环征，内部回声不均",
     "，CDFI团块周边见彩色血流绕行，内部未见明显血流信号。"},
}};

// 10. y: added to extrahepatic ducts.
constexpr Lesion kAmpullaryCarcinoma{
    "y", "肝外胆管扩张，内径mm，胆总管末端见一不规则不均质低回声团块，大小mmXmmXmm，边缘模糊", "，CDFI内部见点状血流信号。"};

std::string lesionText(const Lesion& lesion, bool cdfi)
{
    std::string text(lesion.lead);
    if (!lesion.withCdfi.empty())
        text += cdfiClause(cdfi, lesion.withCdfi);
    return text;
}

FindingsResult findings(std::string_view sel, std::string_view /*side*/, bool cdfi)
{
    const auto on = [sel](std::string_view marker) { return has(sel, marker); };

    // 1.
    std::string size = on("a") ? "肝脏增大，左叶前后径mm，右叶最大斜径mm，"
                               : "肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，";
    // 2.
    std::string parenchyma = on("s") ? "实质回声弥漫性增粗，" : "实质回声均匀，";
    // 3.
    std::string ducts;
    if (on("c")) {
        ducts = "肝脏管状结构无扩张/不欠清晰，";
        parenchyma = "实质回声细密增强，深部肝组织回声衰减，肝叶实质内见一欠规则均匀低回声区，范围mmXmm，边缘清晰无声晕，低回声区无血管绕行或中断现象。";
    } else if (on("b")) {
        ducts = "肝脏管状结构无扩张/不欠清晰，";
        parenchyma = "实质回声细密增强，深部肝组织回声衰减。";
    } else {
        ducts = "肝脏管状结构无扩张，";
    }
    // 4.
    std::string hepaticVeins;
    if (on("d")) {
        hepaticVeins = "肝静脉增宽，内径mm,";
        ducts.clear();
        parenchyma = "实质回声减低均匀，";
    }
    // 5.
    std::string surface = "被膜光滑连续，";
    std::string margin;
    if (on("t")) {
        surface = "表面不光滑呈波浪状，";
        margin = "肝缘钝，";
        parenchyma = "实质回声粗糙增强，";
        ducts.clear();
        hepaticVeins = "肝静脉变细走行迂曲，";
    }
    // 6.
    for (const Lesion& lesion : kEarlyLesions)
        if (on(lesion.marker))
            parenchyma += lesionText(lesion, cdfi);
    // 7.
    std::string intrahepaticDucts;
    if (on("i")) {
        intrahepaticDucts = "左右肝管内探及一等/高回声团伴声影，大小mmXmm，阻塞部位以上肝管扩张，";
        ducts.clear();
    } else if (on("l")) {
        intrahepaticDucts = "肝内胆管树叉样扩张，";
        ducts.clear();
    }
    // 8. k overrides j; m only when none of j, k, y is present.
    std::string extrahepaticDucts;
    if (on("j")) {
        extrahepaticDucts = "肝外胆管管腔增宽，内径mm，内探及一等/高回声团伴声影，大小mmXmm。";
        ducts.clear();
    }
    if (on("k")) {
        extrahepaticDucts = "肝外胆管内探及一条平行双线状强回声带，宽2—5mm，前端圆钝，有蠕动，近端胆管轻度扩张。";
        ducts.clear();
    }
    if (on("m") && !on("j") && !on("k") && !on("y")) {
        extrahepaticDucts = "肝外胆管增宽，内径mm，远端因胃肠气体干扰未显示。";
        ducts.clear();
    }
    // 9.
    for (const Lesion& lesion : kLateLesions) {
        if (!on(lesion.marker))
            continue;
        parenchyma += lesionText(lesion, cdfi);
        if (lesion.marker == "w")
            ducts.clear();
    }
    // 10.
    if (on(kAmpullaryCarcinoma.marker)) {
        extrahepaticDucts += lesionText(kAmpullaryCarcinoma, cdfi);
        ducts.clear();
    }
    // 11.
    const std::string portalVein = "门静脉主干内径mm，";
    if (extrahepaticDucts.empty())
        extrahepaticDucts = "肝外胆管内径mm。";
    // 12.
    return {standardFinish(size + surface + margin + parenchyma + ducts + hepaticVeins + intrahepaticDucts + portalVein
                           + extrahepaticDucts),
            hasAny(sel, kCdfiItems)};
}

// clang-format on

} // namespace

const OrganCatalogue& liver()
{
    static const OrganCatalogue c { kDiseases, &findings };
    return c;
}

} // namespace hc::templates::catalogue
