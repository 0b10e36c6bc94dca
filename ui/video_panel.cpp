/*
 * Builds the video group of the diagnosis page and drives it. A VideoSource, opened through the
 * machine from the configured clip or device, feeds frames to showFrame, which keeps each frame at
 * device size and scaled to the preview. A Paint filter on the preview records which frame was
 * actually painted, so grab cuts the capture region from the frame the user saw. The four blue
 * bars edit the capture region, which is saved to the settings on each release. The device size,
 * the region and the capture mode feed recomputeGeometry, which emits geometryChanged whenever the
 * capture geometry is rebuilt.
 */
#include "ui/video_panel.h"

#include "app/machine.h"
#include "capture/frame_grab.h"
#include "capture/video_source.h"
#include "ui/control_factory.h"
#include "ui/diagnosis_page.h"
#include "ui/hint_label.h"
#include "ui/prompter.h"

#include <QActionGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace hc::ui {

namespace {

using capture::PixelSize;
using capture::RegionBar;

// toggleRegionEditing uses the region button's text as its state: this caption means the bars are
// hidden, while kConfirmCaption means they are shown and being edited.
const QString kRegionCaption = QStringLiteral("采集区域");
const QString kConfirmCaption = QStringLiteral("确认设置");
const QString kRegionHint
    = QStringLiteral("拖动蓝条可设置采集区域（即4根蓝条包围的区域），设置完毕点击<确认设置>按钮将蓝条隐藏。");
const QString kNoDeviceText = QStringLiteral("      无法连接视频设备哦");
const QString kReasonsText = QStringLiteral(
    "\r\n    1、您的视频设备没有安装驱动程序？\r\n\r\n    2、您的视频设备没有连接到电脑？或者接触不良？\r\n\r\n"
    "    3、其他软件正占用视频设备？请关闭其他工作站软件。\r\n\r\n    4、您还没有视频设备？");
const QString kCardText = QStringLiteral("通过采集卡取图");
const QString kFrameText = QStringLiteral("通过视频框取图");

// kBars, kBarStems and m_bars share one order, so index i pairs a bar's kind with its object name
// and its label.
constexpr RegionBar kBars[] = { RegionBar::Left, RegionBar::Right, RegionBar::Top, RegionBar::Bottom };
const char16_t* const kBarStems[] = { u"左标签", u"右标签", u"上标签", u"下标签" };

PixelSize sizeOf(QSize s)
{
    return { s.width(), s.height() };
}

} // namespace

// m_group and m_videoLabel are taken from the page, so the page must already have built them;
// m_region starts from the saved capture region.
VideoPanel::VideoPanel(const ControlFactory& f, DiagnosisPage* page, app::Settings& settings,
    const app::Machine& machine, Prompter& prompter, HintLabel* hint, QObject* parent)
    : QObject(parent)
    , m_factory(f)
    , m_page(page)
    , m_settings(settings)
    , m_machine(machine)
    , m_prompter(prompter)
    , m_hint(hint)
    , m_region(settings.captureRegion())
    , m_offset { f.metrics().captureHandleOffset().x(), f.metrics().captureHandleOffset().y() }
    , m_group(page->videoGroup())
    , m_videoLabel(page->videoLabel())
{
    // Only the large layout gets a dark background label, lowered beneath its siblings and shown
    // by startVideo while video runs; the bars are also parented to the group there, and to the
    // page otherwise.
    const bool large = f.kind() == LayoutKind::Large;
    if (large) {
        m_background = f.make<QLabel>(m_group, QStringLiteral("视频背景标签"));
        m_background->setStyleSheet(QStringLiteral("background: #101418; border: 1px solid #556070;"));
        m_background->lower();
        m_background->hide();
        // The caption of the group would reach 2 pixels into the preview below it: it
        // rides a little higher on the frame line.
        m_group->setStyleSheet(QStringLiteral("QGroupBox::title { top: -3px; }"));
    }
    m_videoLabel->setAlignment(Qt::AlignCenter);
    // The filter watches this label's Paint events, which is how m_shown learns which frame
    // reached the screen.
    m_videoLabel->installEventFilter(this);
    m_noDevice = f.make<QLabel>(m_group, QStringLiteral("无法连接提示标签"), kNoDeviceText);
    m_noDevice->setTextFormat(Qt::PlainText);
    QFont bold = m_noDevice->font();
    bold.setPointSize(12);
    bold.setBold(true);
    m_noDevice->setFont(bold);
    m_reasons = f.make<QLabel>(m_group, QStringLiteral("无法连接原因标签"), kReasonsText);
    m_reasons->setTextFormat(Qt::PlainText);
    m_reasons->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The no-device texts stay hidden until a start fails; startVideo shows them whenever
    // m_videoOn ends up false.
    m_noDevice->hide();
    m_reasons->hide();

    m_start = f.make<QPushButton>(page, QStringLiteral("启动视频按钮"), QStringLiteral("启动/停止"));
    m_device = f.make<QPushButton>(page, QStringLiteral("视频设备按钮"), QStringLiteral("视频设备"));
    m_format = f.make<QPushButton>(page, QStringLiteral("视频格式按钮"), QStringLiteral("视频格式"));
    m_capture = f.make<QPushButton>(page, QStringLiteral("采集图像按钮"), QStringLiteral("采集图像"));
    m_regionButton = f.make<QPushButton>(page, QStringLiteral("采集区域按钮"), kRegionCaption);
    // Only 启动/停止 is visible before the video runs; the other four buttons appear with
    // showVideoControls(true).
    showVideoControls(false);

    QWidget* barParent = large ? static_cast<QWidget*>(m_group) : static_cast<QWidget*>(page);
    for (int i = 0; i < 4; ++i) {
        QLabel* bar = f.make<QLabel>(barParent, QString::fromUtf16(kBarStems[i]));
        bar->setAutoFillBackground(true);
        QPalette blue = bar->palette();
        blue.setColor(QPalette::Window, QColor(0, 0, 255));
        bar->setPalette(blue);
        // Left and right bars move along x, so they get the horizontal resize cursor; top and
        // bottom bars move along y and get the vertical one.
        bar->setCursor(capture::isVertical(kBars[i]) ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        bar->installEventFilter(this);
        bar->hide();
        m_bars[i] = bar;
    }
    // placeBars sets only the moving coordinate of each bar; the other coordinate stays where the
    // factory put the label.
    placeBars();

    m_modeMenu = new QMenu(page);
    m_modeMenu->setObjectName(f.name(QStringLiteral("采集方式右键")));
    // The action group makes the two mode actions exclusive; syncModeControls sets which one is
    // checked from the settings.
    auto* modes = new QActionGroup(m_modeMenu);
    m_cardAction = m_modeMenu->addAction(kCardText);
    m_frameAction = m_modeMenu->addAction(kFrameText);
    for (QAction* a : { m_cardAction, m_frameAction }) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    connect(m_cardAction, &QAction::triggered, this, [this] { setMode(true); });
    connect(m_frameAction, &QAction::triggered, this, [this] { setMode(false); });

    connect(m_start, &QPushButton::clicked, this, &VideoPanel::startVideo);
    connect(m_device, &QPushButton::clicked, this, &VideoPanel::openDeviceDialog);
    connect(m_format, &QPushButton::clicked, this, &VideoPanel::openFormatDialog);
    // The picture is the one on screen when the button goes down.
    connect(m_capture, &QPushButton::pressed, this, [this] { m_atPress = frameOnScreen(); });
    connect(m_capture, &QPushButton::released, this,
        [this] { QTimer::singleShot(0, this, [this] { m_atPress.reset(); }); });
    connect(m_capture, &QPushButton::clicked, this, &VideoPanel::captureClicked);
    connect(m_regionButton, &QPushButton::clicked, this, &VideoPanel::toggleRegionEditing);
    // These two filters handle only a right-button release inside the button: it stops the video
    // on 启动/停止 and opens the mode menu on 采集图像.
    m_start->installEventFilter(this);
    m_capture->installEventFilter(this);

    // Until the video runs, the device picture is the preview's size.
    setDeviceSize(capture::kPreviewSize);
    syncModeControls();
}

VideoPanel::~VideoPanel() = default;

// The radio buttons are null until this runs, which is why syncModeControls checks them. A radio
// click goes through setMode, like the menu does, and then emits modeChosenOnPage.
void VideoPanel::addModeButtons(QWidget* settingsPage)
{
    m_cardRadio = m_factory.make<QRadioButton>(settingsPage, QStringLiteral("采集卡取图单选框"), kCardText);
    m_frameRadio = m_factory.make<QRadioButton>(settingsPage, QStringLiteral("视频框取图单选框"), kFrameText);
    const auto fromRadio = [this](bool card) {
        setMode(card);
        emit modeChosenOnPage();
    };
    connect(m_cardRadio, &QRadioButton::clicked, this, [fromRadio] { fromRadio(true); });
    connect(m_frameRadio, &QRadioButton::clicked, this, [fromRadio] { fromRadio(false); });
    // The clip or device is chosen here too, since the 视频设备 button shows only while video runs.
    auto* choose = m_factory.make<QPushButton>(settingsPage, QStringLiteral("视频来源按钮"), QStringLiteral("视频来源…"));
    connect(choose, &QPushButton::clicked, this, &VideoPanel::openDeviceDialog);
    // Gives the new radio buttons their initial checked state from the saved mode.
    syncModeControls();
}

// The report canvas is read from the last computed geometry: the report's width and height and the
// width of half a picture slot.
report::ReportCanvas VideoPanel::reportCanvas() const
{
    return { m_geometry.report.width, m_geometry.report.height, m_geometry.halfSlot.width };
}

// The old source is disconnected before it is stopped, so nothing it emits while stopping reaches
// the panel. A null source is accepted and leaves the panel with no source.
void VideoPanel::setSource(std::unique_ptr<capture::VideoSource> source)
{
    if (m_source) {
        m_source->disconnect(this);
        m_source->stop();
    }
    m_source = std::move(source);
    m_videoOn = false;
    m_deviceSizeKnown = false;
    if (!m_source)
        return;
    connect(m_source.get(), &capture::VideoSource::frameReady, this, &VideoPanel::showFrame);
    // A failure reported while the video is already off is ignored; otherwise the video stops and
    // the reason is shown to the user.
    connect(m_source.get(), &capture::VideoSource::failed, this, [this](const QString& reason) {
        if (!m_videoOn)
            return;
        stopVideo();
        m_group->setTitle(QStringLiteral("视频未启动"));
        tellNotOpened(reason);
    });
}

// When the machine has no open function, there is no source and startVideo falls back to the
// no-device texts. An empty video file is what the device dialog stores for the camera choice.
std::unique_ptr<capture::VideoSource> VideoPanel::makeConfiguredSource()
{
    const app::VideoInputs& inputs = m_machine.video();
    return inputs.open ? inputs.open(m_settings.videoFile()) : nullptr;
}

// The source is made on first use. The video counts as on only if start() succeeds; every control,
// label and title below follows that one flag.
void VideoPanel::startVideo()
{
    if (!m_source)
        setSource(makeConfiguredSource());
    m_videoOn = m_source && m_source->start();
    // Frames of an earlier run, or of another source, are no longer on screen.
    m_latest = {};
    m_shown = {};
    m_atPress.reset();
    m_group->setTitle(m_videoOn ? QStringLiteral("视频") : QStringLiteral("视频未启动"));
    m_videoLabel->setVisible(m_videoOn);
    showVideoControls(m_videoOn);
    m_noDevice->setVisible(!m_videoOn);
    m_reasons->setVisible(!m_videoOn);
    if (m_background)
        m_background->setVisible(m_videoOn);
    // A source that already holds a frame shows it at once, instead of waiting for the next
    // frameReady.
    if (m_videoOn && !m_source->currentFrame().isNull())
        showFrame(m_source->currentFrame());
    // In card mode the device size comes from the current frame or format; in frame mode the
    // preview is what gets grabbed, so its size is used.
    if (m_videoOn && throughCard())
        sizeDeviceFromFrame();
    else
        setDeviceSize(capture::kPreviewSize);
    recomputeGeometry();
    emit videoStateChanged(m_videoOn);
}

// The label keeps the last frame it painted; grab refuses while the video is off, even though
// m_latest is not cleared.
void VideoPanel::stopVideo()
{
    if (!m_videoOn)
        return;
    m_source->stop();
    m_group->setTitle(QStringLiteral("视频已停止"));
    m_videoOn = false;
    showVideoControls(false);
    emit videoStateChanged(false);
}

void VideoPanel::showVideoControls(bool shown)
{
    for (QPushButton* b : { m_device, m_format, m_capture, m_regionButton })
        b->setVisible(shown);
}

// The preview is stretched to the label without keeping the aspect ratio: a 1920×1080 frame shown
// in a 640×480 label becomes exactly 640×480. The full-size frame is kept for card mode.
void VideoPanel::showFrame(const QImage& frame)
{
    if (!m_videoOn || frame.isNull())
        return;
    m_latest.device = frame;
    m_latest.preview = frame.scaled(m_videoLabel->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_videoLabel->setPixmap(QPixmap::fromImage(m_latest.preview));
    // The frame size was not known when the video started: the first frame tells it.
    if (throughCard() && !m_deviceSizeKnown) {
        setDeviceSize(sizeOf(frame.size()));
        m_deviceSizeKnown = true;
        recomputeGeometry();
    }
}

// An empty size is ignored, so the geometry keeps its previous device size and never divides by a
// zero size.
void VideoPanel::setDeviceSize(PixelSize size)
{
    if (!size.isEmpty())
        m_geometry.device = size;
}

// This prefers the current frame's size and falls back to the source's format. If both are empty,
// m_deviceSizeKnown stays false, and showFrame then takes the size from the first frame that
// arrives.
void VideoPanel::sizeDeviceFromFrame()
{
    // With no frame to measure, the previous size stays, so that no zero size reaches
    // the geometry.
    if (!m_videoOn || !m_source)
        return;
    const QImage frame = m_source->currentFrame();
    const QSize size = frame.isNull() ? m_source->format() : frame.size();
    m_deviceSizeKnown = !size.isEmpty();
    if (m_deviceSizeKnown)
        setDeviceSize(sizeOf(size));
}

// The canvas size comes from the layout rectangle named 诊断画板; the geometry is rebuilt from the
// device size, the region, the preview size and that canvas.
void VideoPanel::recomputeGeometry()
{
    const QSize canvas = m_factory.metrics().rect(QStringLiteral("诊断画板")).size();
    m_geometry = capture::computeCaptureGeometry(m_geometry.device, m_region, capture::kPreviewSize, sizeOf(canvas));
    emit geometryChanged();
}

// The mode is saved first, because throughCard and syncModeControls both read it back from the
// settings.
void VideoPanel::setMode(bool card)
{
    m_settings.setCaptureThroughCard(card);
    syncModeControls();
    if (card)
        sizeDeviceFromFrame();
    else
        setDeviceSize(capture::kPreviewSize);
    recomputeGeometry();
}

// The menu actions always exist, while the radio buttons exist only after addModeButtons; setting
// both radios keeps them consistent even though they are not in a shared group here.
void VideoPanel::syncModeControls()
{
    const bool card = throughCard();
    m_cardAction->setChecked(card);
    m_frameAction->setChecked(!card);
    if (m_cardRadio) {
        m_cardRadio->setChecked(card);
        m_frameRadio->setChecked(!card);
    }
}

// A painted frame counts only while the label is visible and its window is exposed; a minimised or
// covered window falls back to the newest frame.
VideoPanel::Frame VideoPanel::frameOnScreen() const
{
    // Frames arrive faster than a press is handled: the one the user saw is the one
    // painted last, not the newest. A window that paints nothing shows none of them.
    const QWindow* screen = m_videoLabel->window()->windowHandle();
    const bool painting
        = !m_shown.device.isNull() && m_videoLabel->isVisible() && screen && screen->isExposed();
    return painting ? m_shown : m_latest;
}

// A frame pinned at the press of 采集图像 wins over the current one. Card mode cuts from the
// device-size frame, and frame mode cuts from the scaled preview.
std::optional<platform::RgbImage> VideoPanel::grab()
{
    if (!m_videoOn || !m_source)
        return std::nullopt;
    const Frame shown = m_atPress ? *m_atPress : frameOnScreen();
    const QImage& frame = throughCard() ? shown.device : shown.preview;
    if (frame.isNull())
        return std::nullopt;
    // The region is cut using m_geometry.device as the frame's size, so that size must match the
    // chosen frame; a null cut yields no picture.
    platform::RgbImage picture = capture::cutCaptureRegion(frame, m_geometry.device, m_region);
    if (picture.isNull())
        return std::nullopt;
    return picture;
}

// On 确认设置 the bars are just hidden: the region was already saved at each drag release.
void VideoPanel::toggleRegionEditing()
{
    if (m_regionButton->text() != kRegionCaption) {
        m_regionButton->setText(kRegionCaption);
        for (QLabel* bar : m_bars)
            bar->hide();
        m_hint->clearHint();
        return;
    }
    // Editing needs the live picture under the bars, so it is refused with a message while the
    // video is off.
    if (!m_videoOn) {
        m_prompter.inform(m_page, QStringLiteral("提示："), QStringLiteral("显示视频后才能设置采集区域"),
                          Prompter::Icon::Information);
        return;
    }
    m_regionButton->setText(kConfirmCaption);
    placeBars();
    for (QLabel* bar : m_bars) {
        bar->show();
        bar->raise();
    }
    m_hint->showHint(kRegionHint);
}

// Each bar's position comes from the region and the handle offset, along the one axis that bar
// moves on.
void VideoPanel::placeBars()
{
    for (int i = 0; i < 4; ++i) {
        const int p = capture::barPosition(kBars[i], m_region, m_offset);
        QLabel* bar = m_bars[i];
        if (capture::isVertical(kBars[i]))
            bar->move(p, bar->y());
        else
            bar->move(bar->x(), p);
    }
}

// Global coordinates are used because the bar itself moves under the mouse; local coordinates
// would shift with every step of the drag.
int VideoPanel::mouseAxis(RegionBar bar, const QPointF& global) const
{
    return capture::isVertical(bar) ? qRound(global.x()) : qRound(global.y());
}

// The Paint branch never consumes the event, so the label still paints normally.
bool VideoPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_videoLabel) {
        // The label is about to paint the newest frame: from now on it is the one on screen.
        if (type == QEvent::Paint && m_videoOn)
            m_shown = m_latest;
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);

    // Left clicks pass through unchanged; only a right-button release that ends inside the button
    // is consumed.
    if (watched == m_start || watched == m_capture) {
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton
            && static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint())) {
            if (watched == m_start)
                stopVideo();
            else
                m_modeMenu->popup(mouse->globalPosition().toPoint());
            return true;
        }
        return false;
    }

    for (int i = 0; i < 4; ++i) {
        if (watched != m_bars[i])
            continue;
        const RegionBar bar = kBars[i];
        // A left press on any bar starts a new drag and replaces any earlier one.
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            m_drag = capture::beginBarDrag(bar, m_region, m_offset, mouseAxis(bar, mouse->globalPosition()));
            return true;
        }
        // Moves and releases without a drag, or on a bar other than the dragged one, are left to
        // Qt.
        if (!m_drag || m_drag->bar != bar)
            return false;
        if (type == QEvent::MouseMove) {
            // The pressed bar keeps the mouse while the button is down, wherever it goes.
            const capture::BarMove m = capture::dragBar(*m_drag, m_region, m_offset,
                                                        mouseAxis(bar, mouse->globalPosition()));
            // During the drag only the bars move; the geometry is rebuilt once, at release.
            m_region = m.region;
            placeBars();
            return true;
        }
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            // The region is saved on each left release, so a drag is kept even if editing is never
            // confirmed.
            m_settings.setCaptureRegion(m_region);
            m_drag.reset();
            recomputeGeometry();
            return true;
        }
    }
    return false;
}

// The dialog is built anew on each call. The camera choice is labelled 未找到 when the machine has no
// presence check or the check fails.
void VideoPanel::openDeviceDialog()
{
    QDialog dialog(m_page);
    dialog.setObjectName(QStringLiteral("视频设备对话框"));
    dialog.setWindowTitle(QStringLiteral("视频设备"));
    auto* camera = new QRadioButton(&dialog);
    camera->setObjectName(QStringLiteral("视频设备单选框"));
    const bool hasCamera = m_machine.video().devicePresent && m_machine.video().devicePresent();
    camera->setText(hasCamera ? QStringLiteral("视频设备") : QStringLiteral("视频设备（未找到）"));
    auto* file = new QRadioButton(QStringLiteral("视频文件"), &dialog);
    file->setObjectName(QStringLiteral("视频文件单选框"));
    auto* path = new QLineEdit(QString::fromStdString(m_settings.videoFile()), &dialog);
    path->setObjectName(QStringLiteral("视频文件编辑框"));
    auto* browse = new QPushButton(QStringLiteral("浏览…"), &dialog);
    browse->setObjectName(QStringLiteral("视频文件浏览按钮"));
    (m_settings.videoFile().empty() ? camera : file)->setChecked(true);
    // A path typed or chosen is a choice of the clip.
    connect(path, &QLineEdit::textEdited, file, [file] { file->setChecked(true); });
    // The lambda captures dialog, path and file by reference; it can only run while runDialog
    // below is blocking in this function.
    connect(browse, &QPushButton::clicked, &dialog, [&] {
        const QString chosen = m_prompter.openFileName(&dialog, QStringLiteral("选择视频文件"), QString(),
                                                       QStringLiteral("视频文件 (*.mp4 *.avi *.mkv *.webm *.mov *.mpg *.ogv);;所有文件 (*)"));
        if (!chosen.isEmpty()) {
            path->setText(chosen);
            file->setChecked(true);
        }
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(camera);
    auto* row = new QHBoxLayout;
    row->addWidget(file);
    row->addWidget(path, 1);
    row->addWidget(browse);
    layout->addLayout(row);
    layout->addWidget(buttons);
    dialog.resize(460, dialog.sizeHint().height());

    if (m_prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    // Choosing the camera is stored as an empty file name, which makeConfiguredSource and
    // tellNotOpened read as "the device".
    const std::string chosen = file->isChecked() ? path->text().trimmed().toStdString() : std::string();
    // A clip chosen with an empty path changes nothing and only informs the user.
    if (file->isChecked() && chosen.empty()) {
        m_prompter.inform(m_page, QStringLiteral("提示"), QStringLiteral("请填写或浏览选择视频文件。"),
            Prompter::Icon::Information);
        return;
    }
    // The source is replaced only when the choice changed or none exists; otherwise the same
    // source is started again.
    if (chosen != m_settings.videoFile() || !m_source) {
        m_settings.setVideoFile(chosen);
        setSource(makeConfiguredSource());
    }
    startVideo();
    if (!m_videoOn)
        tellNotOpened(QString());
}

// The message names the clip when one is configured and the device otherwise; a non-empty reason
// is appended in parentheses.
void VideoPanel::tellNotOpened(const QString& reason)
{
    const std::string& file = m_settings.videoFile();
    QString text = file.empty()
        ? QStringLiteral("无法连接视频设备，请检查视频设备是否已连接、是否被其他软件占用。")
        : QStringLiteral("无法播放视频文件“%1”，请检查该文件是否存在、能否读取，以及是否为视频文件。")
              .arg(QString::fromStdString(file));
    if (!reason.isEmpty())
        text += QStringLiteral("\n（%1）").arg(reason);
    m_prompter.inform(m_page, QStringLiteral("提示"), text, Prompter::Icon::Warning);
}

// Does nothing before a source exists. The row matching the current format is preselected, so
// accepting without a change sets the same format again.
void VideoPanel::openFormatDialog()
{
    if (!m_source)
        return;
    QDialog dialog(m_page);
    dialog.setObjectName(QStringLiteral("视频格式对话框"));
    dialog.setWindowTitle(QStringLiteral("视频格式"));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("视频格式列表框"));
    const QList<QSize> formats = m_source->formats();
    for (const QSize& s : formats) {
        list->addItem(QStringLiteral("%1 × %2").arg(s.width()).arg(s.height()));
        if (s == m_source->format())
            list->setCurrentRow(list->count() - 1);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);

    if (m_prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    const int row = list->currentRow();
    // Any accepted format is applied to the source, but the device size and geometry change only
    // in card mode while the video runs; frame mode keeps the preview size.
    if (row >= 0 && row < formats.size() && m_source->setFormat(formats[row]) && throughCard() && m_videoOn) {
        setDeviceSize(sizeOf(formats[row]));
        m_deviceSizeKnown = true;
        recomputeGeometry();
    }
}

} // namespace hc::ui
