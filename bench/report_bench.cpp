// The report sheet: laying out one page, and the exported page from layout to
// JPEG bytes at quality 100.
#include "report/page_layout.h"
#include "report/page_painter.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

using namespace hc::report;

PageSources typicalPage()
{
    PageSources s;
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
    s.date = reportDate(2024, 4, 9);
    s.referringDoctor = "李医生";
    s.examiningDoctor = "王医生";
    return s;
}

void BM_LayoutPage(benchmark::State& state)
{
    const PageSources s = typicalPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutPage(s, PageForm::PaperA4));
}
BENCHMARK(BM_LayoutPage)->Unit(benchmark::kMicrosecond);

void BM_ExportJpeg(benchmark::State& state)
{
    const PageSources s = typicalPage();
    QImage picture(592, 231, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    const PageImages images { picture, {} };
    for (auto _ : state) {
        const QImage page = renderExportPicture(layoutPage(s, PageForm::Export), images);
        benchmark::DoNotOptimize(encodeExportJpeg(page));
    }
}
BENCHMARK(BM_ExportJpeg)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
