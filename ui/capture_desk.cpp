/*
 * Joins the video panel, the picture list and the report picture area of the 诊断 page into one
 * capture flow, all sharing the session's report pictures through m_pictures. The constructor
 * builds the three panels and wires them together. Geometry changes resize the report canvas, and
 * the Capture button and F4 (an application shortcut plus a global hot key) both end in capture().
 * A picture released from the list is placed on the report area. capture() grabs from the video
 * panel and stores the result in the list; captureIntoNewExamination() also makes it the only
 * report picture.
 */
#include "ui/capture_desk.h"

#include "app/program_session.h"
#include "capture/picture_files.h"
#include "ui/control_factory.h"
#include "ui/diagnosis_page.h"
#include "ui/global_hot_key.h"
#include "ui/hint_label.h"
#include "ui/picture_list_panel.h"
#include "ui/report_picture_area.h"
#include "ui/video_panel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QShortcut>
#include <QTabWidget>

namespace hc::ui {

namespace {

const QString kCapturedHint = QStringLiteral("如果对所采集的图像位置不满意，可点击<采集区域>按钮重新设置。");
// Index of the 诊断 tab in m_pages; hotKeyPressed uses it both to test that the tab is enabled and
// to switch to it.
constexpr int kDiagnosisPage = 1;

} // namespace

CaptureDesk::CaptureDesk(const ControlFactory& f, QWidget* window, QTabWidget* pages, DiagnosisPage* page,
    app::ProgramSession& session, Prompter& prompter, HintLabel* hint)
    : QObject(window)
    , m_pages(pages)
    , m_hint(hint)
    , m_machine(session.machine())
    , m_pictures(session.reportPictures())
{
    m_video = new VideoPanel(f, page, session.settings(), m_machine, prompter, hint, this);
    m_list = new PictureListPanel(f, page, session.settings(), m_machine, prompter, hint, this);
    m_area = new ReportPictureArea(f, page->diagnosisCanvas(), m_pictures, hint, this);
    // The report picture canvas takes its size from the capture geometry.
    connect(m_video, &VideoPanel::geometryChanged, this, [this] { m_pictures.resizeCanvas(m_video->reportCanvas()); });
    m_video->addModeButtons(pages->widget(3));
    connect(m_video, &VideoPanel::modeChosenOnPage, pages, [pages] { pages->setFocus(); });
    connect(m_video, &VideoPanel::captureClicked, this, [this] { capture(true); });
    // A drop counts as a user edit only when the area accepted the placement, so a drop that
    // misses leaves reportEdited unsent.
    connect(m_list, &PictureListPanel::pictureReleased, this, [this](const QString& path, const QPoint& at) {
        if (m_area->placeFromList(path, at))
            emit reportEdited();
    });
    connect(m_area, &ReportPictureArea::reportEdited, this, &CaptureDesk::reportEdited);

    // F4 reaches the workstation from every window of it, and from other programs
    // where the display lets us take the key.
    m_shortcut = new QShortcut(QKeySequence(Qt::Key_F4), window);
    m_shortcut->setObjectName(f.name(QStringLiteral("反射标签")));
    // ApplicationShortcut lets F4 fire whichever window of the program has focus, not only the
    // window the shortcut belongs to.
    m_shortcut->setContext(Qt::ApplicationShortcut);
    connect(m_shortcut, &QShortcut::activated, this, &CaptureDesk::hotKeyPressed);
    m_globalKey = new GlobalHotKey(this);
    connect(m_globalKey, &GlobalHotKey::pressed, this, &CaptureDesk::hotKeyPressed);
}

CaptureDesk::~CaptureDesk() = default;

void CaptureDesk::startUp()
{
    m_video->startVideo();
    m_list->warnIfFolderLarge(m_machine.now().hour);
}

void CaptureDesk::capture(bool byButton)
{
    const auto picture = m_video->grab();
    // With no picture grabbed, nothing is stored and no hint is shown.
    if (!picture)
        return;
    m_list->store(*picture, capture::NoteRule::FirstCapture);
    if (byButton)
        m_hint->showHint(kCapturedHint);
}

void CaptureDesk::hotKeyPressed()
{
    // Before login the tab is disabled, and with the video off there is nothing to grab, so F4
    // does nothing in either case.
    if (!m_pages->isTabEnabled(kDiagnosisPage) || !m_video->videoOn())
        return;
    if (m_pages->currentIndex() != kDiagnosisPage) {
        m_pages->setCurrentIndex(kDiagnosisPage);
        // Let the page paint before the grab.
        const QDeadlineTimer deadline(50);
        // Events are processed for up to 50 ms so that the switched page paints first; each wait
        // is the time left, but at least 1 ms, so a nearly expired deadline never passes 0.
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(std::max<qint64>(1, deadline.remainingTime())));
    }
    capture(false);
}

void CaptureDesk::captureIntoNewExamination()
{
    // The previous pictures are dropped, and a layout of several pictures falls back to Single
    // with count 1 (a count of 3 becomes 1), because the new examination starts with only the
    // grabbed picture.
    m_pictures.previous = {};
    if (m_pictures.count > 1) {
        m_pictures.count = 1;
        m_pictures.placement = report::PicturePlacement::Single;
    }
    const auto picture = m_video->grab();
    if (!picture)
        return;
    m_area->setOnlyPicture(*picture);
    m_list->store(*picture, capture::NoteRule::FolderCreated);
    m_hint->showHint(kCapturedHint);
}

} // namespace hc::ui
