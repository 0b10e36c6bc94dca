/*
 * Builds a repeatable stream of made-up examinations from one std::mt19937_64. The constructor
 * first draws six report pictures. Each next() then draws a date slot and a kFindings row, which
 * sets sex, pregnancy, department and body part. It goes on to particulars from the name, street
 * and doctor tables, and findings and impression composed through the quick-template code. Every
 * value comes from that one generator in a fixed order of calls, so adding, removing or reordering
 * any draw changes all output after it for the same seed.
 */
#include "tools/samples/sample_examinations.h"

#include "platform/imaging.h"
#include "templates/findings_composer.h"
#include "templates/organ_table.h"
#include "templates/quick_template.h"
#include "texttools/conclusion_composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace hc::samples {

using namespace hc::records;

namespace {

// clang-format off
constexpr std::array<std::string_view, 40> kSurnames{
    "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱",
    "胡", "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯",
    "邓", "曹", "彭", "曾", "肖", "田", "董", "袁", "潘", "于", "蒋", "欧阳",
};

constexpr std::array<std::string_view, 60> kGiven{
    "伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟",
    "涛", "明", "超", "秀兰", "霞", "平", "刚", "桂英", "建华", "文", "华", "红", "玉兰", "建国", "志强",
    "淑珍", "海燕", "晓东", "雪梅", "子涵", "浩然", "欣怡", "宇轩", "梓萱", "俊杰", "丹", "萍", "鑫", "斌", "倩",
    "婷", "晨", "佳", "颖", "琳", "凤英", "春梅", "德明", "国庆", "立新", "永红", "思远", "一鸣", "雨桐", "紫涵",
};

// clang-format on

// Who an examination is for: only women, only men, or either.
enum class Sex { Any, Female, Male };

struct Finding {
    Sex sex;
    bool pregnancy;
    std::string_view findings;
    std::string_view impression;
    std::string_view part; // body part when the address label reads "部位"
};

constexpr std::array<Finding, 12> kFindings { {
    { Sex::Any, false,
        "肝脏大小形态正常，包膜光滑，实质回声均匀，肝内管道结构清晰，门静脉内径正常。\r\n"
        "胆囊大小正常，壁光滑，腔内未见明显异常回声。\r\n胰腺、脾脏大小形态正常，实质回声均匀。",
        "肝、胆、胰、脾未见明显异常", "上腹部" },
    { Sex::Any, false,
        "肝脏形态饱满，包膜光滑，实质回声细密增强，后方回声衰减，肝内管道结构显示欠清。\r\n"
        "胆囊大小正常，壁光滑，腔内未见明显异常回声。",
        "脂肪肝", "肝脏" },
    { Sex::Any, false,
        "肝脏大小形态正常，实质回声均匀。\r\n胆囊大小约7.2×2.8cm，壁毛糙，腔内可见一强回声团，大小约0.8×0."
        "6cm，"
        "后伴声影，随体位改变而移动。",
        "胆囊结石", "胆囊" },
    { Sex::Any, false,
        "甲状腺大小形态正常，包膜完整，右叶内可见一低回声结节，大小约0.5×0.4cm，边界清，形态规则。\r\n"
        "CDFI：结节周边可见少许血流信号。",
        "甲状腺右叶结节（TI-RADS 3类）", "甲状腺" },
    { Sex::Any, false,
        "双肾大小形态正常，包膜光滑，左肾中部可见一强回声，大小约0.4cm，后伴声影。右肾未见明显异常。\r\n"
        "膀胱充盈可，壁光滑，腔内未见明显异常回声。",
        "左肾结石", "泌尿系" },
    { Sex::Female, false,
        "子宫前位，大小约5.1×4.3×3.8cm，形态规则，肌层回声均匀，内膜厚约0."
        "8cm。\r\n双侧附件区未见明显异常回声。",
        "子宫及双附件未见明显异常", "子宫附件" },
    { Sex::Female, true,
        "子宫增大，宫腔内可见一妊娠囊，大小约2.5×2.0cm，囊内可见胎芽，长约0.9cm，可见原始心管搏动。",
        "宫内早孕，活胎（约7周）", "子宫" },
    { Sex::Female, false,
        "双侧乳腺腺体层增厚，结构紊乱，回声不均。左乳外上象限可见一低回声结节，大小约1.0×0."
        "6cm，边界清，形态规则。\r\n"
        "双侧腋下未见明显肿大淋巴结。",
        "1.双侧乳腺增生\r\n2.左乳实性结节（BI-RADS 3类）", "乳腺" },
    { Sex::Male, false,
        "前列腺大小约4.8×3.6×3.5cm，形态饱满，内腺增大，回声不均，可见点状强回声。\r\n膀胱充盈可，壁光滑。",
        "前列腺增生伴钙化", "前列腺" },
    { Sex::Any, false,
        "双侧颈动脉内中膜增厚，厚约0.11cm，左侧颈总动脉分叉处可见一低回声斑块，大小约1.2×0.2cm。\r\n"
        "CDFI：管腔内血流充盈尚可。",
        "1.双侧颈动脉内中膜增厚\r\n2.左侧颈动脉斑块形成", "颈部血管" },
    { Sex::Any, false,
        "各房室腔大小正常，室间隔及左室后壁厚度正常，运动协调。各瓣膜形态、活动未见明显异常。\r\n"
        "CDFI：二尖瓣可见少量反流信号。",
        "二尖瓣少量反流", "心脏" },
    { Sex::Any, false,
        "右下腹麦氏点处可见一管状低回声，直径约0.8cm，壁增厚，周围可见少量液性暗区，探头加压痛明显。",
        "阑尾炎声像", "右下腹" },
} };

// clang-format off
constexpr std::array<std::string_view, 11> kDepartments{
    "内科", "外科", "妇产科", "儿科", "急诊科", "体检中心", "泌尿外科", "消化内科", "心内科", "乳腺外科", "内分泌科",
};

constexpr std::array<std::string_view, 5> kExaminingDoctors{"陈思远", "刘海燕", "王建国", "赵丽", "孙晓东"};

// The two empty entries make no note twice as likely as each worded one: 2 draws in 5.
constexpr std::array<std::string_view, 5> kNotes{"", "", "建议定期复查", "请结合临床", "建议进一步检查"};

constexpr std::array<std::string_view, 6> kStreets{"人民路", "解放路", "中山路", "建设路", "和平街", "滨江路"};

// clang-format on

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t daysFromCivil(int y, int m, int d)
{
    // Counts March as the first month so the leap day ends the year, and January and February
    // belong to the year before. Check: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306, doe
    // 135080, and 4*146097+135080-719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    // Inverse of daysFromCivil on the same March-based 400-year eras; era rounds down for negative
    // values, and z = 0 gives 1970, 1, 1.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// One ultrasound-like frame of the video size: a sector of speckle on black
// with a brighter organ outline, drawn into `image` at column `left`.
void drawFrame(platform::RgbImage& image, int left, std::mt19937_64& random, int variant)
{
    constexpr int kWidth = 720;
    constexpr int kHeight = 576;
    // The sector's apex is at the middle column, 20 pixels above the top row (dy is y + 20), so
    // the fan opens downward.
    const double cx = kWidth / 2.0;
    const double depth = kHeight - 40;
    // Each variant moves the bright organ ring 17 pixels deeper: variant 0 at radius 120, variant
    // 5 at 205.
    const double organRadius = 120 + variant * 17;
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* p = image.row(y) + left * 3;
        for (int x = 0; x < kWidth; ++x, p += 3) {
            const double dx = x - cx;
            const double dy = y + 20.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double angle = std::atan2(dx, dy);
            int value = 0;
            // Only points 30 to 536 pixels from the apex and within 0.7 radians of straight down
            // are lit; everything else gets value 0.
            if (r > 30 && r < depth && std::abs(angle) < 0.7) {
                // A Gaussian ridge about 18 pixels wide around organRadius adds up to 110; a disc
                // of radius 45 at depth 300, shifted 9 pixels per variant, subtracts 70.
                const double organ = std::exp(-std::pow((r - organRadius) / 18.0, 2)) * 110;
                const double cyst = std::hypot(dx + 60 - variant * 9, dy - 300) < 45 ? -70 : 0;
                // Speckle adds 0 to 119 and depth dims by 0.05 per pixel: on the ring at r = 120
                // the value is 30+110-6 plus noise, 134 to 253 before clamping.
                value = static_cast<int>(30 + organ + cyst + static_cast<int>(random() % 120) - r * 0.05);
            }
            value = value < 0 ? 0 : value > 255 ? 255 : value;
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(value);
        }
    }
}

// The report picture of a save: one frame, or two side by side with a small gap,
// at JPEG quality 75.
std::vector<std::uint8_t> samplePicture(std::mt19937_64& random, int variant, bool twoFrames, int shrink)
{
    constexpr int kGap = 37;
    // Two frames give a 1477-pixel width, 720 + 37 + 720; the second frame uses variant + 3 and
    // keeps drawing from the same generator.
    platform::RgbImage image(twoFrames ? 720 * 2 + kGap : 720, 576);
    drawFrame(image, 0, random, variant);
    if (twoFrames)
        drawFrame(image, 720 + kGap, random, variant + 3);
    if (shrink <= 1)
        return platform::encodeJpeg(image, 75);
    // Nearest-neighbour subsampling keeps the top-left pixel of each shrink-by-shrink block, and
    // integer division drops any remainder: shrink 4 turns 720x576 into 180x144.
    platform::RgbImage small(image.width / shrink, image.height / shrink);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            std::copy_n(image.row(y * shrink) + x * shrink * 3, 3, small.row(y) + x * 3);
    return platform::encodeJpeg(small, 75);
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a three-byte Chinese
// character counts once; the 300 and 800 limits below use this count.
std::size_t codePoints(std::string_view utf8)
{
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Findings and impression as the quick templates compose them: organs ticked
// and diseases checked until the findings run to 300-800 characters.
std::pair<std::string, std::string> composedTexts(std::mt19937_64& random)
{
    namespace tpl = hc::templates;
    std::vector<const tpl::OrganRow*> organs;
    for (const tpl::OrganRow& row : tpl::organTable()) {
        if (row.listSize > 0 && tpl::isOrganNumber(row.box))
            organs.push_back(&row);
    }
    // Up to 20 tries, each from an empty QuickState; a try that ends above 800 characters is
    // thrown away whole.
    for (int attempt = 0; attempt < 20; ++attempt) {
        tpl::QuickState state;
        std::vector<int> chosen;
        std::string findings;
        // Adds organs until the findings reach 300 characters or every candidate is used; a pick
        // of an organ already chosen is simply drawn again.
        while (codePoints(findings) < 300 && chosen.size() < organs.size()) {
            const tpl::OrganRow* organ = organs[static_cast<std::size_t>(random() % organs.size())];
            if (std::find(chosen.begin(), chosen.end(), organ->box) != chosen.end())
                continue;
            chosen.push_back(organ->box);
            // With checks 0 (one draw in three), or when the disease list will not open, the organ
            // is only clicked. Otherwise 1 or 2 random items are checked, possibly the same one
            // twice, and the list is confirmed.
            const int checks = static_cast<int>(random() % 3);
            if (checks == 0 || !tpl::openDiseaseList(state, organ->box)) {
                tpl::leftClick(state, organ->box);
            } else {
                for (int i = 0; i < checks; ++i)
                    tpl::setItemChecked(
                        state, static_cast<int>(random() % static_cast<unsigned>(organ->listSize)), true);
                tpl::confirmList(state);
            }
            // The whole text is recomposed after each organ because the loop test needs the
            // current total.
            findings = tpl::composeFindings(state, true);
        }
        if (codePoints(findings) >= 300 && codePoints(findings) <= 800)
            return { findings, hc::texttools::composeConclusion(state) };
    }
    // After 20 failed tries a placeholder is returned: 300 x's, which still meets the lower limit,
    // and an impression of one x.
    return { std::string(300, 'x'), "x" };
}

} // namespace

SampleExaminations::SampleExaminations(
    int count, std::uint64_t seed, DateTime first, DateTime last, int pictureShrink)
    : m_count(count)
    , m_firstDay(daysFromCivil(first.year, first.month, first.day))
    , m_days(daysFromCivil(last.year, last.month, last.day)
          - daysFromCivil(first.year, first.month, first.day) + 1)
    , m_random(seed)
{
    // Variants 0 to 5, odd ones with two frames; drawn before any examination, so they consume the
    // first generator values for the seed.
    for (int i = 0; i < 6; ++i)
        m_pictures.push_back(samplePicture(m_random, i, i % 2 == 1, pictureShrink));
}

int SampleExaminations::random(int below)
{
    return static_cast<int>(m_random() % static_cast<std::uint64_t>(below));
}

Examination SampleExaminations::next()
{
    Examination e;
    // Evenly over the days, in order; the hour grows through the day's share.
    const std::int64_t slot = static_cast<std::int64_t>(m_next) * m_days * 10 / std::max(1, m_count);
    int y, m, d;
    // The slot is in tenths of a day: with 1000 examinations over 10 days, index 150 gets
    // 150*10*10/1000 = 15, so day 1 after the first, hour 8+5 = 13. Hours run 8 to 17, and max(1,
    // m_count) avoids dividing by zero.
    civilFromDays(m_firstDay + slot / 10, y, m, d);
    e.time = { y, m, d, 8 + static_cast<int>(slot % 10), random(60), random(60) };
    ++m_next;

    // The finding is drawn first because its sex and pregnancy flags steer the sex, age and
    // department draws below.
    const Finding& f = kFindings[static_cast<std::size_t>(random(static_cast<int>(kFindings.size())))];
    // Female-only rows always give a woman, male-only rows a man, and Any rows a coin toss.
    const bool female = f.sex == Sex::Female || (f.sex == Sex::Any && random(2) == 0);
    e.sexText = female ? "女" : "男";
    e.name = std::string(kSurnames[static_cast<std::size_t>(random(kSurnames.size()))])
        + std::string(kGiven[static_cast<std::size_t>(random(kGiven.size()))]);
    if (random(3) == 0)
        e.name += kGiven[static_cast<std::size_t>(random(kGiven.size()))];

    // Pregnancies are 21 to 40 years. Otherwise 1 patient in 40 is an infant of 1-28 days or 1-11
    // months, and the rest are 18 to 87 years.
    if (f.pregnancy) {
        e.age = std::to_string(21 + random(20));
        e.ageUnitText = "岁";
    } else if (random(40) == 0) {
        const bool days = random(2) == 0;
        e.age = std::to_string(1 + random(days ? 28 : 11));
        e.ageUnitText = days ? "天" : "月";
    } else {
        e.age = std::to_string(18 + random(70));
        e.ageUnitText = "岁";
    }

    // Of 20 equal outcomes, 8 give 地址 with street and house number, 4 a six-digit 住院号, 6 an
    // eight-digit 门诊号, 1 a 床号 and 1 the finding's part under 部位.
    const int caption = random(20);
    if (caption < 8) {
        e.addressCaption = "地址";
        e.address = std::string(kStreets[static_cast<std::size_t>(random(kStreets.size()))])
            + std::to_string(1 + random(300)) + "号";
    } else if (caption < 12) {
        e.addressCaption = "住院号";
        e.address = std::to_string(100000 + random(900000));
    } else if (caption < 18) {
        e.addressCaption = "门诊号";
        e.address = std::to_string(10000000 + random(90000000));
    } else if (caption < 19) {
        e.addressCaption = "床号";
        e.address = std::to_string(1 + random(60)) + "床";
    } else {
        e.addressCaption = "部位";
        e.address = std::string(f.part);
    }

    // Pregnancies always get kDepartments[2], female-only findings half the time; all else draws
    // from the 11 departments.
    const auto& department = f.pregnancy || (f.sex == Sex::Female && random(2) == 0)
        ? kDepartments[2]
        : kDepartments[static_cast<std::size_t>(random(kDepartments.size()))];
    e.department = std::string(department);
    e.referringDoctor = std::string(kSurnames[static_cast<std::size_t>(random(kSurnames.size()))]) + "医生";
    e.examiningDoctor
        = std::string(kExaminingDoctors[static_cast<std::size_t>(random(kExaminingDoctors.size()))]);
    // Composed on the shared generator, so its variable number of draws also shifts everything
    // that follows.
    auto [findings, impression] = composedTexts(m_random);
    e.findings = std::move(findings);
    e.impression = std::move(impression);
    e.notes = std::string(kNotes[static_cast<std::size_t>(random(kNotes.size()))]);
    // Each examination gets a copy of one of the six encoded JPEGs.
    e.jpeg = m_pictures[static_cast<std::size_t>(random(static_cast<int>(m_pictures.size())))];
    return e;
}

} // namespace hc::samples
