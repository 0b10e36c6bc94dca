#include "ui/quick_template_panel.h"

#include "templates/findings_composer.h"
#include "templates/organ_table.h"
#include "texttools/conclusion_composer.h"
#include "texttools/quick_notes.h"
#include "ui/disease_list_frame.h"

#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QProxyStyle>
#include <QColor>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace hc::ui {
namespace {

namespace tpl = hc::templates;

// Where a box stands: page of 模板高级选择夹, column and row of the page's grid.
struct BoxPlace {
    int box;
    int page;
    int column;
    int row;
};

// Small layout: two pages of 48x24 boxes on a fixed grid.
constexpr QRect kSmallTabs { 67, 7, 388, 136 };
constexpr std::array kSmallColumns { 24, 87, 150, 213, 276, 339 };
constexpr std::array kSmallRows { 12, 46, 79, 112 };
constexpr QSize kSmallBox { 48, 24 };
constexpr int kSmallColumnPitch = 63;
constexpr int kSmallCaptionPixels = 11;
constexpr int kSmallestCaptionPixels = 8;
constexpr int kNarrowestCaptionStretch = 70;
constexpr QRect kPageButton { 362, 118, 18, 18 };
constexpr QPoint kSmallButtons { 14, 18 };

// clang-format off
constexpr std::array<BoxPlace, 34> kSmallPlaces{{
    // page 1
    {tpl::kLiver, 0, 0, 0}, {tpl::kGallbladder, 0, 1, 0}, {tpl::kPancreas, 0, 2, 0},
    {tpl::kSpleen, 0, 3, 0}, {tpl::kRightKidney, 0, 4, 0}, {tpl::kLeftKidney, 0, 5, 0},
    {tpl::kBladder, 0, 0, 1}, {tpl::kProstate, 0, 1, 1}, {tpl::kStomach, 0, 2, 1},
    {tpl::kAppendix, 0, 3, 1}, {tpl::kThyroid, 0, 4, 1}, {tpl::kHeart, 0, 5, 1},
    {tpl::kUterus, 0, 0, 2}, {tpl::kRightAdnexa, 0, 1, 2}, {tpl::kLeftAdnexa, 0, 2, 2},
    {tpl::kOvulation, 0, 3, 2}, {tpl::kRightBreast, 0, 4, 2}, {tpl::kLeftBreast, 0, 5, 2},
    {tpl::kEarlyEarlyPregnancy, 0, 0, 3}, {tpl::kEarlyPregnancy, 0, 1, 3},
    {tpl::kEarlyMidPregnancy, 0, 2, 3}, {tpl::kMidLatePregnancy, 0, 3, 3},
    // page 2
    {tpl::kBowel, 1, 0, 0}, {tpl::kSeminalVesicle, 1, 1, 0}, {tpl::kRightTestis, 1, 2, 0},
    {tpl::kLeftTestis, 1, 3, 0}, {tpl::kRightEye, 1, 4, 0}, {tpl::kLeftEye, 1, 5, 0},
    {tpl::kCarotid, 1, 0, 1}, {tpl::kRightLeg, 1, 1, 1}, {tpl::kLeftLeg, 1, 2, 1},
    {tpl::kBodySurface, 1, 3, 1}, {tpl::kPleuralEffusionBox, 1, 4, 1}, {tpl::kAscitesBox, 1, 5, 1},
}};
// clang-format on

// Large layout: one page "快捷模板" with the four buttons in a column on the left
// and the boxes in six columns, the small layout's page 1 rows first, then page 2's.
constexpr QPoint kLargeTabsOrigin { 6, 18 };
constexpr int kLargeColumn0 = 96;
constexpr int kLargeColumnStep = 84;
constexpr int kLargeRow0 = 12;
constexpr int kLargeRowStep = 36;
constexpr QSize kLargeBox { 80, 24 };
constexpr QPoint kLargeButtons { 12, 12 };

constexpr QSize kButtonSize { 60, 26 };

int boxId(const QObject* box)
{
    return box->property("quickBox").toInt();
}

} // namespace

QuickTemplatePanel::QuickTemplatePanel(
    LayoutKind layout, QGroupBox* quickGroup, QWidget* frameParent, tpl::QuickState& state, QObject* parent)
    : QObject(parent)
    , m_layout(layout)
    , m_group(quickGroup)
    , m_frameParent(frameParent ? frameParent : quickGroup)
    , m_state(state)
{
    if (m_layout == LayoutKind::Small)
        buildSmall();
    else
        buildLarge();

    m_frame = new DiseaseListFrame(m_layout, m_layout == LayoutKind::Small ? m_frameParent : m_tabs->parentWidget());
    connect(m_frame, &DiseaseListFrame::itemCheckChanged, this,
        [this](int index, bool checked) { apply(tpl::setItemChecked(m_state, index, checked)); });
    connect(m_frame, &DiseaseListFrame::clearItemsClicked, this, [this] { apply(tpl::clearItems(m_state)); });
    connect(m_frame, &DiseaseListFrame::confirmClicked, this, [this] { apply(tpl::confirmList(m_state)); });
    refresh();
}

namespace {

class TightCheckStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_CheckBoxLabelSpacing)
            return 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

void QuickTemplatePanel::buildSmall()
{
    m_tightStyle = new TightCheckStyle;
    m_tightStyle->setParent(this);
    m_tabs = new QTabWidget(m_group);
    m_tabs->setObjectName(controlName(m_layout, QStringLiteral("模板高级选择夹")));
    m_tabs->setGeometry(kSmallTabs);
    // The pages are switched by the picture buttons, not by tabs.
    m_tabs->tabBar()->hide();
    m_tabs->setDocumentMode(true);
    std::array<QWidget*, 2> pages { new QWidget, new QWidget };
    m_tabs->addTab(pages[0], QString());
    m_tabs->addTab(pages[1], QString());

    for (const BoxPlace& place : kSmallPlaces)
        fitSmallCaption(makeBox(pages[static_cast<std::size_t>(place.page)], place.box,
            QRect(QPoint(kSmallColumns[static_cast<std::size_t>(place.column)],
                      kSmallRows[static_cast<std::size_t>(place.row)]),
                kSmallBox)));

    // Page buttons do nothing while the disease list is open.
    for (int page = 0; page < 2; ++page) {
        auto* button = new QToolButton(pages[static_cast<std::size_t>(page)]);
        button->setObjectName(controlName(m_layout, QStringLiteral("图形按钮%1").arg(page + 1)));
        button->setGeometry(kPageButton);
        button->setArrowType(page == 0 ? Qt::RightArrow : Qt::LeftArrow);
        button->setAutoRaise(true);
        const int target = 1 - page;
        connect(button, &QToolButton::clicked, this, [this, target] {
            if (!m_state.listOpen)
                m_tabs->setCurrentIndex(target);
        });
    }
    makeButtons(m_group, kSmallButtons, 0);
    m_group->installEventFilter(this);
}

void QuickTemplatePanel::buildLarge()
{
    // 大模板高级选择夹 is a sibling of the group, laid over its inside, so that the
    // disease list frame can share its parent: the placement rule adds positions
    // in that parent, and the frame is not clipped by the group's edges.
    QWidget* host = m_group->parentWidget() ? m_group->parentWidget() : m_group;
    m_tabs = new QTabWidget(host);
    m_tabs->setObjectName(controlName(m_layout, QStringLiteral("模板高级选择夹")));
    auto* page = new QWidget;
    page->setObjectName(controlName(m_layout, QStringLiteral("快捷模板页")));
    m_tabs->addTab(page, QStringLiteral("快捷模板"));
    fitLargeTabs();
    if (host != m_group)
        m_tabs->setVisible(m_group->isVisibleTo(host));
    m_group->installEventFilter(this);

    for (const BoxPlace& place : kSmallPlaces) {
        // Page 1 has four rows (the last one short), page 2 two more below them.
        const int row = place.page == 0 ? place.row : 4 + place.row;
        makeBox(page, place.box,
            QRect(QPoint(kLargeColumn0 + place.column * kLargeColumnStep, kLargeRow0 + row * kLargeRowStep),
                kLargeBox));
    }
    makeButtons(page, kLargeButtons, kLargeRowStep);
}

void QuickTemplatePanel::fitLargeTabs()
{
    const QRect group = m_tabs->parentWidget() == m_group ? m_group->rect() : m_group->geometry();
    m_tabs->setGeometry(group.adjusted(
        kLargeTabsOrigin.x(), kLargeTabsOrigin.y(), -kLargeTabsOrigin.x(), -kLargeTabsOrigin.x()));
    m_tabs->raise();
    if (m_frame)
        m_frame->raise();
}

// The small grid was drawn for a narrow bitmap font: with ours a caption would be
// clipped in a 48-pixel box. A slightly smaller font and a tight indicator gap keep
// three characters whole; a four-character caption widens its box just enough,
// which the 63-pixel column pitch leaves room for.
void QuickTemplatePanel::fitSmallCaption(QCheckBox* check)
{
    QFont font = check->font();
    font.setPixelSize(kSmallCaptionPixels);
    check->setStyle(m_tightStyle);
    const QStyle* style = check->style();
    const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check)
        + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check);
    // The last column ends at the page's edge: a caption that cannot widen enough there
    // (腹腔积液 in the right-hand column of page 2) is drawn narrower instead, at the
    // same height, and only if that is not enough, smaller.
    const int room = std::min(kSmallColumnPitch - 2, kSmallTabs.width() - check->x());
    const auto fits = [&] { return indicator + QFontMetrics(font).horizontalAdvance(check->text()) <= room; };
    // A font not stretched yet says 0 (any stretch): it is at its full width.
    const auto stretch = [&] { return font.stretch() > 0 ? font.stretch() : 100; };
    while (!fits() && stretch() > kNarrowestCaptionStretch)
        font.setStretch(std::max(kNarrowestCaptionStretch, stretch() - 5));
    while (!fits() && font.pixelSize() > kSmallestCaptionPixels)
        font.setPixelSize(font.pixelSize() - 1);
    check->setFont(font);
    const int needed = indicator + QFontMetrics(font).horizontalAdvance(check->text());
    if (needed > check->width())
        check->resize(std::min(needed, room), check->height());
}

QCheckBox* QuickTemplatePanel::makeBox(QWidget* page, int box, QRect rect)
{
    const tpl::OrganRow* row = tpl::organRow(box);
    auto* check = new QCheckBox(
        QString::fromUtf8(row->caption.data(), static_cast<qsizetype>(row->caption.size())), page);
    check->setObjectName(
        controlName(m_layout, QString::fromUtf8(row->stem.data(), static_cast<qsizetype>(row->stem.size()))));
    check->setGeometry(rect);
    check->setProperty("quickBox", box);
    check->installEventFilter(this);
    // The box has toggled when clicked() arrives; the state follows, then the boxes follow the state.
    connect(check, &QCheckBox::clicked, this, [this, box] { apply(tpl::leftClick(m_state, box)); });
    m_boxes.insert(box, check);
    return check;
}

// The four buttons in a column; step 0 keeps the small layout's own spacing.
void QuickTemplatePanel::makeButtons(QWidget* parent, QPoint origin, int step)
{
    struct Button {
        const char16_t* stem;
        const char16_t* caption;
        void (QuickTemplatePanel::*handler)();
        int smallTop;
    };
    const Button buttons[] = {
        { u"清空选择按钮", u"清空选择", &QuickTemplatePanel::clearAll, 18 },
        { u"快速描述按钮", u"快速描述", &QuickTemplatePanel::composeFindings, 51 },
        { u"快速结论按钮", u"快速结论", &QuickTemplatePanel::composeConclusion, 85 },
        { u"快速备注按钮", u"快速备注", &QuickTemplatePanel::composeNotes, 119 },
    };
    int index = 0;
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf16(b.caption), parent);
        button->setObjectName(controlName(m_layout, QString::fromUtf16(b.stem)));
        const int top = step == 0 ? b.smallTop : origin.y() + index * step;
        button->setGeometry(QRect(QPoint(origin.x(), top), kButtonSize));
        connect(button, &QPushButton::clicked, this, b.handler);
        ++index;
    }
}

bool QuickTemplatePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_group && m_layout == LayoutKind::Large && m_tabs->parentWidget() != m_group) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            fitLargeTabs();
        else if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            m_tabs->setVisible(event->type() == QEvent::ShowToParent);
        return false;
    }
    // The small layout's frame lies on the main tab control, above all its pages:
    // it leaves with the page of the group and comes back with it, open all along.
    if (watched == m_group && m_layout == LayoutKind::Small && m_frame) {
        if (event->type() == QEvent::Hide)
            m_frame->hide();
        else if (event->type() == QEvent::Show && m_state.listOpen)
            m_frame->show();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton
        && m_boxes.value(boxId(watched)) == watched) {
        openList(boxId(watched));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void QuickTemplatePanel::openList(int box)
{
    // Ignored while a list is open and for boxes without a list.
    const auto items = tpl::openDiseaseList(m_state, box);
    if (!items)
        return;
    m_frame->setItems(*items);
    placeFrame(m_boxes.value(box));
    m_frame->raise();
    m_frame->show();
}

// Just above the clicked box, from the positions of the controls in their
// parents as they stand. The small layout's frame lies on the main tab control,
// the large layout's beside 大模板高级选择夹.
void QuickTemplatePanel::placeFrame(const QCheckBox* box)
{
    if (m_layout == LayoutKind::Small)
        m_frame->move(
            m_group->x() + m_tabs->x() + box->x() - 10, m_group->y() + box->y() - m_frame->height() + 5);
    else
        m_frame->move(m_tabs->x() + box->x(), m_tabs->y() + box->y() - m_frame->height() + 4);
}

void QuickTemplatePanel::apply(const tpl::QuickChange& change)
{
    for (int box : change.boxes)
        showBox(box);
    if (change.listClosed || !m_state.listOpen)
        m_frame->hide();
    else if (change.itemsChanged)
        m_frame->setChecks(tpl::diseaseList(m_state));
}

QColor QuickTemplatePanel::fromWindowsColour(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void QuickTemplatePanel::showBox(int box)
{
    QCheckBox* check = m_boxes.value(box);
    if (!check)
        return;
    check->setChecked(tpl::isTicked(m_state, box));
    QPalette palette = check->palette();
    // The caption is drawn in WindowText; ButtonText follows for styles that use it.
    const QColor colour = fromWindowsColour(tpl::textColour(m_state, box));
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    check->setPalette(palette);
}

void QuickTemplatePanel::refresh()
{
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        showBox(it.key());
    if (m_state.listOpen)
        m_frame->setChecks(tpl::diseaseList(m_state));
    else
        m_frame->hide();
}

void QuickTemplatePanel::clearAll()
{
    apply(tpl::clearAll(m_state));
}

void QuickTemplatePanel::composeFindings()
{
    const std::string text = tpl::composeFindings(m_state, m_colourDoppler);
    if (!text.empty())
        emit findingsComposed(QString::fromStdString(text));
}

void QuickTemplatePanel::composeConclusion()
{
    const std::string text = texttools::composeConclusion(m_state);
    if (!text.empty())
        emit conclusionComposed(QString::fromStdString(text));
}

void QuickTemplatePanel::composeNotes()
{
    const std::string text = texttools::composeQuickNotes(m_state);
    if (!text.empty())
        emit notesComposed(QString::fromStdString(text));
}

} // namespace hc::ui
