/*
 * Builds one form's controls, entry or record side, through the ControlFactory and stores them in
 * m_controls, indexed like kFormControls, so that a records::Field finds its control. Text moves
 * between widgets and records::Examination through text() and setText(), which branch on the
 * widget's type. read() collects every field, write() puts them back, and show() merges a stored
 * record with what the form holds before writing. The Clock supplies the time for the date box at
 * build and on clear.
 */
#include "ui/entry_form.h"

#include "ui/control_factory.h"
#include "ui/form_widgets.h"
#include "ui/picture_canvas.h"
#include "ui/qt_text.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace hc::ui {

namespace {

using records::Field;

// A linear search of kFormControls; a field not in the table gives nullopt, which control() turns
// into nullptr and formStem into an empty stem.
std::optional<std::size_t> rowOf(Field field)
{
    for (std::size_t i = 0; i < kFormControls.size(); ++i)
        if (kFormControls[i].field == field)
            return i;
    return std::nullopt;
}

records::DateTime toDateTime(const QDateTime& d)
{
    // Only whole seconds are kept; the milliseconds of the QDateTime are dropped.
    return { d.date().year(), d.date().month(), d.date().day(), d.time().hour(), d.time().minute(),
        d.time().second() };
}

QDateTime toQDateTime(const records::DateTime& t)
{
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

} // namespace

QString formStem(Field field, FormSide side)
{
    const auto row = rowOf(field);
    if (!row)
        return {};
    const FormControl& c = kFormControls[*row];
    // The entry and record sides name the same field's control by different stems.
    return QString::fromUtf16(side == FormSide::Entry ? c.entryStem : c.recordStem);
}

EntryForm::EntryForm(QWidget& group, const ControlFactory& f, FormSide side, Clock now)
    : m_now(std::move(now))
{
    const bool entry = side == FormSide::Entry;
    const auto label = [&](const char16_t* entryStem, const char16_t* recordStem, const QString& caption) {
        return f.make<QLabel>(&group, QString::fromUtf16(entry ? entryStem : recordStem), caption);
    };
    // put stores the control at its field's row and hands it back typed; the field must be in
    // kFormControls, since the row is dereferenced unchecked.
    const auto put = [this]<class W>(Field field, W* control) {
        m_controls[*rowOf(field)] = control;
        return control;
    };
    const auto line
        = [&](Field field) { return put(field, f.make<QLineEdit>(&group, formStem(field, side))); };
    const auto textBox
        = [&](Field field) { return put(field, f.make<QPlainTextEdit>(&group, formStem(field, side))); };
    // What the entry form picks from its lists, the record area shows as text.
    const auto choice = [&](Field field) -> QWidget* {
        // On the record side a choice is a plain line edit.
        if (!entry)
            return line(field);
        auto* box = put(field, f.make<QComboBox>(&group, formStem(field, side)));
        // Editable with NoInsert: any text can be typed, but typed text is never added to the
        // list.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    };

    // Built in the order of the tab chain.
    m_canvas = f.make<PictureCanvas>(&group, entry ? QStringLiteral("诊断画板") : QStringLiteral("记录画板"));
    label(u"姓名标签", u"记录姓名标签", QStringLiteral("姓名"));
    line(Field::Name);
    label(u"性别标签", u"记录性别标签", QStringLiteral("性别"));
    line(Field::Sex);
    label(u"年龄标签", u"记录年龄标签", QStringLiteral("年龄"));
    line(Field::Age);
    // The age unit and the address kind are labels, yet they are registered as fields, so read()
    // and write() carry their captions.
    put(Field::AgeUnit, label(u"岁标签", u"记录岁标签", QStringLiteral("岁")));
    put(Field::AddressKind, label(u"地址标签", u"记录地址标签", QStringLiteral("地址")));
    line(Field::Address);
    // The department label is kept apart so DiagnosisPage can move it with the address row.
    m_departmentLabel = label(u"科室标签", u"记录科室标签", QStringLiteral("科室"));
    choice(Field::Department);
    label(u"超声所见透明标签", u"记录描述标签", QStringLiteral("超声所见："));
    auto* findings = textBox(Field::Findings);
    label(u"超声提示透明标签", u"记录结论标签", QStringLiteral("超声提示："));
    auto* impression = textBox(Field::Impression);
    label(u"备注透明标签", u"记录备注标签", QStringLiteral("备注："));
    auto* notes = textBox(Field::Notes);
    label(u"检查日期标签", u"记录日期标签", QStringLiteral("检查日期"));
    auto* date = put(Field::Time, f.make<QDateTimeEdit>(&group, formStem(Field::Time, side)));
    label(u"送检医师标签", u"记录送检医师标签", QStringLiteral("送检医师"));
    choice(Field::ReferringDoctor);
    label(u"检查医师标签", u"记录检查医师标签", QStringLiteral("检查医师"));
    choice(Field::ExaminingDoctor);

    // The box is set up before it is given the clock's current time.
    setUpDateBox(date);
    date->setDateTime(toQDateTime(m_now()));
    for (QPlainTextEdit* box : { findings, impression, notes })
        setUpReportBox(box);
}

QWidget* EntryForm::control(Field field) const
{
    const auto row = rowOf(field);
    return row ? m_controls[*row] : nullptr;
}

// A null widget or a type not listed gives an empty string, because every qobject_cast on null
// yields null.
QString EntryForm::text(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return line->text();
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(w))
        return box->toPlainText();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* date = qobject_cast<const QDateTimeEdit*>(w))
        return date->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return {};
}

// A widget of an unlisted type, or null, is left as it is; a date text must follow the yyyy-MM-dd
// HH:mm:ss pattern to parse.
void EntryForm::setText(QWidget* w, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(text);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        box->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setEditText(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* date = qobject_cast<QDateTimeEdit*>(w))
        date->setDateTime(QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

records::Examination EntryForm::read() const
{
    // toStdString encodes the text as UTF-8.
    const auto get = [this](Field f) { return text(control(f)).toStdString(); };
    records::Examination e;
    e.name = get(Field::Name);
    e.sexText = get(Field::Sex);
    e.age = get(Field::Age);
    e.ageUnitText = get(Field::AgeUnit);
    e.addressCaption = get(Field::AddressKind);
    e.address = get(Field::Address);
    e.department = get(Field::Department);
    e.findings = get(Field::Findings);
    e.impression = get(Field::Impression);
    e.notes = get(Field::Notes);
    e.referringDoctor = get(Field::ReferringDoctor);
    e.examiningDoctor = get(Field::ExaminingDoctor);
    // The time is read from the date box itself rather than through text(), so it stays a
    // DateTime; if the Time control is not a date box, e.time keeps its default.
    if (const auto* date = qobject_cast<const QDateTimeEdit*>(control(Field::Time)))
        e.time = toDateTime(date->dateTime());
    return e;
}

void EntryForm::show(const records::ExamRecord& r)
{
    // shownExamination receives the record and the form's current content, and its result replaces
    // every field.
    write(records::shownExamination(r, read()));
}

void EntryForm::write(const records::Examination& e)
{
    const auto set = [this](Field f, const std::string& value) { setText(control(f), QString::fromStdString(value)); };
    set(Field::Name, e.name);
    set(Field::Sex, e.sexText);
    set(Field::Age, e.age);
    set(Field::AgeUnit, e.ageUnitText);
    set(Field::AddressKind, e.addressCaption);
    set(Field::Address, e.address);
    set(Field::Department, e.department);
    set(Field::Findings, e.findings);
    set(Field::Impression, e.impression);
    set(Field::Notes, e.notes);
    // Set only when it differs, so that the box keeps the fraction of a second it holds.
    if (auto* date = qobject_cast<QDateTimeEdit*>(control(Field::Time));
        date && toDateTime(date->dateTime()) != e.time)
        date->setDateTime(toQDateTime(e.time));
    set(Field::ReferringDoctor, e.referringDoctor);
    set(Field::ExaminingDoctor, e.examiningDoctor);
}

void EntryForm::clear(std::initializer_list<Field> fields)
{
    // Date boxes reset to the clock's time, combo boxes lose only their edit text and keep their
    // list, and all other controls, labels included, get empty text.
    for (Field f : fields) {
        QWidget* w = control(f);
        if (auto* date = qobject_cast<QDateTimeEdit*>(w))
            date->setDateTime(toQDateTime(m_now()));
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            combo->clearEditText();
        else
            setText(w, QString());
    }
}

void EntryForm::onAnyChange(QObject* context, const std::function<void()>& changed)
{
    // Each call adds new connections, so calling it twice runs changed twice for each edit; the
    // connections end when context is destroyed.
    for (QWidget* w : m_controls) {
        if (auto* line = qobject_cast<QLineEdit*>(w))
            QObject::connect(line, &QLineEdit::textChanged, context, changed);
        else if (auto* box = qobject_cast<QPlainTextEdit*>(w))
            QObject::connect(box, &QPlainTextEdit::textChanged, context, changed);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            QObject::connect(combo, &QComboBox::editTextChanged, context, changed);
        else if (auto* date = qobject_cast<QDateTimeEdit*>(w))
            QObject::connect(date, &QDateTimeEdit::dateTimeChanged, context, changed);
        // Labels (age unit, address label) are not typed into: their changes do not count.
    }
}

} // namespace hc::ui
