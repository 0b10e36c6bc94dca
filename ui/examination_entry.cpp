/*
 * Wires the particulars of the diagnosis page to their click, menu and typing behaviours, and runs
 * its new and save buttons. The constructor takes the form's controls from EntryForm and the
 * others by factory name from the page. It builds the age-unit and address menus and filters the
 * events of the labels, fields and buttons. A save reads the form and stamps it with the session's
 * entry identity. It checks the particulars and the optional save check, encodes the report
 * picture, stores the examination through an audited local store or the backend, then emits saved
 * and teaches the settings any new department or doctor. The save button's caption carries the
 * state: ready after any change, saved or failed after a save.
 */
#include "ui/examination_entry.h"

#include "app/program_session.h"
#include "app/settings.h"
#include "platform/gbk_text.h"
#include "platform/imaging.h"
#include "records/audited_changes.h"
#include "records/exam_store.h"
#include "records/store_backend.h"
#include "ui/control_factory.h"
#include "ui/diagnosis_page.h"
#include "ui/entry_form.h"
#include "ui/form_widgets.h"
#include "ui/num_lock.h"
#include "ui/picture_canvas.h"
#include "ui/prompter.h"
#include "ui/qt_text.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace hc::ui {

namespace {

using records::Field;

// JPEG quality handed to encodeJpeg for the composed report picture that goes into the stored
// examination.
constexpr int kReportPictureQuality = 75;

// Keeps the window painted without taking new user input in the middle of a save.
void letMessagesRun()
{
    // Input events are held back rather than dropped, so clicks or keys made during a save reach
    // the form only after the save returns; painting and timers still run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The object name is the caption itself, so an item can be found by the text it shows.
QAction* addMenuItem(QMenu* menu, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(text);
    return action;
}

// The static cast is reached only after the type matches, so `type` must be one of the mouse event
// types.
bool isButton(QEvent* event, QEvent::Type type, Qt::MouseButton button)
{
    return event->type() == type && static_cast<QMouseEvent*>(event)->button() == button;
}

} // namespace

ExaminationEntry::ExaminationEntry(const ControlFactory& f, DiagnosisPage& page, app::ProgramSession& session,
    Prompter& prompter, HintWriter showHint, QObject* parent)
    : QObject(parent)
    , m_factory(f)
    , m_page(page)
    , m_session(session)
    , m_prompter(prompter)
    , m_showHint(std::move(showHint))
    , m_form(page.form())
{
    // Finds a control that EntryForm does not hold (labels, buttons) by the factory name of its
    // stem; a missing one stops a debug build at the assert.
    const auto find = [&](const char16_t* stem) {
        QWidget* w = page.findChild<QWidget*>(f.name(QString::fromUtf16(stem)));
        Q_ASSERT_X(w, "ExaminationEntry", "an entry control is missing");
        return w;
    };
    m_sexLabel = qobject_cast<QLabel*>(find(u"性别标签"));
    // Controls the form holds come from EntryForm; qobject_cast gives null if one is of another
    // kind.
    m_sex = qobject_cast<QLineEdit*>(m_form.control(Field::Sex));
    m_ageLabel = qobject_cast<QLabel*>(find(u"年龄标签"));
    m_age = qobject_cast<QLineEdit*>(m_form.control(Field::Age));
    m_ageUnit = qobject_cast<QLabel*>(m_form.control(Field::AgeUnit));
    m_addressLabel = qobject_cast<QLabel*>(m_form.control(Field::AddressKind));
    m_name = qobject_cast<QLineEdit*>(m_form.control(Field::Name));
    m_department = page.departmentBox();
    m_referringDoctor = page.referringDoctorBox();
    m_examiningDoctor = page.examiningDoctorBox();
    // Who the audit trail names for a deletion or a log-in: the doctor on the form.
    const auto noteExaminer = [this](const QString& text) {
        m_session.setExaminer(platform::removeAllSpaces(text.toStdString()));
    };
    // Set once at construction so the session names an examiner before the box is ever touched;
    // both signals are connected so typed and picked names both reach the session.
    noteExaminer(m_examiningDoctor->currentText());
    connect(m_examiningDoctor, &QComboBox::editTextChanged, this, noteExaminer);
    connect(m_examiningDoctor, &QComboBox::currentTextChanged, this, noteExaminer);
    m_newButton = qobject_cast<QPushButton*>(find(u"新建按钮"));
    m_saveButton = qobject_cast<QPushButton*>(find(u"记录备案按钮"));

    // Parented to the page, so the menus are deleted with it; their object names let them be
    // found.
    m_ageUnitMenu = new QMenu(&page);
    m_ageUnitMenu->setObjectName(QStringLiteral("年龄单位右键"));
    for (std::string_view unit : records::kAgeUnitCaptions) {
        const QString caption = qtText(unit);
        // The caption is captured by value, so each item sets its own unit.
        connect(addMenuItem(m_ageUnitMenu, caption), &QAction::triggered, this, [this, caption] { setAgeUnit(caption); });
    }
    m_addressMenu = new QMenu(&page);
    m_addressMenu->setObjectName(QStringLiteral("地址标识右键"));
    // The index into kAddressCaptions is the same number setAddressKind keeps in the settings.
    for (int kind = 0; kind < static_cast<int>(records::kAddressCaptions.size()); ++kind)
        connect(addMenuItem(m_addressMenu, qtText(records::kAddressCaptions[static_cast<std::size_t>(kind)])),
            &QAction::triggered, this, [this, kind] { setAddressKind(kind); });

    // One filter serves all eight objects; eventFilter tells them apart by pointer.
    for (QObject* watched : std::initializer_list<QObject*> { m_sexLabel, m_sex, m_ageLabel, m_ageUnit,
             m_addressLabel, m_age, m_newButton, m_saveButton })
        watched->installEventFilter(this);
    // The list of departments is a pop-up window of its own; its showing marks "before the list opened".
    m_department->view()->window()->installEventFilter(this);

    for (const Field field : { Field::Name, Field::Age, Field::Address })
        clearOnDoubleClick(qobject_cast<QLineEdit*>(m_form.control(field)));
    // textEdited fires only for typing, not for setText, so show, write and clear never refill the
    // doctor list; activated likewise fires only for a choice the user makes.
    connect(m_department->lineEdit(), &QLineEdit::textEdited, this, &ExaminationEntry::onDepartmentTyped);
    connect(m_department, &QComboBox::activated, this, &ExaminationEntry::onDepartmentPicked);
    // Any text change, including those made by show, write or clear, brings the save caption back
    // to ready.
    m_form.onAnyChange(this, [this] { markChanged(); });
    connect(m_newButton, &QPushButton::clicked, this, &ExaminationEntry::newExamination);
    connect(m_saveButton, &QPushButton::clicked, this, &ExaminationEntry::save);
}

bool ExaminationEntry::eventFilter(QObject* watched, QEvent* event)
{
    // A left double click sends a press first (toggling) and then the double-click event, so it
    // always ends at 女 whatever was there; focusing an empty or blank box fills in 男.
    if (watched == m_sexLabel || watched == m_sex) {
        if (isButton(event, QEvent::MouseButtonPress, Qt::LeftButton))
            toggleSex();
        else if (isButton(event, QEvent::MouseButtonDblClick, Qt::LeftButton))
            m_sex->setText(QStringLiteral("女"));
        else if (watched == m_sex && event->type() == QEvent::FocusIn && withoutSpaces(m_sex->text()).isEmpty())
            m_sex->setText(QStringLiteral("男"));
    } else if (watched == m_ageLabel || watched == m_ageUnit || watched == m_addressLabel) {
        // Returning true keeps the label from also handling the right press; the address label
        // gets its own menu, the age label and unit share one.
        if (isButton(event, QEvent::MouseButtonPress, Qt::RightButton)) {
            QMenu* menu = watched == m_addressLabel ? m_addressMenu : m_ageUnitMenu;
            menu->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
    } else if (watched == m_age) {
        // The press is not consumed, so the box still takes focus and places the cursor.
        if (isButton(event, QEvent::MouseButtonPress, Qt::LeftButton))
            switchNumLockOn();
    } else if (watched == m_newButton || watched == m_saveButton) {
        // Acting on release inside the button's rect means a right press dragged off the button
        // does nothing. A right click on save only brings back the ready caption; on new it runs
        // the capture when one is set, else a plain new examination.
        if (isButton(event, QEvent::MouseButtonRelease, Qt::RightButton)
            && static_cast<QWidget*>(watched)->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            if (watched == m_saveButton)
                markChanged();
            else if (m_captureIntoNew)
                m_captureIntoNew();
            else
                newExamination();
            return true;
        }
    } else if (event->type() == QEvent::Show) {
        m_departmentBeforeList = m_department->currentText();
    }
    return QObject::eventFilter(watched, event);
}

void ExaminationEntry::toggleSex()
{
    // Any text other than 男, empty or odd included, becomes 男.
    m_sex->setText(m_sex->text() == QStringLiteral("男") ? QStringLiteral("女") : QStringLiteral("男"));
}

void ExaminationEntry::setAgeUnit(const QString& unit)
{
    m_ageUnit->setText(unit);
}

void ExaminationEntry::setAddressKind(int kind)
{
    // The kind is stored before the caption changes, so the settings and the label agree; the page
    // moves the label.
    m_session.settings().setAddressKind(kind);
    m_page.setAddressCaption(qtText(app::Settings::addressCaption(kind)));
}

void ExaminationEntry::onDepartmentTyped(const QString& text)
{
    // A typed department becomes the "before" text, so picking a different one from the list
    // afterwards clears the referring doctor.
    m_departmentBeforeList = text;
    // With no departments configured, typing leaves the doctor list as it is.
    if (!m_session.settings().departments().empty())
        refillReferringDoctors(text);
    showPaperHint();
}

void ExaminationEntry::onDepartmentPicked(int index)
{
    // Example: before 内科, picked 外科: the list is refilled for 外科 and the referring doctor's text
    // is emptied. Picking the same department, or picking into an empty box, keeps the doctor.
    const QString picked = m_department->itemText(index);
    const QString before = m_departmentBeforeList;
    refillReferringDoctors(picked);
    if (!before.isEmpty() && before != picked)
        m_referringDoctor->clearEditText();
    m_departmentBeforeList = picked;
    showPaperHint();
}

void ExaminationEntry::refillReferringDoctors(const QString& departmentText)
{
    const app::Settings& settings = m_session.settings();
    const std::string department = withoutSpaces(departmentText).toStdString();
    // The doctor typed so far stays; only the list changes.
    const QString shown = m_referringDoctor->currentText();
    // clear() also empties an editable combo's edit text, so the shown text is saved first and put
    // back afterwards.
    m_referringDoctor->clear();
    if (!department.empty() && settings.hasDepartment(department))
        for (const std::string& doctor : settings.referringDoctors(department))
            m_referringDoctor->addItem(QString::fromStdString(doctor));
    // No item is selected, so the restored edit text is not replaced by the first doctor of the
    // new list.
    m_referringDoctor->setCurrentIndex(-1);
    m_referringDoctor->setEditText(shown);
}

void ExaminationEntry::showPaperHint()
{
    // Without a hint writer nothing is shown.
    if (!m_showHint)
        return;
    m_showHint(m_session.settings().paperA4()
            ? QStringLiteral("当前用A4纸打印报告，若需16开纸打印请右击<打印报告>按钮或到设置标签页进行设置。")
            : QStringLiteral("当前用16开纸打印报告，若需A4纸打印请右击<打印报告>按钮或到设置标签页进行设置。"));
}

void ExaminationEntry::markChanged()
{
    if (m_saveButton->text() != readyCaption())
        m_saveButton->setText(readyCaption());
}

void ExaminationEntry::resetForm()
{
    // The signal goes first, so the owner clears its quick template before the form empties. The
    // emptied identity is what the next save stamps on its examination.
    emit newExaminationStarted();
    m_session.setEntryIdentity({});
    // Date, department, doctors, age unit and address caption are left out, so they carry over to
    // the next patient.
    m_form.clear({ Field::Name, Field::Sex, Field::Age, Field::Address, Field::Findings, Field::Impression,
        Field::Notes });
    markChanged();
    m_name->setFocus();
}

void ExaminationEntry::newExamination()
{
    // The pictures are cleared here and not in resetForm, which lets the capture into a new
    // examination call resetForm alone and keep its picture.
    m_session.reportPictures().clear();
    m_page.diagnosisCanvas()->clearPicture();
    resetForm();
}

bool ExaminationEntry::save()
{
    // Repaints before the form is read; the held-back input cannot change it mid-save.
    letMessagesRun();
    records::Examination typed = m_form.read();
    // read() carries no identity; the session's entry identity decides which examination this save
    // is.
    typed.identity = m_session.entryIdentity();
    // A bad particular stops the save before anything is written, and the caption is left as it
    // was.
    if (const auto fault = records::particularFault(typed)) {
        refuseParticular(*fault, typed);
        return false;
    }
    // The check runs only for a form whose particulars pass; false returns quietly.
    if (m_saveCheck && !m_saveCheck())
        return false;
    const platform::RgbImage& composition = m_session.reportPictures().composition;
    if (!composition.isNull())
        typed.jpeg = platform::encodeJpeg(composition, kReportPictureQuality);

    // The local pair records the save in its audit trail, in the same transaction.
    std::optional<records::SavedExamination> stored;
    // A store is tried only when it is open and, if there is a composition, its JPEG is not empty.
    // Example: a composition whose encoding gives no bytes leaves `stored` empty and reports a
    // failure.
    if (m_session.storeOpen() && (composition.isNull() || !typed.jpeg.empty())) {
        // With a local store, the save and its audit entry go through saveAudited, naming the
        // examining doctor without spaces and the machine's time; otherwise the backend saves on
        // its own.
        records::ExamStore* local = m_session.backend().localStore();
        stored = local ? records::saveAudited(*local, typed, platform::removeAllSpaces(typed.examiningDoctor),
                     m_session.machine().now())
                       : m_session.backend().save(typed);
    }
    // The form keeps what was typed, so the user can click 记录备案 again.
    if (!stored) {
        reportFailure();
        return false;
    }
    letMessagesRun();
    // Listeners see the stored records before the settings learn names, with a repaint on each
    // side.
    emit saved(*stored);
    letMessagesRun();
    // Only a stored examination adds names, so a failed save never grows the lists.
    learnNames(typed);
    // The saved caption stays until the next change calls markChanged.
    m_saveButton->setText(savedCaption());
    return true;
}

void ExaminationEntry::learnNames(const records::Examination& typed)
{
    app::Settings& settings = m_session.settings();
    const std::string department = platform::removeAllSpaces(typed.department);
    const std::string referring = platform::removeAllSpaces(typed.referringDoctor);
    const std::string examining = platform::removeAllSpaces(typed.examiningDoctor);

    // A department seen for the first time, with the doctor who sent the patient.
    if (!department.empty() && !settings.hasDepartment(department)) {
        settings.addDepartment(department);
        addItemKeepingText(m_department, QString::fromStdString(department));
        emit departmentLearned(QString::fromStdString(department));
        if (!referring.empty()) {
            settings.addReferringDoctor(department, referring);
            addItemKeepingText(m_referringDoctor, QString::fromStdString(referring));
            emit referringDoctorLearned(QString::fromStdString(department), QString::fromStdString(referring));
        }
    }
    // A new referring doctor of a known department.
    if (!department.empty() && settings.hasDepartment(department) && !referring.empty()) {
        // A known department whose referring doctor is not yet listed gets that doctor added.
        const std::vector<std::string> known = settings.referringDoctors(department);
        if (std::find(known.begin(), known.end(), referring) == known.end()) {
            settings.addReferringDoctor(department, referring);
            addItemKeepingText(m_referringDoctor, QString::fromStdString(referring));
            emit referringDoctorLearned(QString::fromStdString(department), QString::fromStdString(referring));
        }
    }
    // Examining doctors form one list, independent of the department.
    if (!examining.empty() && !settings.hasExaminingDoctor(examining)) {
        settings.addExaminingDoctor(examining);
        addItemKeepingText(m_examiningDoctor, QString::fromStdString(examining));
        emit examiningDoctorLearned(QString::fromStdString(examining));
    }
}

void ExaminationEntry::refuseParticular(
    const records::ParticularFault& fault, const records::Examination& typed)
{
    // The address box is named by the caption it stands under (地址, 住院号...).
    const std::string_view caption = fault.field == Field::Address && !typed.addressCaption.empty()
        ? std::string_view(typed.addressCaption)
        : records::nameOf(fault.field);
    const QString what = qtText(caption);
    // The second number is the byte limit and the third that limit divided by three with integer
    // division.
    const QString text = fault.kind == records::ParticularFault::Kind::TooLong
        ? QStringLiteral("%1太长：最多%2字节（约%3个汉字），请缩短后再点击<记录备案>。")
              .arg(what)
              .arg(records::kMaxNameBytes)
              .arg(records::kMaxNameBytes / 3)
        : QStringLiteral("%1中含有控制字符（如制表符、换行符），请删除后再点击<记录备案>。").arg(what);
    m_prompter.inform(m_page.window(), QStringLiteral("提示"),
        QStringLiteral("本次检查没有存入数据库。\r\n") + text, Prompter::Icon::Warning);
    // Focus goes to the field at fault when the form holds a control for it.
    if (QWidget* box = m_form.control(fault.field))
        box->setFocus();
}

void ExaminationEntry::reportFailure()
{
    // The failed caption stays until the next change calls markChanged.
    m_saveButton->setText(failedCaption());
    QString why = QString::fromStdString(m_session.backend().errorText());
    // When the backend gives no reason, the message says whether the store failed to write or no
    // store is open.
    if (why.isEmpty())
        why = m_session.storeOpen() ? QStringLiteral("数据库写入失败") : QStringLiteral("没有打开的数据库");
    m_prompter.inform(m_page.window(), QStringLiteral("提示"),
        QStringLiteral("记录失败！本次检查没有存入数据库，页面上填写的内容都还在。\r\n原因：") + why
            + QStringLiteral("。\r\n排除原因后可再次点击<记录备案>。"),
        Prompter::Icon::Warning);
}

} // namespace hc::ui
