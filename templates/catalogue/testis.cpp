#include "templates/catalogue.h"
#include "templates/catalogue/superficial_support.h"

// 右睾丸 (organ 17) and 左睾丸 (organ 18): one list and one findings rule. The side
// word is "右", "左", or "双" when both testes have identical selection strings.
namespace hc::templates::catalogue {
namespace {

using superficial::Described;

// Texts stay on one line each, so they can be read against the list.
// clang-format off
constexpr std::string_view kDiseases[] = {
    "睾丸炎", // a
    "睾丸鞘膜积液", // b
    "睾丸扭转", // c
    "附睾丸炎", // d
    "精索静脉曲张", // e
};

constexpr std::string_view kNormalSize = "侧睾丸大小形态正常，";
constexpr std::string_view kCapsule = "包膜完整，";
constexpr std::string_view kNormalParenchyma = "实质回声细密均匀，内未见明显异常回声，";
constexpr std::string_view kNormalEpididymis = "附睾头大小形态正常，内未见明显占位性回声。";

// a 睾丸炎
constexpr std::string_view kOrchitisSize = "侧睾丸增大，大小mmXmmXmm，";
constexpr Described kOrchitisParenchyma{ "内部回声不均匀，可见多个形态不规则片状回声减低区", "，CDFI睾丸内可见丰富彩色血流信号，PW呈高速低阻血流。" };

// c 睾丸扭转, over a
constexpr std::string_view kTorsionSize = "侧睾丸稍增大，大小mmXmmXmm，";
constexpr Described kTorsionParenchyma{ "内部回声减低，可见多个形态不规则片状回声减低区", "，CDFI睾丸及附睾内未见血流信号。" };
constexpr std::string_view kTorsionSheath = "鞘膜腔内见少量无回声区包绕睾丸。";

// d 附睾丸炎: written after the side word
constexpr Described kEpididymitis{ "附睾增大，以头尾部为重，表面尚光滑，头尾部实质回声减低不均", "，CDFI附睾内低回声区可见丰富彩色血流信号，PW呈高速低阻血流。" };

// b 睾丸鞘膜积液, over the sheath of c
constexpr std::string_view kHydrocele = "鞘膜腔内见无回声区，最宽达mm。";

// e 精索静脉曲张
constexpr Described kVaricocele{ "精索走行区见多发迂曲管状无回声，内径≥2mm", "，CDFI无回声内见彩色血流信号。" };

// b has no CDFI clause.
constexpr std::string_view kCdfiItems = "acde";

// clang-format on

FindingsResult testisFindings(std::string_view selection, std::string_view side, bool cdfi)
{
    std::string size(kNormalSize);
    std::string parenchyma(kNormalParenchyma);
    if (has(selection, "a")) {
        size = kOrchitisSize;
        parenchyma = superficial::render(kOrchitisParenchyma, cdfi);
    }

    std::string epididymis(kNormalEpididymis);
    std::string sheath;
    if (has(selection, "c")) {
        parenchyma = superficial::render(kTorsionParenchyma, cdfi);
        sheath = kTorsionSheath;
        epididymis.clear();
        size = kTorsionSize;
    }

    if (has(selection, "d"))
        epididymis = std::string(side) + superficial::render(kEpididymitis, cdfi);

    if (has(selection, "b"))
        sheath = kHydrocele;

    std::string cord;
    if (has(selection, "e"))
        cord = superficial::render(kVaricocele, cdfi);

    FindingsResult result;
    result.text = standardFinish(
        std::string(side) + size + std::string(kCapsule) + parenchyma + epididymis + sheath + cord);
    result.cdfiStated = superficial::hasAny(selection, kCdfiItems);
    return result;
}

} // namespace

const OrganCatalogue& testis()
{
    static const OrganCatalogue c { kDiseases, &testisFindings };
    return c;
}

} // namespace hc::templates::catalogue
