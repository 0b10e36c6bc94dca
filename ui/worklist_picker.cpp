/*
 * Queries the DICOM worklist for today in the background, lists the answers in a tool window laid
 * over the video group, and fills the entry form from the chosen row. fetch disables the button
 * until the answer arrives, stores the items, and hands them to showList. showList builds the
 * window once and then refills it on each fetch. choose fills name, sex, age, age unit and
 * address, asking first if the physician typed something different; it sets the address kind to
 * 住院号 and records the patient's identity in the session.
 */
#include "ui/worklist_picker.h"

#include "app/dicom_settings.h"
#include "app/program_session.h"
#include "dicom/dicom_text.h"
#include "dicom/patient_age.h"
#include "ui/background_call.h"
#include "ui/control_factory.h"
#include "ui/diagnosis_page.h"
#include "ui/entry_form.h"
#include "ui/prompter.h"
#include "ui/qt_text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hc::ui {

namespace {

using records::Field;

// Passed to the address-kind setter before the address box receives the patient ID, so the box's
// caption matches what is filled into it.
constexpr int kPatientIdKind = 1; // 住院号

// The particulars a row fills, as the form shows them.
struct Particulars {
    QString name, sex, age, ageUnit, patientId;
};

// Age is derived from the birth date and the stated age relative to the examination day; when
// formAge gives nothing, age and unit stay empty, so choose leaves the unit box alone.
Particulars particularsOf(const dicom::WorklistItem& item, const records::DateTime& examinationDay)
{
    Particulars p;
    p.name = qtText(item.nameText());
    p.sex = qtText(item.sexText());
    if (const auto age = dicom::formAge(item.birthDate, item.patientAge,
            { examinationDay.year, examinationDay.month, examinationDay.day })) {
        p.age = QString::number(age->number);
        p.ageUnit = qtText(records::kAgeUnitCaptions[static_cast<std::size_t>(age->unit)]);
    }
    p.patientId = qtText(item.patientId);
    return p;
}

} // namespace

// Only the button is made here; the list window is created on the first answer.
WorklistPicker::WorklistPicker(const ControlFactory& f, DiagnosisPage& page, app::ProgramSession& session,
    Prompter& prompter, HintWriter showHint, AddressKindSetter setAddressKind, QObject* parent)
    : QObject(parent)
    , m_page(page)
    , m_session(session)
    , m_prompter(prompter)
    , m_showHint(std::move(showHint))
    , m_setAddressKind(std::move(setAddressKind))
{
    m_button = f.make<QPushButton>(&page, QStringLiteral("工作列表按钮"), QStringLiteral("工作列表"));
    connect(m_button, &QPushButton::clicked, this, &WorklistPicker::fetch);
}

// Without a complete worklist peer in the settings, nothing is queried and only a hint is shown.
void WorklistPicker::fetch()
{
    const app::DicomSettings& settings = m_session.dicomSettings();
    const auto peer = app::DicomSettings::peerOf(settings.worklistPeer());
    if (!peer) {
        m_showHint(QStringLiteral("请先在设置页填写工作列表的主机、端口和AE名称。"));
        return;
    }
    const platform::DateTime now = m_session.machine().now();
    dicom::WorklistQuery query;
    query.date = { now.year, now.month, now.day };
    query.stationAeTitle = settings.stationAeTitle();
    const dicom::Calling calling = settings.calling();
    m_button->setEnabled(false);
    m_showHint(QStringLiteral("正在查询工作列表……"));
    // The peer, calling and query are captured by value, so the background call does not read the
    // settings while they may change.
    runInBackground<dicom::WorklistAnswer>(
        m_button, [peer = *peer, calling, query] { return dicom::findWorklist(peer, calling, query); },
        [this](const dicom::WorklistAnswer& answer) {
            m_button->setEnabled(true);
            // On failure the previous items and window are left untouched and only the error is
            // shown as a hint.
            if (!answer.result.ok()) {
                m_showHint(QStringLiteral("工作列表：") + qtText(dicom::describeChinese(answer.result)));
                return;
            }
            m_items = answer.items;
            m_showHint(m_items.empty()
                    ? QStringLiteral("工作列表中今天没有待检查的患者。")
                    : QStringLiteral("工作列表中今天有%1位待检查的患者，双击一行填入。").arg(m_items.size()));
            showList();
        });
}

// Each fetch refills the list and moves the window back over the video group; a refresh reuses the
// existing window.
void WorklistPicker::showList()
{
    if (!m_window) {
        // A tool window of the main window over the video side: the form stays in view.
        m_window = new QWidget(m_page.window(), Qt::Tool);
        m_window->setObjectName(QStringLiteral("工作列表窗口"));
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_list = new QTreeWidget(m_window);
        m_list->setObjectName(QStringLiteral("工作列表列表框"));
        m_list->setRootIsDecorated(false);
        m_list->setUniformRowHeights(true);
        m_list->setHeaderLabels({ QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("年龄"),
            QStringLiteral("患者编号"), QStringLiteral("检查号"), QStringLiteral("检查项目"),
            QStringLiteral("送检医师") });
        auto* take = new QPushButton(QStringLiteral("选用"), m_window);
        take->setObjectName(QStringLiteral("工作列表选用按钮"));
        auto* again = new QPushButton(QStringLiteral("刷新"), m_window);
        again->setObjectName(QStringLiteral("工作列表刷新按钮"));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(again);
        buttons->addWidget(take);
        auto* column = new QVBoxLayout(m_window);
        column->addWidget(m_list);
        column->addLayout(buttons);
        // Activation and the 选用 button both pass the row's top-level index, which equals its index
        // in m_items because rows are added in the same order right after clear.
        connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { choose(m_list->indexOfTopLevelItem(item)); });
        connect(take, &QPushButton::clicked, this, [this] {
            if (QTreeWidgetItem* item = m_list->currentItem())
                choose(m_list->indexOfTopLevelItem(item));
        });
        connect(again, &QPushButton::clicked, this, &WorklistPicker::fetch);
    }
    m_window->setWindowTitle(QStringLiteral("工作列表（%1人）").arg(m_items.size()));
    m_list->clear();
    // Ages are computed for the examination time currently on the form, the same day choose uses.
    const records::DateTime day = m_page.form().read().time;
    for (const dicom::WorklistItem& item : m_items) {
        const Particulars p = particularsOf(item, day);
        auto* row = new QTreeWidgetItem(m_list,
            { p.name, p.sex, p.age + p.ageUnit, p.patientId, qtText(item.accessionNumber),
                qtText(item.procedure.value_or(std::string(dicom::kUndecodable))),
                qtText(item.referringPhysician.value_or(std::string(dicom::kUndecodable))) });
        row->setData(0, Qt::UserRole, static_cast<int>(m_list->topLevelItemCount() - 1));
    }
    for (int c = 0; c < m_list->columnCount(); ++c)
        m_list->resizeColumnToContents(c);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // The window covers the video group inset by 4 pixels on each side: a 640×480 group at (100,
    // 200) gives a 632×472 window at (104, 204).
    QWidget* video = m_page.videoGroup();
    const QPoint origin = video->mapToGlobal(QPoint(0, 0));
    m_window->setGeometry(origin.x() + 4, origin.y() + 4, video->width() - 8, video->height() - 8);
    m_window->show();
    m_window->raise();
}

void WorklistPicker::choose(int row)
{
    // An index outside m_items does nothing, for example when no row is current.
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return;
    const dicom::WorklistItem& item = m_items[static_cast<std::size_t>(row)];
    EntryForm& form = m_page.form();
    const Particulars p = particularsOf(item, form.read().time);
    QWidget* name = form.control(Field::Name);
    QWidget* sex = form.control(Field::Sex);
    QWidget* age = form.control(Field::Age);
    QWidget* unit = form.control(Field::AgeUnit);
    QWidget* address = form.control(Field::Address);
    // What the physician typed is replaced only with leave.
    const bool typed = [&] {
        const std::pair<QWidget*, QString> boxes[]
            = { { name, p.name }, { sex, p.sex }, { age, p.age }, { address, p.patientId } };
        for (const auto& [box, value] : boxes) {
            const QString now = EntryForm::text(box).trimmed();
            if (!now.isEmpty() && now != value)
                return true;
        }
        return false;
    }();
    // The question defaults to no, so pressing Enter keeps what was typed.
    if (typed
        && !m_prompter.askYesNo(m_page.window(), QStringLiteral("询问"),
            QStringLiteral("姓名、性别、年龄或%1已经填写。\r\n用工作列表中“%2”的信息替换吗？")
                .arg(EntryForm::text(form.control(Field::AddressKind)), p.name),
            false))
        return;
    EntryForm::setText(name, p.name);
    EntryForm::setText(sex, p.sex);
    EntryForm::setText(age, p.age);
    if (!p.ageUnit.isEmpty())
        EntryForm::setText(unit, p.ageUnit);
    // The kind is switched before the address box is filled with the patient ID.
    m_setAddressKind(kPatientIdKind);
    EntryForm::setText(address, p.patientId);
    // The session records the patient ID, accession number and study instance UID of the chosen
    // item alongside the form.
    m_session.setEntryIdentity({ item.patientId, item.accessionNumber, item.studyInstanceUid });
    m_showHint(QStringLiteral("已填入工作列表中的“%1”。").arg(p.name));
    if (m_window)
        m_window->close();
}

} // namespace hc::ui
