#pragma once

#include <QObject>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace hc::app {
class DicomSettings;
struct PeerSetting;
}

namespace hc::ui {

class ControlFactory;

// The "DICOM" group of the 设置 page: our AE title, the station AE title of the
// worklist query, sending after 记录备案 on or off, and the worklist and PACS
// peers (host, port, AE title), each with "测试连接" (a C-ECHO on a worker
// thread whose answer goes to the hint line). A value is stored when its box
// is left. UI thread only.
class DicomSettingsGroup : public QObject {
    Q_OBJECT
public:
    DicomSettingsGroup(const ControlFactory& factory, app::DicomSettings& settings, QWidget* settingsPage,
        std::function<void(const QString&)> showHint, QObject* parent);

    QGroupBox* group() const { return m_group; }

private:
    struct PeerBoxes {
        QLineEdit* host = nullptr;
        QLineEdit* port = nullptr;
        QLineEdit* aeTitle = nullptr;
        QPushButton* test = nullptr;
    };
    PeerBoxes peerRow(const ControlFactory& f, const QString& stem, const QString& caption, int y);
    void showPeer(const PeerBoxes& boxes, const app::PeerSetting& peer);
    static app::PeerSetting peerIn(const PeerBoxes& boxes);
    void test(const PeerBoxes& boxes, const QString& what);

    app::DicomSettings& m_settings;
    std::function<void(const QString&)> m_showHint;
    QGroupBox* m_group = nullptr;
    QLineEdit* m_ourAeTitle = nullptr;
    QLineEdit* m_stationAeTitle = nullptr;
    QCheckBox* m_sending = nullptr;
    PeerBoxes m_worklist;
    PeerBoxes m_pacs;
};

} // namespace hc::ui
