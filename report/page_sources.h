#pragma once

#include <string>

// What the report sheet shows, as plain values taken at the moment of
// drawing from the 诊断 page (the examination being written) or the 记录 page
// (a stored one). The texts are the controls' texts as they stand; the layout
// removes the spaces where the sheet wants them removed.
namespace hc::report {

// The three forms of the sheet: printed on 16开 or A4 paper (coordinates in
// hundredths of a millimetre from the page origin), or the 570 × 770 picture
// exported as JPEG (pixels).
enum class PageForm { Paper16k, PaperA4, Export };

enum class PageOrigin { Diagnosis, Record };

enum class LogoChoice { BuiltIn, UserPicture, None }; // "默认", "自选", "不显"

// The four placement numbers of the user's logo, hundredths of a millimetre.
struct LogoPlacement {
    int horizontalShift = 0; // positive to the right
    int verticalShift = 0; // positive downward
    int addedWidth = 0;
    int addedHeight = 0;

    friend bool operator==(const LogoPlacement&, const LogoPlacement&) = default;
};

struct PageSources {
    PageOrigin origin = PageOrigin::Diagnosis;
    std::string title;
    std::string addressCaption; // "地址", "住院号", "门诊号", "床号" or "部位"
    std::string name;
    std::string sex;
    std::string age;
    std::string ageUnit; // "岁", "月" or "天"
    std::string address;
    std::string department;
    std::string findings;
    std::string impression;
    std::string notes;
    std::string date; // as reportDate() gives it
    std::string referringDoctor;
    std::string examiningDoctor;
    LogoChoice logo = LogoChoice::BuiltIn;
    LogoPlacement logoPlacement;
};

// The date as the sheet prints it: 2024年4月9日 (no leading zeros).
std::string reportDate(int year, int month, int day);

} // namespace hc::report
