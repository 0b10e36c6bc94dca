#include "ui/help_tab_page.h"

#include "help/help_file.h"
#include "ui/control_factory.h"
#include "ui/help_browser.h"

#include <QGroupBox>
#include <QRadioButton>

namespace hc::ui {

namespace {

// Radio buttons stand in one column inside their group, at the same pitch in both layouts.
constexpr int kRadioLeft = 12;
constexpr int kRadioTop = 24;
constexpr int kRadioPitch = 28;
constexpr int kRadioHeight = 24;

} // namespace

HelpTabPage::HelpTabPage(const ControlFactory& f, Kind kind, help::HelpFile& helpFile, QWidget* parent)
    : QWidget(parent)
    , m_helpFile(helpFile)
    , m_choices(kind == Kind::Knowledge ? help::knowledgeChoices() : help::helpChoices())
{
    const bool knowledge = kind == Kind::Knowledge;
    m_group = f.make<QGroupBox>(this, knowledge ? QStringLiteral("知识分组框") : QStringLiteral("帮助分组框"));
    m_group->setTitle(knowledge ? QStringLiteral("选项") : QStringLiteral("帮助"));
    const QString browserStem = knowledge ? QStringLiteral("知识超文本浏览框") : QStringLiteral("帮助超文本浏览框");
    m_browser = new HelpBrowser([this] { return m_helpFile.open(); }, helpFile.path(), this);
    m_browser->setObjectName(f.name(browserStem));
    m_browser->setGeometry(f.metrics().rect(browserStem));

    const int width = m_group->width() - 2 * kRadioLeft + 6;
    for (std::size_t i = 0; i < m_choices.size(); ++i) {
        const help::HelpPageChoice& choice = m_choices[i];
        auto* radio = new QRadioButton(QString::fromUtf16(choice.caption), m_group);
        radio->setObjectName(f.name(QString::fromUtf16(choice.stem)));
        radio->setGeometry(kRadioLeft, kRadioTop + static_cast<int>(i) * kRadioPitch, width, kRadioHeight);
        const QString page = QString::fromUtf16(choice.page);
        // A click shows the page without checking the help file first.
        connect(radio, &QRadioButton::clicked, this, [this, page] {
            m_browser->setHelpFilePath(m_helpFile.path());
            m_browser->showPage(page);
        });
        m_radios.push_back(radio);
    }
    // The first page of each tab is the one shown until the user picks another.
    m_radios.front()->setChecked(true);
}

void HelpTabPage::showTickedPage()
{
    for (std::size_t i = 0; i < m_radios.size(); ++i) {
        if (m_radios[i]->isChecked()) {
            m_browser->setHelpFilePath(m_helpFile.path());
            m_browser->showPage(QString::fromUtf16(m_choices[i].page));
            return;
        }
    }
}

} // namespace hc::ui
