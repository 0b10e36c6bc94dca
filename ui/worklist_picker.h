#pragma once

#include "dicom/worklist.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QPushButton;
class QTreeWidget;
class QWidget;

namespace hc::app {
class ProgramSession;
}

namespace hc::ui {

class ControlFactory;
class DiagnosisPage;
class Prompter;

// "工作列表" on the 诊断 page: asks the modality worklist for today's
// ultrasound steps on a worker thread (the window keeps answering while the
// peer is slow), lists them in a tool window over the video side, and fills
// the particulars from the row chosen: 姓名, 性别, 年龄 with its unit (on the
// date box's day), the patient ID in 住院号 (the address label turned to it),
// and the step's identity for the save. Values already typed are replaced
// only after asking. UI thread only.
class WorklistPicker : public QObject {
    Q_OBJECT
public:
    using HintWriter = std::function<void(const QString&)>;
    // Turns the address label to a kind (as its menu does).
    using AddressKindSetter = std::function<void(int)>;

    WorklistPicker(const ControlFactory& factory, DiagnosisPage& page, app::ProgramSession& session,
        Prompter& prompter, HintWriter showHint, AddressKindSetter setAddressKind, QObject* parent);

    QPushButton* button() const { return m_button; }
    // The list window while it is open, else null.
    QWidget* listWindow() const { return m_window; }
    // Asks the worklist; the list shows when the answer comes.
    void fetch();
    // Fills the particulars from row `row` of the list shown.
    void choose(int row);

private:
    void showList();

    DiagnosisPage& m_page;
    app::ProgramSession& m_session;
    Prompter& m_prompter;
    HintWriter m_showHint;
    AddressKindSetter m_setAddressKind;
    QPushButton* m_button;
    QPointer<QWidget> m_window;
    QTreeWidget* m_list = nullptr;
    std::vector<dicom::WorklistItem> m_items;
};

} // namespace hc::ui
