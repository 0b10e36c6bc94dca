// A personal template file of 20,000 organs (about 5 MB of GBK text): listing its
// organs with their diseases in one reading (against one reading per organ), the
// tree of a template view built from it, and the reading of one entry when a
// disease is clicked. Run by hand (offscreen):
//   build/bench/personal_templates_bench
#include "platform/gbk_text.h"
#include "platform/text_file.h"
#include "texttools/snippet_file.h"
#include "ui/personal_template_view.h"
#include "ui/prompter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <filesystem>
#include <string>

namespace {

constexpr int kOrgans = 20'000;

class SilentPrompter final : public hc::ui::Prompter {
public:
    void inform(QWidget*, const QString&, const QString&, Icon) override { }
    bool askYesNo(QWidget*, const QString&, const QString&, bool) override { return false; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    int runDialog(QDialog&) override { return 0; }
};

// Organs of two diseases each, with texts as long as the default file's.
const std::filesystem::path& largeFile()
{
    static QTemporaryDir dir;
    static const std::filesystem::path path = [] {
        const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "个人模板.txt";
        std::string text;
        for (int i = 0; i < kOrgans; ++i) {
            const std::string n = std::to_string(i);
            text += "[器官" + n + "]\r\n";
            text += "正常=器官" + n
                + "形态大小正常，被膜光滑连续，实质回声均匀，内部管状结构无扩张。"
                  "CDFI：未探及异常血流信号。★◎◆器官"
                + n + "未见明显异常声像。\r\n";
            text += "囊肿=实质内探及一类圆形薄壁囊肿，大小mmXmmXmm，内透声好，后方回声增强。"
                    "★◎◆器官"
                + n + "囊肿。\r\n";
        }
        hc::platform::writeFileAtomically(file, hc::platform::toGbk(text));
        return file;
    }();
    return path;
}

void BM_OutlineOfLargeFile(benchmark::State& state)
{
    const hc::texttools::SnippetFile file(largeFile());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(largeFile()));
    for (auto _ : state)
        benchmark::DoNotOptimize(file.outline());
}

// The former way, for comparison: the section list, then one reading per listed section.
void BM_OneReadingPerSection(benchmark::State& state)
{
    const hc::texttools::SnippetFile file(largeFile());
    for (auto _ : state) {
        const auto sections = file.sections();
        for (const std::string& section : sections)
            benchmark::DoNotOptimize(file.keys(section));
        state.counters["sections listed"] = static_cast<double>(sections.size());
    }
}

void BM_TemplateTreeLoad(benchmark::State& state)
{
    SilentPrompter prompter;
    hc::ui::PersonalTemplateView view(QStringLiteral("窗"), largeFile(), prompter);
    for (auto _ : state) {
        view.loadTree();
        benchmark::DoNotOptimize(view.tree()->topLevelItemCount());
    }
}

void BM_EntryRead(benchmark::State& state)
{
    const hc::texttools::SnippetFile file(largeFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(file.value("器官19999", "囊肿"));
}

} // namespace

BENCHMARK(BM_OutlineOfLargeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneReadingPerSection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplateTreeLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntryRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
