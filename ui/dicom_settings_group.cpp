/*
 * Builds the DICOM group of the settings page by hand-placed rows and keeps app::DicomSettings in
 * step with its boxes. The constructor lays out the top row (our AE, station AE, the send check
 * box) and the two peer rows from a running x position. It fills them from the settings, then
 * connects each box's editingFinished to the matching setter. The test buttons read the peer
 * straight from the boxes and run an echo through runInBackground, reporting through the showHint
 * callback.
 */
#include "ui/dicom_settings_group.h"

#include "app/dicom_settings.h"
#include "dicom/echo.h"
#include "ui/background_call.h"
#include "ui/control_factory.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace hc::ui {

namespace {

// The boxes' widths and the row pitch, per layout.
struct Sizes {
    // Widths of the host, port and AE boxes and of the test button, then the row height, the
    // distance between rows and the first row's y.
    int host, port, aeTitle, button, height, pitch, top;
};

Sizes sizesOf(LayoutKind kind)
{
    // The Small layout has narrower boxes and a lower first row; the row pitch is 30 in both
    // layouts.
    return kind == LayoutKind::Small ? Sizes { 100, 44, 74, 66, 24, 30, 18 }
                                     : Sizes { 130, 56, 90, 76, 26, 30, 22 };
}

// An AE title: 1 to 16 characters of the default repertoire, no backslash.
QValidator* aeTitleValidator(QObject* parent)
{
    // The two ranges run from space to '[' and from ']' to '~', which leaves out only the
    // backslash, at most 16 characters in all.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ -\\[\\]-~]{0,16}")), parent);
}

} // namespace

DicomSettingsGroup::DicomSettingsGroup(const ControlFactory& f, app::DicomSettings& settings,
    QWidget* settingsPage, std::function<void(const QString&)> showHint, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_showHint(std::move(showHint))
{
    m_group = f.make<QGroupBox>(settingsPage, QStringLiteral("DICOM分组框"), QStringLiteral("DICOM"));
    const Sizes s = sizesOf(f.kind());

    int x = 10;
    // caption() and box() both advance the shared x past what they place, so successive calls land
    // left to right; a caption is as wide as its text plus 4 pixels.
    auto caption = [&](const QString& text, int y) {
        auto* label = new QLabel(text, m_group);
        const int width = label->fontMetrics().horizontalAdvance(text) + 4;
        label->setGeometry(x, y, width, s.height);
        x += width + 2;
    };
    auto box = [&](const QString& stem, int width, int y) {
        auto* edit = new QLineEdit(m_group);
        edit->setObjectName(f.name(stem));
        edit->setGeometry(x, y, width, s.height);
        x += width + 4;
        return edit;
    };

    caption(QStringLiteral("本机AE"), s.top);
    m_ourAeTitle = box(QStringLiteral("本机AE编辑框"), s.aeTitle, s.top);
    // An extra 6 pixels separate one label-and-box pair from the next.
    x += 6;
    caption(QStringLiteral("检查室AE"), s.top);
    m_stationAeTitle = box(QStringLiteral("检查室AE编辑框"), s.aeTitle, s.top);
    m_stationAeTitle->setPlaceholderText(QStringLiteral("任意"));
    x += 6;
    m_sending = new QCheckBox(QStringLiteral("记录备案后发送"), m_group);
    m_sending->setObjectName(f.name(QStringLiteral("发送PACS选择框")));
    // The check box takes the rest of the group's width after x, less a 4-pixel margin.
    m_sending->setGeometry(x, s.top, m_group->width() - x - 4, s.height);
    for (QLineEdit* e : { m_ourAeTitle, m_stationAeTitle })
        e->setValidator(aeTitleValidator(e));

    const auto peerRowAt = [&](const QString& stem, const QString& text, int y) {
        x = 10;
        caption(text, y);
        // The peers' boxes start in one column.
        x = std::max(x, 10 + m_group->fontMetrics().horizontalAdvance(QStringLiteral("工作列表")) + 6);
        PeerBoxes boxes;
        boxes.host = box(stem + QStringLiteral("主机编辑框"), s.host, y);
        boxes.host->setPlaceholderText(QStringLiteral("主机"));
        boxes.port = box(stem + QStringLiteral("端口编辑框"), s.port, y);
        boxes.port->setPlaceholderText(QStringLiteral("端口"));
        // The port box accepts integers from 1 to 65535; the validator is parented to the box and
        // goes with it.
        boxes.port->setValidator(new QIntValidator(1, 65535, boxes.port));
        boxes.aeTitle = box(stem + QStringLiteral("AE编辑框"), s.aeTitle, y);
        boxes.aeTitle->setPlaceholderText(QStringLiteral("AE名称"));
        boxes.aeTitle->setValidator(aeTitleValidator(boxes.aeTitle));
        boxes.test = new QPushButton(QStringLiteral("测试连接"), m_group);
        boxes.test->setObjectName(f.name(stem + QStringLiteral("测试按钮")));
        // The button sits one pixel higher and two pixels taller than the boxes, so it frames the
        // row.
        boxes.test->setGeometry(x + 2, y - 1, s.button, s.height + 2);
        return boxes;
    };
    m_worklist = peerRowAt(QStringLiteral("工作列表"), QStringLiteral("工作列表"), s.top + s.pitch);
    m_pacs = peerRowAt(QStringLiteral("PACS"), QStringLiteral("PACS"), s.top + 2 * s.pitch);

    // What the settings hold, then every change stored as its box is left.
    m_ourAeTitle->setText(qtText(m_settings.ourAeTitle()));
    m_stationAeTitle->setText(qtText(m_settings.stationAeTitle()));
    m_sending->setChecked(m_settings.sendingOn());
    showPeer(m_worklist, m_settings.worklistPeer());
    showPeer(m_pacs, m_settings.pacsPeer());

    connect(m_ourAeTitle, &QLineEdit::editingFinished, this, [this] {
        // The box is refilled from the settings after storing, so it shows the value the settings
        // kept, which the setter may have changed.
        m_settings.setOurAeTitle(stdText(m_ourAeTitle->text().trimmed()));
        m_ourAeTitle->setText(qtText(m_settings.ourAeTitle()));
    });
    connect(m_stationAeTitle, &QLineEdit::editingFinished, this,
        [this] { m_settings.setStationAeTitle(stdText(m_stationAeTitle->text().trimmed())); });
    connect(m_sending, &QCheckBox::toggled, this, [this](bool on) { m_settings.setSendingOn(on); });
    // Each peer row is paired with its setter as a member-function pointer, so one loop wires both
    // rows; b points at a member PeerBoxes, which lives as long as this object and the
    // connections.
    for (const auto& [boxes, setter] : { std::pair { &m_worklist, &app::DicomSettings::setWorklistPeer },
             { &m_pacs, &app::DicomSettings::setPacsPeer } }) {
        const PeerBoxes* b = boxes;
        auto set = setter;
        for (QLineEdit* e : { b->host, b->port, b->aeTitle })
            connect(e, &QLineEdit::editingFinished, this, [this, b, set] { (m_settings.*set)(peerIn(*b)); });
    }
    connect(m_worklist.test, &QPushButton::clicked, this,
        [this] { test(m_worklist, QStringLiteral("工作列表")); });
    connect(m_pacs.test, &QPushButton::clicked, this, [this] { test(m_pacs, QStringLiteral("PACS")); });
}

void DicomSettingsGroup::showPeer(const PeerBoxes& boxes, const app::PeerSetting& peer)
{
    boxes.host->setText(qtText(peer.host));
    boxes.port->setText(QString::number(peer.port));
    boxes.aeTitle->setText(qtText(peer.aeTitle));
}

app::PeerSetting DicomSettingsGroup::peerIn(const PeerBoxes& boxes)
{
    bool ok = false;
    // A port box that is empty or not a number gives port 0.
    const int port = boxes.port->text().toInt(&ok);
    return { stdText(boxes.host->text().trimmed()), ok ? port : 0, stdText(boxes.aeTitle->text().trimmed()) };
}

void DicomSettingsGroup::test(const PeerBoxes& boxes, const QString& what)
{
    // What the boxes show is what is tested, stored or not.
    const auto peer = app::DicomSettings::peerOf(peerIn(boxes));
    // peerOf gives nothing for a peer it cannot use, and the hint then asks for host, port and AE
    // title.
    if (!peer) {
        m_showHint(QStringLiteral("请先填写%1的主机、端口和AE名称。").arg(what));
        return;
    }
    // The calling identity is taken by value now, so the background work does not touch
    // m_settings.
    const dicom::Calling calling = m_settings.calling();
    // The button stays disabled until the result arrives, so the same peer's test cannot be
    // started twice at once.
    boxes.test->setEnabled(false);
    m_showHint(QStringLiteral("正在测试与%1的连接……").arg(what));
    QPushButton* button = boxes.test;
    // The work lambda holds copies of the peer and the calling identity; the button is the context
    // of the call, and the result lambda re-enables the button and shows the Chinese description
    // of the result.
    runInBackground<dicom::Result>(
        button, [peer = *peer, calling] { return dicom::echo(peer, calling); },
        [this, button, what](const dicom::Result& result) {
            button->setEnabled(true);
            m_showHint(what + QStringLiteral("：") + qtText(dicom::describeChinese(result)));
        });
}

} // namespace hc::ui
