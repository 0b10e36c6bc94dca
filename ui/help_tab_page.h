#pragma once

#include "help/help_pages.h"

#include <QWidget>

#include <span>
#include <vector>

class QGroupBox;
class QRadioButton;

namespace hc::help {
class HelpFile;
}

namespace hc::ui {

class ControlFactory;
class HelpBrowser;

// The 知识 or the 帮助 tab: a group of radio buttons, one per page of the help file,
// and the viewer. A click on a radio button shows its page at once; showing the tab
// (after the window checked the help file) shows the page of the first ticked one.
class HelpTabPage : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Knowledge, Help };

    HelpTabPage(const ControlFactory& factory, Kind kind, help::HelpFile& helpFile, QWidget* parent = nullptr);

    // Shows the page of the first ticked radio button in table order; nothing new when
    // none is ticked.
    void showTickedPage();
    HelpBrowser* browser() const { return m_browser; }

private:
    help::HelpFile& m_helpFile;
    std::span<const help::HelpPageChoice> m_choices;
    QGroupBox* m_group;
    std::vector<QRadioButton*> m_radios;
    HelpBrowser* m_browser;
};

} // namespace hc::ui
