/*
 * Builds the 设置 page out of group boxes, most laid out as one row by RowPlacer, and ties each
 * control to app::Settings. The constructor runs build, which creates the controls and connects
 * the handlers. It then runs setUpFromSettings, which loads the stored values with signals blocked
 * so that loading neither writes back nor emits. Each 确定 button handler reads its combo text, asks
 * the settings to add or remove, and mirrors the result in its own combo boxes at the position the
 * settings report. It then emits a signal carrying that name or position and tells the user the
 * outcome. The public show and list methods update controls from outside without emitting the
 * page's signals or writing the settings.
 */
#include "ui/settings_page.h"

#include "app/password.h"
#include "app/settings.h"
#include "platform/gbk_text.h"
#include "records/pg_store.h"
#include "ui/control_factory.h"
#include "ui/form_widgets.h"
#include "ui/prompter.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <array>

namespace hc::ui {

namespace {

// Captions of every 增删 combo box; the handlers compare the chosen text against these to pick the
// add or remove branch.
const QString kAdd = QStringLiteral("增加");
const QString kRemove = QStringLiteral("删除");
// kDoneTitle heads the message after a change succeeds, kTipTitle heads refusals and notices.
const QString kTipTitle = QStringLiteral("提示");
const QString kDoneTitle = QStringLiteral("操作成功");
const QString kPasswordNotChanged = QStringLiteral("修改密码失败：无法生成密码摘要（可能是内存不足）。\r\n"
                                                   "密码没有改变，原密码仍然有效。请关闭其他程序后再试。");

// The font size items and their points, in combo box order.
constexpr std::array<int, 5> kFontPoints { 9, 10, 11, 12, 14 };

// Keeps the stored order, so a combo box filled from this list has the same positions as the
// settings' list.
QStringList toStringList(const std::vector<std::string>& items)
{
    QStringList list;
    for (const std::string& item : items)
        list.append(qtText(item));
    return list;
}

// Places a group's controls in one row, left to right: captions as wide as
// their text, boxes of fixed widths, the 确定 button and the grey note last.
class RowPlacer {
public:
    // Rows sit at half the group's height less 9 pixels, so a group 60 pixels high puts each
    // control's top at y 21; x starts at 14 and each call advances it.
    RowPlacer(const ControlFactory& f, QGroupBox* group)
        : m_f(f)
        , m_group(group)
        , m_y(group->height() / 2 - 9)
    {
    }

    void caption(const QString& text)
    {
        auto* label = new QLabel(text, m_group);
        // Captions take their text's width plus 4 and leave a 4 pixel gap: a 40 pixel text gets
        // width 44 and moves x on by 48.
        const int width = label->fontMetrics().horizontalAdvance(text) + 4;
        label->setGeometry(m_x, m_y, width, 24);
        m_x += width + 4;
    }

    template <class W> W* control(const QString& stem, int width)
    {
        auto* w = new W(m_group);
        w->setObjectName(m_f.name(stem));
        // Controls are 24 high and leave a 16 pixel gap after them.
        w->setGeometry(m_x, m_y, width, 24);
        m_x += width + 16;
        return w;
    }

    QComboBox* combo(const QString& stem, int width, bool editable, const QStringList& items = {})
    {
        auto* box = control<QComboBox>(stem, width);
        box->setEditable(editable);
        // An editable combo never adds typed text itself; a name enters the list only once a
        // handler has stored it.
        if (editable)
            box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(items);
        return box;
    }

    QPushButton* button(const QString& stem)
    {
        auto* b = new QPushButton(QStringLiteral("确定"), m_group);
        b->setObjectName(m_f.name(stem));
        // The button is 28 high and starts 2 pixels above the row, so it is centred on the 24
        // pixel controls.
        b->setGeometry(m_x, m_y - 2, 64, 28);
        m_x += 64 + 16;
        return b;
    }

    void note(const QString& text)
    {
        auto* label = new QLabel(text, m_group);
        QPalette grey = label->palette();
        grey.setColor(QPalette::WindowText, Qt::gray);
        label->setPalette(grey);
        const int width = label->fontMetrics().horizontalAdvance(text) + 4;
        // The note aligns 12 pixels from the group's right edge but stays at least 8 pixels past
        // the last control: in a 700 pixel group a 200 pixel note goes to x 488 unless x already
        // passes 480. It does not advance x.
        label->setGeometry(std::max(m_x + 8, m_group->width() - width - 12), m_y, width, 24);
    }

private:
    const ControlFactory& m_f;
    QGroupBox* m_group;
    int m_x = 14;
    int m_y;
};

QStringList addRemove()
{
    return { kAdd, kRemove };
}

} // namespace

SettingsPage::SettingsPage(
    const ControlFactory& f, app::Settings& settings, Prompter& prompter, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_prompter(prompter)
{
    // The controls must exist before setUpFromSettings fills them, hence build runs first.
    setObjectName(f.name(QStringLiteral("设置页")));
    build(f);
    setUpFromSettings();
}

void SettingsPage::build(const ControlFactory& f)
{
    // Each group is created from its name stem and caption and handed to a fresh RowPlacer, which
    // keeps a reference to f for naming its controls.
    auto group = [&](const QString& stem, const QString& caption) {
        return RowPlacer(f, f.make<QGroupBox>(this, stem, caption));
    };

    RowPlacer doctors = group(QStringLiteral("超声医师增删分组框"), QStringLiteral("超声检查医师增删"));
    doctors.caption(QStringLiteral("检查医师"));
    // The name combo is editable so a new name can be typed; the action combo beside it chooses
    // add or remove for the button.
    m_doctor = doctors.combo(QStringLiteral("超声医师设置组合框"), 130, true);
    doctors.caption(QStringLiteral("名单增删"));
    m_doctorAction = doctors.combo(QStringLiteral("超声增删组合框"), 80, false, addRemove());
    connect(doctors.button(QStringLiteral("超声增删按钮")), &QPushButton::clicked, this,
        &SettingsPage::changeExaminingDoctors);

    RowPlacer password = group(QStringLiteral("密码修改分组框"), QStringLiteral("软件登录密码修改"));
    password.caption(QStringLiteral("原密码"));
    m_oldPassword = password.control<QLineEdit>(QStringLiteral("原密码编辑框"), 110);
    password.caption(QStringLiteral("新密码"));
    m_newPassword = password.control<QLineEdit>(QStringLiteral("新密码编辑框"), 110);
    password.caption(QStringLiteral("再确认"));
    m_confirmPassword = password.control<QLineEdit>(QStringLiteral("再确认编辑框"), 110);
    // All three password boxes hide what is typed.
    for (QLineEdit* box : { m_oldPassword, m_newPassword, m_confirmPassword })
        box->setEchoMode(QLineEdit::Password);
    connect(password.button(QStringLiteral("密码设置按钮")), &QPushButton::clicked, this,
        &SettingsPage::changePassword);
    password.note(QStringLiteral("（公共密码，更改后请告知每位超声医师）"));

    RowPlacer departments = group(QStringLiteral("送检科室设置分组框"), QStringLiteral("送检科室设置"));
    departments.caption(QStringLiteral("送检科室"));
    m_department = departments.combo(QStringLiteral("送检科室设置组合框"), 130, true);
    departments.caption(QStringLiteral("科室增删"));
    m_departmentAction = departments.combo(QStringLiteral("送检科室增删组合框"), 80, false, addRemove());
    connect(departments.button(QStringLiteral("送检科室增删按钮")), &QPushButton::clicked, this,
        &SettingsPage::changeDepartments);
    departments.note(QStringLiteral("（先设置好此项，才能设置科室内的医师）"));

    RowPlacer referring = group(QStringLiteral("送检医师设置分组框"), QStringLiteral("送检科室医师"));
    referring.caption(QStringLiteral("送检科室"));
    m_referringDepartment = referring.combo(QStringLiteral("送检科室选择组合框"), 120, true);
    referring.caption(QStringLiteral("送检医师"));
    m_referringDoctor = referring.combo(QStringLiteral("送检医师选择组合框"), 110, true);
    referring.caption(QStringLiteral("人员增删"));
    m_referringAction = referring.combo(QStringLiteral("送检医师增删组合框"), 80, false, addRemove());
    connect(referring.button(QStringLiteral("送检医师增删按钮")), &QPushButton::clicked, this,
        &SettingsPage::changeReferringDoctors);
    referring.note(QStringLiteral("（先设置好送检科室，然后才能设置此项）"));
    // Choosing a referring department reloads the doctor combo with that department's doctors.
    connect(
        m_referringDepartment, &QComboBox::currentIndexChanged, this, &SettingsPage::showReferringDoctors);

    RowPlacer title = group(QStringLiteral("报告标题分组框"), QStringLiteral("报告单标题设置"));
    title.caption(QStringLiteral("报告单标题"));
    m_title = title.control<QLineEdit>(QStringLiteral("报告单标题编辑框"), 260);
    clearOnDoubleClick(m_title);
    connect(title.button(QStringLiteral("报告单标题按钮")), &QPushButton::clicked, this,
        &SettingsPage::setReportTitle);
    title.note(QStringLiteral("（如：某某医院超声影像报告单）"));

    RowPlacer type = group(QStringLiteral("报告类型分组框"), QStringLiteral("超声报告类型"));
    type.caption(QStringLiteral("报告类型"));
    // Item 0 is the colour report and item 1 the B超 report; the handler below maps index 0 to
    // colour Doppler.
    m_reportType = type.combo(QStringLiteral("报告类型组合框"), 110, false,
        { QStringLiteral("彩超报告"), QStringLiteral("B超报告") });
    type.note(QStringLiteral("（可选B超报告或彩超报告）"));

    RowPlacer paper = group(QStringLiteral("纸张大小分组框"), QStringLiteral("报告单纸张大小"));
    paper.caption(QStringLiteral("报告单纸张"));
    // Item 0 is 16开 paper and item 1 A4; showPaper and the handler below use the same mapping.
    m_paper = paper.combo(
        QStringLiteral("报告纸张组合框"), 110, false, { QStringLiteral("16开纸"), QStringLiteral(" A4纸") });
    paper.note(QStringLiteral("（可选A4纸或16开纸）"));

    RowPlacer font = group(QStringLiteral("输入字体分组框"), QStringLiteral("输入字体大小"));
    font.caption(QStringLiteral("字体大小"));
    // Item order matches kFontPoints, so index 2 (五号 11磅) means 11 points.
    m_fontSize = font.combo(QStringLiteral("字体大小组合框"), 110, false,
        { QStringLiteral("小五 9磅"), QStringLiteral("默认 10磅"), QStringLiteral("五号 11磅"),
            QStringLiteral("小四 12磅"), QStringLiteral("四号 14磅") });
    font.note(QStringLiteral("（诊断报告输入字体大小）"));

    m_templateButton = f.make<QCheckBox>(
        this, QStringLiteral("显示个人模板按钮选择框"), QStringLiteral("显示个人模板按钮"));
    m_openBlanksQuiet = f.make<QCheckBox>(
        this, QStringLiteral("不提醒未填尺寸选择框"), QStringLiteral("记录备案时不提醒未填写的尺寸"));
    // The server database used at the next login; a password typed into the
    // address is left out of set.dll (libpq's password file, or the prompt at login).
    m_serverGroup
        = f.make<QGroupBox>(this, QStringLiteral("服务器数据库分组框"), QStringLiteral("服务器数据库"));
    f.make<QLabel>(m_serverGroup, QStringLiteral("服务器数据库设置标签"),
        QStringLiteral("服务器数据库的连接地址，下次登录时使用："));
    m_serverUri = f.make<QLineEdit>(m_serverGroup, QStringLiteral("服务器数据库设置编辑框"));
    m_serverUri->setPlaceholderText(QStringLiteral("postgresql://用户@服务器/数据库（空着则用本机数据库）"));
    m_serverUri->setText(QString::fromStdString(m_settings.serverUri()));
    // Runs when editing ends. Unchanged text does nothing. Text that is neither empty nor a server
    // address is refused with a hint, and the stored address stays as it was.
    connect(m_serverUri, &QLineEdit::editingFinished, this, [this] {
        const std::string typed = m_serverUri->text().trimmed().toStdString();
        if (typed == m_settings.serverUri())
            return;
        if (!typed.empty() && !records::isServerUri(typed)) {
            m_prompter.inform(window(), QStringLiteral("提示"),
                QStringLiteral("服务器数据库应写作 postgresql://用户@服务器:端口/数据库 。"),
                Prompter::Icon::Information);
            return;
        }
        m_settings.setServerUri(typed);
        // The box is refilled from the settings so it shows the address as stored.
        m_serverUri->setText(QString::fromStdString(m_settings.serverUri()));
        // The password notice is decided from the typed text, since that is the address that held
        // it.
        if (records::holdsPassword(typed))
            m_prompter.inform(window(), QStringLiteral("提示"),
                QStringLiteral(
                    "密码不会保存在设置中：请使用服务器数据库的密码文件（~/.pgpass），或在登录时输入。"),
                Prompter::Icon::Information);
    });
    // The capture mode radio buttons and the logo check box of this page belong to
    // the capture and logo features, which place them here themselves.

    connect(m_reportType, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 (no item selected) changes nothing.
        if (index < 0)
            return;
        m_settings.setColourDoppler(index == 0);
        emit reportTypeChanged(index == 0);
    });
    connect(m_paper, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        m_settings.setPaperA4(index == 1);
        emit paperChanged(index == 1);
    });
    // The chosen size is only announced through the signal; the settings are not written here.
    connect(m_fontSize, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < int(kFontPoints.size()))
            emit reportFontSizeChosen(kFontPoints[std::size_t(index)]);
    });
    connect(m_templateButton, &QCheckBox::toggled, this, [this](bool checked) {
        m_settings.setTemplateButtonAlwaysShown(checked);
        emit templateButtonModeChanged(checked);
    });
    // The box is worded as a negation, so checking it stores askAboutOpenBlanks as false.
    connect(m_openBlanksQuiet, &QCheckBox::toggled, this,
        [this](bool checked) { m_settings.setAskAboutOpenBlanks(!checked); });
}

void SettingsPage::setUpFromSettings()
{
    // Blocking these signals keeps the loaded values from being written back or emitted as user
    // changes. Blocking the referring department also skips showReferringDoctors, so the doctor
    // list stays empty until a department is chosen.
    const QSignalBlocker b1(m_reportType), b2(m_paper), b3(m_fontSize), b4(m_templateButton),
        b8(m_openBlanksQuiet), b7(m_referringDepartment);
    m_doctor->addItems(toStringList(m_settings.examiningDoctors()));
    // Index -1 leaves the editable combo showing no name, so a button press before any choice
    // meets an empty name.
    m_doctor->setCurrentIndex(-1);
    const QStringList departments = toStringList(m_settings.departments());
    m_department->addItems(departments);
    m_department->setCurrentIndex(-1);
    m_referringDepartment->addItems(departments);
    m_referringDepartment->setCurrentIndex(-1);
    m_title->setText(qtText(m_settings.reportTitle()));
    m_reportType->setCurrentIndex(m_settings.colourDoppler() ? 0 : 1);
    m_paper->setCurrentIndex(m_settings.paperA4() ? 1 : 0);
    // A stored size that is not in kFontPoints leaves the font combo on the item it already shows.
    showReportFontSize(m_settings.reportFontSize());
    m_templateButton->setChecked(m_settings.templateButtonAlwaysShown());
    m_openBlanksQuiet->setChecked(!m_settings.askAboutOpenBlanks());
}

void SettingsPage::showReportFontSize(int points)
{
    // Selects the item whose points match; with no match the selection stays. The blocker keeps
    // reportFontSizeChosen from firing for a change made from outside.
    for (std::size_t i = 0; i < kFontPoints.size(); ++i) {
        if (kFontPoints[i] == points) {
            const QSignalBlocker blocker(m_fontSize);
            m_fontSize->setCurrentIndex(int(i));
        }
    }
}

// Blocked so that showing the paper neither rewrites the setting nor emits paperChanged.
void SettingsPage::showPaper(bool a4)
{
    const QSignalBlocker blocker(m_paper);
    m_paper->setCurrentIndex(a4 ? 1 : 0);
}

// Adds to both department combo boxes, as an add through this page does, but emits no
// departmentAdded.
void SettingsPage::listDepartment(const QString& name)
{
    m_department->addItem(name);
    m_referringDepartment->addItem(name);
}

void SettingsPage::listExaminingDoctor(const QString& name)
{
    m_doctor->addItem(name);
}

// The doctor combo lists only the shown department's doctors. A doctor of another department
// appears when showReferringDoctors reloads on that department's selection.
void SettingsPage::listReferringDoctor(const QString& department, const QString& doctor)
{
    if (m_referringDepartment->currentText() == department)
        m_referringDoctor->addItem(doctor);
}

// The paper combo is re-read from the settings every time the page is shown.
void SettingsPage::showEvent(QShowEvent* event)
{
    showPaper(m_settings.paperA4());
    QWidget::showEvent(event);
}

void SettingsPage::inform(const QString& title, const QString& text, bool informationIcon)
{
    // Message boxes default to no icon; only callers passing true get the information icon.
    m_prompter.inform(
        this, title, text, informationIcon ? Prompter::Icon::Information : Prompter::Icon::None);
}

void SettingsPage::changeExaminingDoctors()
{
    // The combo text goes through withoutSpaces first, and that result is what is checked, stored
    // and listed.
    const QString name = withoutSpaces(m_doctor->currentText());
    if (name.isEmpty()) {
        inform(kTipTitle, QStringLiteral("请指定具体名单再操作。"));
        return;
    }
    const std::string stored = name.toStdString();
    // The action combo's text picks the branch; with neither caption nothing happens.
    if (m_doctorAction->currentText() == kAdd) {
        // A false return leaves the combo unchanged and only shows the notice.
        if (!m_settings.addExaminingDoctor(stored)) {
            inform(kTipTitle, QStringLiteral("此名单于已存在于列表中，无需添加。"));
            return;
        }
        m_doctor->addItem(name);
        emit examiningDoctorAdded(name);
        inform(kDoneTitle, QStringLiteral("此名单已加入检查医师列表中。"), true);
    } else if (m_doctorAction->currentText() == kRemove) {
        // The settings report the removed name's position, and the same index is removed from the
        // combo and sent out, so both lists must hold the names in the settings' order.
        const auto position = m_settings.removeExaminingDoctor(stored);
        if (!position) {
            inform(kTipTitle, QStringLiteral("此名单并不在列表中，无需删除。"));
            return;
        }
        m_doctor->removeItem(int(*position));
        emit examiningDoctorRemoved(int(*position));
        inform(kDoneTitle, QStringLiteral("此名单已从列表中删除。"));
    }
}

void SettingsPage::changePassword()
{
    const std::string old = app::normalisedPasswordEntry(m_oldPassword->text().toStdString());
    const std::string fresh = app::normalisedPasswordEntry(m_newPassword->text().toStdString());
    const std::string confirm = app::normalisedPasswordEntry(m_confirmPassword->text().toStdString());
    // The old password is checked first; a wrong one clears only that box and leaves the new
    // entries typed.
    if (!m_settings.passwordMatches(old)) {
        inform(kTipTitle, QStringLiteral("原密码不正确，请重新输入。"), true);
        m_oldPassword->clear();
        m_oldPassword->setFocus();
        return;
    }
    // A mismatch clears both new entries and puts the cursor back in the first.
    if (fresh != confirm) {
        inform(kTipTitle, QStringLiteral("新密码与确认码不一致，请重新填写。"));
        m_newPassword->clear();
        m_confirmPassword->clear();
        m_newPassword->setFocus();
        return;
    }
    // Only the digest is kept; the empty password removes it.
    if (!m_settings.setPassword(fresh)) {
        m_prompter.inform(this, kTipTitle, kPasswordNotChanged, Prompter::Icon::Warning);
        return;
    }
    // All three boxes are emptied only after a successful save.
    inform(kTipTitle, QStringLiteral("修改密码成功"));
    for (QLineEdit* box : { m_oldPassword, m_newPassword, m_confirmPassword })
        box->clear();
}

void SettingsPage::changeDepartments()
{
    const QString name = withoutSpaces(m_department->currentText());
    // An empty department name returns without a message.
    if (name.isEmpty())
        return;
    const std::string stored = name.toStdString();
    if (m_departmentAction->currentText() == kAdd) {
        if (!m_settings.addDepartment(stored)) {
            inform(kTipTitle, QStringLiteral("此科室已存在于送检科室列表中，无需添加。"));
            return;
        }
        m_department->addItem(name);
        m_referringDepartment->addItem(name);
        emit departmentAdded(name);
        inform(kDoneTitle, QStringLiteral("此科室已加入送检科室列表中。"));
    } else if (m_departmentAction->currentText() == kRemove) {
        const auto position = m_settings.removeDepartment(stored);
        if (!position) {
            inform(kTipTitle, QStringLiteral("此科室不在送检科室列表中，无需删除。"));
            return;
        }
        // The same position is removed from both department combo boxes, which setUpFromSettings
        // and the add paths fill with the same names in the same order.
        m_department->removeItem(int(*position));
        m_referringDepartment->removeItem(int(*position));
        emit departmentRemoved(int(*position));
        inform(kDoneTitle, QStringLiteral("此科室已从送检科室列表中删除。"));
    }
}

void SettingsPage::showReferringDoctors()
{
    // Empty department text leaves the doctor list empty; empty stored names are skipped, so combo
    // positions count only non-empty names.
    m_referringDoctor->clear();
    const QString department = m_referringDepartment->currentText();
    if (!department.isEmpty()) {
        for (const std::string& doctor : m_settings.referringDoctors(department.toStdString())) {
            if (!doctor.empty())
                m_referringDoctor->addItem(qtText(doctor));
        }
    }
    // No doctor is preselected, so the editable box starts blank.
    m_referringDoctor->setCurrentIndex(-1);
}

void SettingsPage::changeReferringDoctors()
{
    const QString department = m_referringDepartment->currentText();
    const QString doctor = withoutSpaces(m_referringDoctor->currentText());
    if (department.isEmpty()) {
        inform(kTipTitle, QStringLiteral("请选择一个科室。"));
        return;
    }
    if (doctor.isEmpty()) {
        inform(kTipTitle, QStringLiteral("请选择或填写医师姓名。"));
        return;
    }
    const std::string dept = department.toStdString();
    // The list is read before any change, so the position found below matches the list the combo
    // was filled from.
    const auto doctors = m_settings.referringDoctors(dept);
    const auto found = std::find(doctors.begin(), doctors.end(), doctor.toStdString());
    // Add runs only for a name not yet in the department and remove only for one that is; the
    // other combinations do nothing and show no message.
    if (m_referringAction->currentText() == kAdd && found == doctors.end()) {
        m_settings.addReferringDoctor(dept, doctor.toStdString());
        m_referringDoctor->addItem(doctor);
        emit referringDoctorAdded(department, doctor);
        inform(kDoneTitle, QStringLiteral("此名单已添加到当前科室中。"));
    } else if (m_referringAction->currentText() == kRemove && found != doctors.end()) {
        // The combo box lists the non-empty names only.
        int position = 0;
        // Counts the non-empty names before the match: for A, an empty name, then B, removing B
        // gives position 1.
        for (auto it = doctors.begin(); it != found; ++it)
            position += it->empty() ? 0 : 1;
        m_settings.removeReferringDoctor(dept, doctor.toStdString());
        m_referringDoctor->removeItem(position);
        emit referringDoctorRemoved(department, position);
        inform(kDoneTitle, QStringLiteral("此名单已从当前科室中删除。"));
    }
}

void SettingsPage::setReportTitle()
{
    // The text after withoutSpaces is both what the GBK check sees and what gets stored.
    const QString title = withoutSpaces(m_title->text());
    // The title is kept in GBK: a character it lacks would be stored and printed as "?".
    const std::string lacking = platform::charactersGbkLacks(title.toStdString());
    if (!lacking.empty()) {
        QStringList named;
        // Splitting by UCS-4 code points keeps a character outside the basic plane whole; the
        // lacking characters are listed joined by 、.
        for (const uint c : qtText(lacking).toUcs4()) {
            const char32_t one = c;
            named << QString::fromUcs4(&one, 1);
        }
        inform(kTipTitle,
            QStringLiteral("报告单标题中有无法保存的字符：%1\r\n请改用其他字符。报告单标题没有改变。")
                .arg(named.join(QStringLiteral("、"))));
        return;
    }
    // An empty title is stored as it is, and the message then shows 超声影像报告单 as the title.
    m_settings.setReportTitle(title.toStdString());
    if (!title.isEmpty())
        inform(kTipTitle, QStringLiteral("报告单标题设置成功"));
    else
        inform(kTipTitle, QStringLiteral("报告单标题：超声影像报告单 "));
}

} // namespace hc::ui
