#include "templates/catalogue.h"
#include "templates/catalogue/urinary_vessels_support.h"
#include "templates/rule_support.h"

#include <array>

// 右腿血管 (30) and 左腿血管 (31): one list and one rule; the composer passes the
// side word S. The rule writes an arterial and a venous paragraph, each ended by
// CR LF, one line per item.
namespace hc::templates::catalogue {
namespace {

// Every text stays whole on one line, to be searched and compared as written.
// clang-format off

using uro::concat;

constexpr std::array<std::string_view, 12> kDiseases {
    "动脉硬化闭塞症", // a
    "闭塞性脉管炎", // b
    "急性动脉栓塞", // c
    "真性动脉瘤", // d
    "假性动脉瘤", // e
    "夹层动脉瘤", // f
    "动静脉瘘", // g
    "深静脉瓣功能不全", // h
    "穿静脉瓣功能不全", // i
    "浅静脉瓣功能不全", // j
    "深静脉血栓形成", // k
    "血栓性静脉炎", // l
};

// "{S}" inside a text stands for the side word.
constexpr std::string_view kSide = "{S}";

// One item line: S + description + [CDFI clause / "。"].
struct Line {
    std::string_view marker;
    std::string_view description;
    std::string_view clause;
};

constexpr std::array<Line, 7> kArterialLines { {
    { "a",
        "动脉内膜粗糙，管壁增厚，回声增强，血管呈不规则扭曲，在动脉管腔内见一高/低回声附壁斑块，大小mmXmmXmm，形态不规则，表面不光滑，内部回声不均，斑块处管腔变窄，内径mm//斑块处管腔闭塞",
        "，CDFI斑块处血流形态不规则，血流变细，局部血流色彩明亮呈五彩镶嵌血流，PW频带增宽，峰值流速cm/s，RI，舒张期反向血流消失。//CDFI闭塞处彩色血流信号中断，PW闭塞处及下端未见血流信号。" },
    { "b",
        "动脉血管内膜呈弥漫性不均匀性增厚，呈节段性细窄，正常部分与病变部分界限分明，与其伴行的静脉内膜粗糙不光滑，在动脉腔内见一异常实质性低、等回声团，大小mmXmmXmm，形态不规则，表面不光滑，管腔闭塞",
        "，CDFI彩色血流呈节段形态不规则，血流变细，PW峰值流速减慢，cm/s，RI，舒张期反向血流消失。//CDFI闭塞处彩色血流信号中断，PW闭塞处及下端未见血流信号。" },
    { "c", "动脉管腔内见一实性低、高回声团块填塞血管腔，大小mmXmmXmm，近心端较整齐，内部回声不均",
        "，CDFI（团块完全栓塞血管）彩色血流于栓塞部位突然中断，于中断处出现红蓝血流，PW血管栓塞处及远端无血流频谱。//CDFI（团块不完全栓塞血管）团块边缘见彩色血流呈不规则细条状或红蓝色点状，远端动脉通畅可见彩色血流，但充盈欠佳，色彩暗淡，血流变细，PW栓塞区域内血流速度快，频窗消失，远端血流呈低速低阻，单相连续性，酷似静脉血流频谱。" },
    { "d",
        "动脉血管腔局部膨大呈梭形/囊球形，大小mmXmmXmm，膨大处内膜粗糙，管壁连续性尚好，腔内未见异常实质性回声//腔内见一mmXmm异常实质性回声附于管壁",
        "，CDFI膨大的血管腔内可见红蓝相间的涡流，PW检测为杂乱无章的低速血流，cm/s。" },
    { "e",
        "动脉旁见一类圆形博动性囊样无回声区通过一欠光滑窦道与动脉相通，无回声区大小mmXmmXmm，囊壁为周围组织，囊腔内血流呈云雾状随动脉博动而往返流动",
        "，CDFI见囊腔内呈红蓝各半的旋流/稀疏血流，窦道内见鲜亮的红色和蓝色交替血流束，PW窦道内呈往返运动的双相血流频谱。" },
    { "f",
        "动脉局部动脉壁内膜分离，分离的内膜呈线状回声将管腔分隔成真假两个腔，分离的内膜回声随心动周期不停地摆动，收缩期摆动的方向指向假腔",
        "，CDFI真腔中血流正常/轻度紊乱，假腔内呈紊乱血流信号，假腔入口处血流收缩期由真腔流向假腔，舒张期由假腔流向真腔，PW真腔血流速度与正常基本相同，为层流频谱，假腔中血流缓慢/测不到血流信号，入口处探及收缩期由真腔流向假腔和舒张期由假腔流入真腔的血流频谱。" },
    { "g",
        "动脉血管形态结构失常，动、静脉局限性扩张呈梭形，内径分别为mm、mm，血管内呈一致性暗区，动静脉之间见一洞口状/管状异常瘘口连通动静脉",
        "，CDFI见色彩明亮的血流柱从动脉通过瘘口进入静脉，PW瘘口内呈收缩期大于舒张期的全心动周期连续性血流频谱，峰值流速cm/s。" },
} };

// Venous lines in their written order: k, l, h, i, j (a thrombosis always comes first).
constexpr std::array<Line, 5> kVenousLines { {
    { "k",
        "静脉管径增宽，静脉至静脉水平段管腔内可见实质性回声低、等回声团部分/完全占据血管腔，探头加压管腔不能被压瘪。{S}侧下肢及足部皮下浅筋膜层增厚，回声轻度增强，深浅筋膜之间可探及不规则低回声带，散布于增厚的浅筋膜层的深面，以小腿下端及足背部为重",
        "。CDFI(完全栓塞时)病变处及其近端无彩色血流信号，PW病变区及其近、远端未取到血流频谱信号。//CDFI(部分栓塞时)于低、等回声团边缘或中间有条带状或点状彩色血流，血流束明显变细，粗细不一，PW非病变部位取样时可探及连续性血流频谱，不随呼吸运动而变化。" },
    { "l",
        "静脉局部曲张，管径增宽明显，管壁不均匀增厚，管壁回声增强，血管腔内可见实质性低、等回声团部分/完全占据血管腔，探头加压管腔不能被压瘪",
        "，CDFI病变区域内无明显血流信号//呈一侧充盈缺损样改变。" },
    { "h", "静脉管径增宽，内径约mm，管壁光滑，静脉瓣相对短小，边缘较模糊，探头加压后管腔能被完全压瘪，",
        "，CDFI增宽的静脉血流信号充盈完整，瓦氏试验、远端肢体挤压试验静脉内探及持续反流信号约秒。" },
    { "i",
        "下肢处探及扩张的穿静脉，内径约mm，扩张的穿静脉相对应的皮下浅筋膜层增厚，回声减低，其内可见扩张的浅静脉",
        "，挤压肢体近段/远段可见扩张的穿静脉内逆流信号显示。" },
    { "j", "隐静脉增宽，内径约mm，其远端浅静脉扩张纡曲，探头加压后管腔能被完全压瘪，内膜光滑，管腔内透声好",
        "，CDFI {S}隐静脉及其远端浅静脉血流信号充盈完整，瓦氏试验、远端肢体挤压试验隐静脉探及持续反流信号约秒。" },
} };

constexpr std::string_view kOtherArteries
    = "下肢其他动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速等在正常范围。";
constexpr std::string_view kNormalArteries
    = "股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速等在正常范围。";
constexpr std::string_view kOtherVeins
    = "下肢其他静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。";
constexpr std::string_view kNormalVeins
    = "股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。";

constexpr std::string_view kIndent = "    ";

// The item lines of one paragraph, each on its own indented line; then the closing
// line for the other vessels, or the normal line when no item is present.
template <std::size_t N>
std::string paragraph(std::string_view selection, const std::array<Line, N>& lines, std::string_view side,
    std::string_view otherVessels, std::string_view normal, bool cdfi)
{
    std::string text;
    for (const Line& line : lines) {
        if (!has(selection, line.marker))
            continue;
        if (!text.empty())
            text += "\r\n";
        text += concat(kIndent, side, replaceAll(std::string(line.description), kSide, side),
            cdfiClause(cdfi, replaceAll(std::string(line.clause), kSide, side)));
    }
    if (text.empty())
        return concat(kIndent, side, normal);
    return concat(text, "\r\n", kIndent, side, otherVessels);
}

// The fixed closing texts keep their CDFI/PW wording in both report types.
FindingsResult legVesselsFindings(std::string_view selection, std::string_view side, bool cdfi)
{
    return { concat(paragraph(selection, kArterialLines, side, kOtherArteries, kNormalArteries, cdfi), "\r\n",
                 paragraph(selection, kVenousLines, side, kOtherVeins, kNormalVeins, cdfi), "\r\n"),
        true };
}

// clang-format on

} // namespace

const OrganCatalogue& legVessels()
{
    static const OrganCatalogue c { kDiseases, legVesselsFindings };
    return c;
}

} // namespace hc::templates::catalogue
