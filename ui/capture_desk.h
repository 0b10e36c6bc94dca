#pragma once

#include "report/report_pictures.h"

#include <QObject>

class QShortcut;
class QTabWidget;
class QWidget;

namespace hc::app {
class Machine;
class ProgramSession;
}

namespace hc::ui {

class ControlFactory;
class DiagnosisPage;
class GlobalHotKey;
class HintLabel;
class PictureListPanel;
class Prompter;
class ReportPictureArea;
class VideoPanel;

// Picture taking on the 诊断 page: the video group, the picture list and the
// report picture area, and what joins them: Capture (button and F4), the drag
// from the list onto the report, and the capture into a new examination.
class CaptureDesk : public QObject {
    Q_OBJECT
public:
    CaptureDesk(const ControlFactory& factory, QWidget* window, QTabWidget* pages, DiagnosisPage* page,
        app::ProgramSession& session, Prompter& prompter, HintLabel* hint);
    ~CaptureDesk() override;

    VideoPanel* video() const { return m_video; }
    PictureListPanel* pictureList() const { return m_list; }
    ReportPictureArea* reportArea() const { return m_area; }

    // On the first activation of the window: start the video, then the folder-size warning.
    void startUp();
    // Grabs one picture and stores it; the button also shows where to set the region.
    void capture(bool byButton);
    // F4: only after login (the 诊断 page enabled) and with the video on; switches to
    // the 诊断 page first.
    void hotKeyPressed();
    // The capture of a right click on 新建, after the form was reset: the grabbed
    // picture becomes the only report picture and is stored.
    void captureIntoNewExamination();

signals:
    // The report pictures changed by the user's hand (the save caption goes back).
    void reportEdited();

private:
    QTabWidget* m_pages;
    HintLabel* m_hint;
    const app::Machine& m_machine;
    report::ReportPictures& m_pictures;
    VideoPanel* m_video;
    PictureListPanel* m_list;
    ReportPictureArea* m_area;
    QShortcut* m_shortcut;
    GlobalHotKey* m_globalKey;
};

} // namespace hc::ui
