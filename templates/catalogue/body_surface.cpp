/*
 * Holds the body-surface catalogue: a disease list of 29 items marked a to z, then 0 to 2, and a
 * findings table in the same order. The findings rule walks that table once and appends the text
 * of each item whose marker the selection has. The catalogue function pairs the list and the rule
 * in one static object.
 */
#include "templates/catalogue.h"
#include "templates/catalogue/superficial_support.h"

// 体表检查 (organ 32): disease list and findings rule. The findings are the texts of
// the present items in list order, each a description and its CDFI clause, joined
// without a finish.
namespace hc::templates::catalogue {
namespace {

using superficial::Described;

// Texts stay on one line each, so they can be read against the list.
// clang-format off
constexpr std::string_view kDiseases[] = {
    "淋巴结反应性增生", // a
    "急性淋巴结炎", // b
    "慢性淋巴结增生", // c
    "淋巴结结核", // d
    "霍奇金氏病", // e
    "非霍奇金淋巴瘤", // f
    "淋巴结转移癌", // g
    "膝关节退行性变", // h
    "髌上囊积液", // i
    "腘窝囊肿", // j
    "滑膜/腱鞘囊肿", // k
    "软组织脂肪瘤", // l
    "软组织血管瘤", // m
    "软组织纤维瘤", // n
    "弹力纤维瘤", // o
    "神经纤维瘤", // p
    "神经鞘瘤", // q
    "皮脂腺囊肿", // r
    "表皮样囊肿", // s
    "假性动脉瘤", // t
    "蜂窝组织炎", // u
    "软组织脓肿", // v
    "软组织血肿", // w
    "软组织淋巴水肿", // x
    "男性乳腺增生", // y
    "女童乳腺发育", // z
    "腹股沟斜疝", // 0
    "腹股沟直疝", // 1
    "股疝", // 2
};

// Shared by two items each.
// a and c
constexpr std::string_view kReactiveClause = "，CDFI结节内及门区未见明显血流信号。//CDFI结节内见点状血流信号，结节门区可见点条状血流信号，Vmax4.2±0.21cm/s，RI0.50±0.03。";
// e and f
constexpr std::string_view kHodgkinDescription = "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，隐约可见包膜，中央回声略高周边回声极低而均匀，可见类似肾门样结构";

// One table row: the marker looked for in the selection, the description and CDFI clause handed to
// superficial::render, and the item's share in the result's cdfiStated flag.
struct BodySurfaceItem {
    std::string_view marker;
    Described finding;
    // False only for h, whose sentence carries no CDFI clause; any one true item among those
    // selected is enough to set the result's flag.
    bool cdfiStated;
};

// In list order; every item but h (no clause) states CDFI.
constexpr BodySurfaceItem kFindings[] = {
    { "a", { "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，内部回声尚均，中央回声略高周边回声略低，可见类似肾门样结构", kReactiveClause }, true },
    { "b", { "皮下mm处见一类圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，内部呈均质细点状弱回声，可见类似肾门样结构", "，CDFI结节内见小点状血流信号，结节门区偶见点条状血流信号，Vmax8.1±0.29cm/s，RI0.52±0.03。" }, true },
    { "c", { "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面欠光滑，内部回声欠均，中央回声略高周边回声略低，可见类似肾门样结构", kReactiveClause }, true },
    { "d", { "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚欠规则，内部回声较低且不均，可见散在点状强回声/不规则液性暗区", "，CDFI结节内未见血流信号。" }, true },
    { "e", { kHodgkinDescription, "，CDFI内部血流信号极丰富，可见门区进入的动脉分支向结节内四周放射，支尖大多未达包膜区，Vmax13.0±0.90cm/s，RI0.73±0.04。" }, true },
    { "f", { kHodgkinDescription, "，CDFI内部血流信号极丰富，可见门区进入的动脉分支向结节内四周爪样放射，支尖大多到达包膜区，Vmax13.1±1.02cm/s，RI0.8±0.03。" }, true },
    { "g", { "皮下mm处见一近圆形形态不规整低回声结节，大小mmXmmXmm，边界不光滑，被膜断续可见，内部回声较低，可见类似肾门样结构", "，CDFI结节内中央及周边血流信号都丰富，门区小动脉可见，Vmax9.0±0.28cm/s，RI0.66±0.03。" }, true },
    { "h", { "膝关节滑车软骨厚度正常/变薄/厚薄不均/局部缺损，内呈均匀弱回声/内部回声增强，软骨表面回声变模糊，关节腔无积液/积液厚mm，内外侧半月板无突出/向外突出mm，半月板内部回声连续/内见裂隙样低回声/内见一mmXmm无回声区伴后方回声增强，膝关节边缘骨皮质规整/见mmXmm骨皮质突起(骨赘)。", "", "" }, false },
    { "i", { "髌骨上方皮下mm处见一mmXmmXmm囊性无回声区，囊壁清晰光滑/囊壁滑膜增厚呈低回声结节状或绒毛状在无回声区内飘动，囊内容物透声好/囊腔内见一mmXmm可移动高回声游离体", "，CDFI囊壁未见血流信号/可见点条状血流信号。" }, true },
    { "j", { "腘窝皮下mm处见一圆形或者椭圆形囊性无回声区，大小mmXmmXmm，囊壁清晰光滑，囊内容物透声好，可/未见囊肿有蒂状管道与深部膝关节腔相连", "，CDFI无回声区未见血流信号。" }, true },
    { "k", { "皮下mm处见一椭圆形无回声区，大小mmXmmXmm，边界清楚，壁薄无搏动，后方回声增强", "，CDFI无回声区内未见血流信号。" }, true },
    { "l", { "皮下mm处见一类圆形高/等/低回声肿物，大小mmXmmXmm，边界清楚，有完整包膜，内部可见散在分布或交织的线样、短线样强回声，活动度大，挤压可变形", "，CDFI未见明显血流信号。" }, true },
    { "m", { "皮下mm处见一形态不规则肿物，大小mmXmmXmm，边界尚清，团块内可见点、条状及迂曲管状无回声，呈蜂窝状", "，CDFI肿物内偶见血流信号。//CDFI肿物内血流信号丰富。" }, true },
    { "n", { "皮下mm处见一类圆形低回肿物，大小mmXmmXmm，与周围组织分界清晰，有包膜，内部回声分布均匀", "，CDFI肿物内无血流信号。" }, true },
    { "o", { "皮下mm处见一不均质中高回声肿物，大小mmXmmXmm，边界不清，无包膜，内部条索样高低回声相间", "，CDFI肿物内无血流信号。" }, true },
    { "p", { "皮下mm处见一类圆形低回肿物，大小mmXmmXmm，有包膜，边界清晰光滑，内部呈均质低回声，后方回声无增强，（肿物长轴两端可见逐渐变细的鼠尾状低回声带）", "，CDFI肿物内可见少许血流信号。" }, true },
    { "q", { "皮下mm处见一类圆形低回肿物，大小mmXmmXmm，有包膜，边界清晰光滑，内部呈均质低回声，（发生坏死出血时内见小的低回声暗区），后方回声增强，（肿物长轴两端可见逐渐变细的鼠尾状低回声带）", "，CDFI肿物内可见少许血流信号。" }, true },
    { "r", { "皮下见一与表皮相接的类圆形肿物，大小mmXmmXmm，边界清晰光滑有完整包膜，内部呈不均匀密集点状回声，加压见内部光点流动，后方回声增强", "，CDFI肿物内部无血流信号。" }, true },
    { "s", { "皮下mm处见一类圆形低/无回声肿物，大小mmXmmXmm，壁薄边界清晰，内部回声不均，（典型的呈洋葱皮样层状改变），加压见内部光点流动，后方回声增强", "，CDFI肿物内部无血流信号。" }, true },
    { "t", { "皮下mm处见一类圆形博动性囊样无回声区通过一欠光滑窦道与其旁的动脉相通，无回声区大小mmXmmXmm，囊壁为周围组织，内见细小流沙样回声随动脉博动而往返流动", "，CDFI见囊腔内呈红蓝相间的涡流，窦道内见鲜亮的红色和蓝色交替血流束，PW窦道内呈往返交替的血流频谱。" }, true },
    { "u", { "皮下软组织肿胀回声减低不均，组织层次欠清，皮下脂肪小叶被不规则裂隙样弱回声带包绕呈弥漫性实性岛状回声，呈铺路石征，病变区与正常组织分界不清", "，CDFI病灶内部及周边血流信号增多。" }, true },
    { "v", { "皮下mm处见一不规则不均质低/弱回声区，边界模糊/边界清晰/壁厚而毛糙，大小mmXmmXmm，加压压痛明显，可见内部光点流动，后方回声稍增强，周边软组织肿胀不均", "，CDFI病灶内未探及血流信号，周边软组织血流信号增多。" }, true },
    { "w", { "皮下mm处见一不均质低回声区，大小mmXmmXmm，边界尚清", "，CDFI病灶内未探及血流信号，周边软组织偶见血流信号。" }, true },
    { "x", { "皮下层明显增厚，内可见不规则条形无回声，管径不一，呈蛇行状广泛分布于皮下层", "，CDFI未见血流信号。" }, true },
    { "y", { "乳头后方可见以乳头为中心的盘状低回声组织，无包膜，内部回声欠均呈粗大条状或斑片状，厚约4—13mm，其深部为胸大肌，界限分明", "，CDFI未见血流信号。" }, true },
    { "z", { "乳头后方可见以乳头为中心的近似扇形分布的不均质低回声组织，边缘不清，最厚处约mm，其深部为胸大肌", "，CDFI未见血流信号。" }, true },
    { "0", { "腹股沟区肿物扫查见皮下mm处一mmXmmXmm囊实混合性包块，位于腹股沟韧带上方，呈囊袋状，内可见肠管蠕动、液体气体回声，用力鼓肚增腹压时可见其内容物增多，有一通道与腹腔相通，其内口位于腹股沟韧带中点外侧", "，CDFI可见腹壁下动脉绕行于包块后内侧，包块内肠管壁可探及少许斑点状血流信号。" }, true },
    { "1", { "腹股沟区肿物扫查见皮下mm处一mmXmmXmm囊实混合性包块，位于腹股沟韧带上方，呈囊袋状，内可见肠管蠕动、液体气体回声，用力鼓肚增腹压时可见其内容物增多，有一通道与腹腔相通，其内口位于腹股沟韧带中点内侧", "，CDFI可见腹壁下动脉绕行于包块外侧，包块内肠管壁可探及少许斑点状血流信号。" }, true },
    { "2", { "大腿根部腹股沟区肿物扫查见皮下mm处一mmXmmXmm囊实混合性包块，位于腹股沟韧带下方，股静脉内上方，呈囊袋状，内偶见肠管蠕动", "，CDFI可见包块位于股静脉内上方，包块内容物可探及少许斑点状血流信号。" }, true },
};

// clang-format on

FindingsResult bodySurfaceFindings(std::string_view selection, std::string_view /*side*/, bool cdfi)
{
    // Starts empty, so with no marker present the text is empty and cdfiStated stays false.
    FindingsResult result;
    // The text follows table order, not selection order: when both a and c are selected, a's
    // sentence comes first, then c's.
    for (const auto& item : kFindings) {
        // Each row is visited once, so a marker that appears twice in the selection still adds its
        // text only once.
        if (!has(selection, item.marker))
            continue;
        // Rendered texts are appended back to back, with nothing between items and no finish after
        // the last one.
        result.text += superficial::render(item.finding, cdfi);
        // Or-ing keeps the flag set once any chosen item states CDFI: h alone leaves it false,
        // while h with a sets it true.
        result.cdfiStated = result.cdfiStated || item.cdfiStated;
    }
    return result;
}

} // namespace

// Returns the same object on every call, so a caller may keep the reference.
const OrganCatalogue& bodySurface()
{
    // Built on the first call; the array converts to the catalogue's span, and the rule is stored
    // by address.
    static const OrganCatalogue c { kDiseases, &bodySurfaceFindings };
    return c;
}

} // namespace hc::templates::catalogue
