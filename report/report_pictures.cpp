#include "report/report_pictures.h"

namespace hc::report {

void ReportPictures::clear()
{
    *this = ReportPictures {};
}

} // namespace hc::report
