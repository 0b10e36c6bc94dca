#pragma once

#include "app/settings.h"
#include "capture/capture_geometry.h"
#include "capture/region_bars.h"
#include "platform/imaging.h"
#include "report/report_pictures.h"

#include <QImage>
#include <QObject>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QWidget;

namespace hc::app {
class Machine;
}

namespace hc::capture {
class VideoSource;
}

namespace hc::ui {

class ControlFactory;
class DiagnosisPage;
class HintLabel;
class Prompter;

// The video group of the 诊断 page: the live preview in 视频标签, start and stop,
// the device and format dialogs, the capture mode, the capture region with its
// four bars, and the grab of one picture. The frames come from a VideoSource the
// machine opens: its first video device, or a clip chosen in the 视频设备 dialog.
class VideoPanel : public QObject {
    Q_OBJECT
public:
    VideoPanel(const ControlFactory& factory, DiagnosisPage* page, app::Settings& settings,
        const app::Machine& machine, Prompter& prompter, HintLabel* hint, QObject* parent = nullptr);
    ~VideoPanel() override;

    // The source of the video, once started; null before.
    capture::VideoSource* source() const { return m_source.get(); }

    bool videoOn() const { return m_videoOn; }
    void startVideo();
    void stopVideo();
    // The capture mode: through the capture card (device frame) or the preview.
    bool throughCard() const { return m_settings.captureThroughCard(); }
    void setMode(bool throughCard);

    // The captured picture: the capture region cut from the frame on screen at this
    // moment (the one the preview painted last; the newest one while the preview
    // paints nothing). Nothing while the video is off or before the first frame.
    std::optional<platform::RgbImage> grab();

    const capture::CaptureGeometry& geometry() const { return m_geometry; }
    report::ReportCanvas reportCanvas() const;
    const capture::CaptureRegion& region() const { return m_region; }

    // The two radio buttons of the capture mode, made on the 设置 page.
    void addModeButtons(QWidget* settingsPage);
    QMenu* modeMenu() const { return m_modeMenu; }

    // The source dialog: the device or a clip. A choice that cannot be opened is told.
    void openDeviceDialog();
    void openFormatDialog();
    void toggleRegionEditing();

signals:
    // The capture button was clicked (the window runs Capture).
    void captureClicked();
    void videoStateChanged(bool on);
    // A radio button of the 设置 page changed the mode (the focus goes to the tab control).
    void modeChosenOnPage();
    void geometryChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Replaces the source (the old one is stopped); the video is off until Start video.
    void setSource(std::unique_ptr<capture::VideoSource> source);
    std::unique_ptr<capture::VideoSource> makeConfiguredSource();
    void showFrame(const QImage& frame);
    void setDeviceSize(capture::PixelSize size);
    void sizeDeviceFromFrame();
    void recomputeGeometry();
    void showVideoControls(bool shown);
    void syncModeControls();
    // The chosen source could not be opened, or stopped on its own.
    void tellNotOpened(const QString& reason);
    void placeBars();
    int mouseAxis(capture::RegionBar bar, const QPointF& global) const;

    const ControlFactory& m_factory;
    DiagnosisPage* m_page;
    app::Settings& m_settings;
    const app::Machine& m_machine;
    Prompter& m_prompter;
    HintLabel* m_hint;
    std::unique_ptr<capture::VideoSource> m_source;
    bool m_videoOn = false;
    bool m_deviceSizeKnown = false;
    // A frame at the device's size and at the preview's (what video-frame mode grabs).
    struct Frame {
        QImage device;
        QImage preview;
    };
    // The frame on screen now.
    Frame frameOnScreen() const;
    // The newest frame handed to the preview, the one it painted last, and the one on
    // screen when 采集图像 went down (its click comes at the release).
    Frame m_latest;
    Frame m_shown;
    std::optional<Frame> m_atPress;
    capture::CaptureRegion m_region;
    capture::BarOffset m_offset;
    capture::CaptureGeometry m_geometry;

    QGroupBox* m_group;
    QLabel* m_videoLabel;
    QLabel* m_background = nullptr;
    QLabel* m_noDevice;
    QLabel* m_reasons;
    QPushButton* m_start;
    QPushButton* m_device;
    QPushButton* m_format;
    QPushButton* m_capture;
    QPushButton* m_regionButton;
    std::array<QLabel*, 4> m_bars {};
    std::optional<capture::BarDrag> m_drag;
    QMenu* m_modeMenu;
    QAction* m_cardAction;
    QAction* m_frameAction;
    QRadioButton* m_cardRadio = nullptr;
    QRadioButton* m_frameRadio = nullptr;
};

} // namespace hc::ui
