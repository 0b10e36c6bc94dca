/*
 * Runs the record search of one group box. The constructor builds the input boxes, scope label and
 * spinner, the two buttons and the four-column result list, and wires their signals. startSearch
 * turns the boxes into criteria and checks them. It then either asks a server store for all rows
 * at once, or creates a SearchWalk over the local store that continueSearch advances in timed
 * bursts, each burst queuing the next through the event loop. m_walk is the shared state: it
 * exists only while a local walk runs, and finishSearch clears it and restores the button
 * captions. The stop flag set by the clear button is read only when the next burst starts.
 */
#include "ui/search_panel.h"

#include "app/program_session.h"
#include "records/exam_store.h"
#include "records/pg_store.h"
#include "search/search_criteria.h"
#include "search/search_walk.h"
#include "search/store_search.h"
#include "ui/app_images.h"
#include "ui/control_factory.h"
#include "ui/prompter.h"
#include "ui/qt_text.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

namespace hc::ui {

namespace {

// Records read per slice, and the time a burst of slices may hold the window
// before pending events run again.
constexpr int kSliceRecords = 512;
constexpr int kBurstMilliseconds = 15;

// Index of the 路径 column in the header labels set by the constructor; addRows widens this column
// only.
constexpr int kPathColumn = 2;

const QString kSearchCaption = QStringLiteral("搜索");
const QString kSearchingCaption = QStringLiteral("正搜索中…");
const QString kClearCaption = QStringLiteral("清空");
const QString kStopCaption = QStringLiteral("停止搜索");

// Converts box and label text to the UTF-8 std::string the search functions take, since
// QString::toStdString encodes as UTF-8.
std::string u8(const QString& text)
{
    return text.toStdString();
}

} // namespace

// Accepting the event keeps the double click from reaching the parent widget once the box is
// emptied.
void SearchInputBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    clear();
    event->accept();
}

// Read-only and never focused, so the spinner can only be driven by its arrows and never shows or
// edits text.
ScopeSpinner::ScopeSpinner(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
}

// Emits one stepped signal per unit step: steps of -3 give three stepped(false) calls, and 0 gives
// none.
void ScopeSpinner::stepBy(int steps)
{
    for (int i = 0; i < std::abs(steps); ++i)
        emit stepped(steps > 0);
}

SearchPanel::SearchPanel(const ControlFactory& f, QGroupBox* group, app::ProgramSession& session,
    Prompter& prompter, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_store(session.store())
    , m_prompter(prompter)
    , m_group(group)
    , m_sliceRecords(kSliceRecords)
    , m_burstMilliseconds(kBurstMilliseconds)
{
    f.make<QLabel>(group, QStringLiteral("搜姓名标签"), QStringLiteral("患者姓名"));
    m_name = f.make<SearchInputBox>(group, QStringLiteral("搜姓名编辑框"));
    f.make<QLabel>(group, QStringLiteral("开单人标签"), QStringLiteral("送检医师"));
    m_referrer = f.make<SearchInputBox>(group, QStringLiteral("开单人编辑框"));
    f.make<QLabel>(group, QStringLiteral("报告人标签"), QStringLiteral("检查医师"));
    m_examiner = f.make<SearchInputBox>(group, QStringLiteral("报告人编辑框"));
    m_scopeLabel = f.make<QLabel>(group, QStringLiteral("关键字标签"), qtText(search::kCaptionAllItems));
    m_spinner = f.make<ScopeSpinner>(group, QStringLiteral("关键字调节器"));
    m_keyword = f.make<SearchInputBox>(group, QStringLiteral("关键字编辑框"));
    f.make<QLabel>(group, QStringLiteral("排除标签"), QStringLiteral("不含"));
    m_exclusion = f.make<SearchInputBox>(group, QStringLiteral("排除字编辑框"));
    m_searchButton = f.make<QPushButton>(group, QStringLiteral("搜索按钮"), kSearchCaption);
    m_clearButton = f.make<QPushButton>(group, QStringLiteral("清空搜索按钮"), kClearCaption);

    // Rows carry no children, so the tree decoration is dropped and rows share one height;
    // selection is single and cells are never edited.
    m_results = f.make<QTreeWidget>(group, QStringLiteral("搜索结果超级列表框"));
    m_results->setRootIsDecorated(false);
    m_results->setUniformRowHeights(true);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->setColumnCount(4);
    m_results->setHeaderLabels({ QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("路径"),
        QStringLiteral("计数") });
    // Widths for 姓名, 性别, 路径 and 计数; only the sex and count columns differ, 36 and 60 in the small
    // layout against 39 and 56 otherwise.
    const bool small = f.kind() == LayoutKind::Small;
    const int widths[] = { 85, small ? 36 : 39, 150, small ? 60 : 56 };
    for (int c = 0; c < 4; ++c)
        m_results->setColumnWidth(c, widths[c]);
    // With no stretching last section the set widths hold, and addRows can widen the path column
    // past the list's width.
    m_results->header()->setStretchLastSection(false);
    m_results->setIconSize(QSize(16, 16));

    connect(m_searchButton, &QPushButton::clicked, this, &SearchPanel::startSearch);
    connect(m_clearButton, &QPushButton::clicked, this, &SearchPanel::onClearOrStop);
    connect(m_spinner, &ScopeSpinner::stepped, this, &SearchPanel::onScopeStep);
    connect(m_results, &QTreeWidget::itemClicked, this, &SearchPanel::onResultClicked);
}

SearchPanel::~SearchPanel() = default;

QLineEdit* SearchPanel::nameBox() const
{
    return m_name;
}

// The label's caption is the scope's only record: stepScopeCaption turns the current caption into
// its neighbour, and startSearch reads the scope back from it.
void SearchPanel::onScopeStep(bool up)
{
    m_scopeLabel->setText(qtText(search::stepScopeCaption(u8(m_scopeLabel->text()), up)));
}

void SearchPanel::startSearch()
{
    // A press while a local walk runs is ignored; m_walk is set only between here and
    // finishSearch.
    if (m_walk)
        return;
    // A caption that scopeOfCaption does not recognise falls back to searching all items.
    const auto scope = search::scopeOfCaption(u8(m_scopeLabel->text())).value_or(search::Scope::AllItems);
    const search::Criteria criteria = search::Criteria::fromInputs(u8(m_name->text()), u8(m_referrer->text()),
        u8(m_examiner->text()), u8(m_keyword->text()), u8(m_exclusion->text()), scope);
    // A refused search leaves the result list as it was and only shows a message box. An overlap
    // refusal is a warning and also empties the exclusion box; other refusals are informational.
    const search::Refusal refusal = search::check(criteria);
    if (refusal != search::Refusal::None) {
        m_searchButton->setText(kSearchCaption);
        if (refusal == search::Refusal::Overlap) {
            m_prompter.inform(m_group, qtText(search::titleOf(refusal)), qtText(search::messageOf(refusal)),
                Prompter::Icon::Warning);
            m_exclusion->clear();
        } else {
            m_prompter.inform(m_group, qtText(search::titleOf(refusal)), qtText(search::messageOf(refusal)),
                Prompter::Icon::Information);
        }
        return;
    }
    // With no open store nothing happens and the captions stay as they were.
    if (!m_session.storeOpen())
        return;

    m_searchButton->setText(kSearchingCaption);
    m_clearButton->setText(kStopCaption);
    m_results->clear();
    // Cleared before any walk starts, so a stop press left from an earlier search cannot end this
    // one at once.
    m_stop = false;
    // On a server the server narrows the records first; the rows come at once.
    if (records::ServerStore* server = m_session.server()) {
        const search::SearchOutcome outcome = search::searchStore(*server, criteria);
        addRows(outcome.rows);
        finishSearch(outcome.failed);
        return;
    }
    // The walk is built over the local store with the criteria; continueSearch runs its first
    // burst within this call.
    m_walk = std::make_unique<search::SearchWalk>(m_store, criteria);
    continueSearch();
}

// A slice of at least one record makes every turn advance the walk; 0 milliseconds lets each turn
// run exactly one slice.
void SearchPanel::setPace(int records, int milliseconds)
{
    m_sliceRecords = std::max(1, records);
    m_burstMilliseconds = std::max(0, milliseconds);
}

void SearchPanel::continueSearch()
{
    if (!m_walk)
        return;
    QElapsedTimer burst;
    burst.start();
    std::vector<search::ResultRow> found;
    // When a stop was asked for, no slice runs and the turn only finishes the search with the
    // walk's failure state.
    bool more = !m_stop;
    // At least one slice runs per turn. With 512 records per slice and 15 ms, slices of 4 ms each
    // end at 4, 8, 12 and 16 ms, so four slices (2048 records) run before the turn yields.
    do {
        if (more)
            more = m_walk->step(m_sliceRecords, found);
    } while (more && burst.elapsed() < m_burstMilliseconds);
    addRows(found);
    // The walk ends when stopped or when step reports nothing more. Otherwise a zero-delay timer
    // queues the next turn behind pending events, which is where a 停止搜索 press gets handled.
    if (m_stop || !more)
        finishSearch(m_walk->failed());
    else
        QTimer::singleShot(0, this, &SearchPanel::continueSearch);
}

// Builds every item first and adds them in one call per turn; each row's tree index rides in
// column 0's UserRole for onResultClicked.
void SearchPanel::addRows(const std::vector<search::ResultRow>& found)
{
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(found.size()));
    for (const search::ResultRow& row : found) {
        auto* item = new QTreeWidgetItem({ QString::fromStdString(row.nameColumn), QString::fromStdString(row.sexColumn),
            QString::fromStdString(row.path), QString::number(row.number) });
        item->setIcon(0, QIcon(images::treeImage(row.image, 16)));
        item->setData(0, Qt::UserRole, row.treeIndex);
        items.append(item);
    }
    if (!items.isEmpty()) {
        m_results->addTopLevelItems(items);
        // A path is read whole: its column widens to the longest one found.
        const QFontMetrics fm(m_results->font());
        // Horizontal padding per cell: with a focus frame margin of 2 pixels this is 2 * (2 + 1) +
        // 4 = 10.
        const int margins
            = 2 * (m_results->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_results) + 1) + 4;
        // Starting from the current section size means the path column only ever grows, across
        // turns and across searches.
        int widest = m_results->header()->sectionSize(kPathColumn);
        for (const QTreeWidgetItem* item : std::as_const(items))
            widest = std::max(widest, fm.horizontalAdvance(item->text(kPathColumn)) + margins);
        m_results->header()->resizeSection(kPathColumn, widest);
    }
}

void SearchPanel::finishSearch(bool failed)
{
    // The walk is dropped before searchFinished is emitted, so isSearching is already false for
    // its receivers.
    m_walk.reset();
    m_stop = false;
    m_searchButton->setText(kSearchCaption);
    m_clearButton->setText(kClearCaption);
    // A list cut short by a damaged file must not pass for the whole answer.
    if (failed)
        m_prompter.inform(m_group, QStringLiteral("提示"), QStringLiteral("数据库读取出错，搜索结果不完整。"),
            Prompter::Icon::Warning);
    emit searchFinished();
}

void SearchPanel::onClearOrStop()
{
    // The caption tells the mode: during a local walk it reads 停止搜索 and the press only sets the
    // flag the next turn reads; when idle it reads 清空 and empties the list. A server search sets
    // and restores the caption within startSearch.
    if (m_clearButton->text() == kStopCaption)
        m_stop = true;
    else if (m_clearButton->text() == kClearCaption)
        m_results->clear();
}

void SearchPanel::onResultClicked(QTreeWidgetItem* item)
{
    // The value read here is the tree index that addRows stored as column 0's UserRole data.
    if (!item)
        return;
    emit resultOpened(item->data(0, Qt::UserRole).toInt());
}

} // namespace hc::ui
