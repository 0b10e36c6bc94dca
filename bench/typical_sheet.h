#pragma once

// A report page as a physician fills it in: a long title, 住院号, six lines of
// findings, a two-line impression and a note. Shared by the report benchmarks.
#include "report/page_layout.h"
#include "report/page_sources.h"

namespace hc::bench {

inline report::PageSources typicalPage()
{
    report::PageSources s;
    s.title = "某某市人民医院超声影像报告单";
    s.addressCaption = "住院号";
    s.name = "张三";
    s.sex = "男";
    s.age = "45";
    s.ageUnit = "岁";
    s.address = "12床";
    s.department = "消化内科";
    for (int i = 0; i < 6; ++i)
        s.findings += "肝脏形态大小正常，包膜光滑，实质回声细密均匀，肝内管道结构清晰，门静脉内径正常，CDFI：未见异常血流信号。\r\n";
    s.impression = "1.肝脏未见明显异常\r\n2.胆囊结石（多发）";
    s.notes = "建议定期复查，如有不适随诊。";
    s.date = report::reportDate(2024, 4, 9);
    s.referringDoctor = "李医生";
    s.examiningDoctor = "王医生";
    return s;
}

} // namespace hc::bench
