#include "ui/entry_form.h"

#include "ui/control_factory.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace hc::ui {

namespace {

using records::Field;

std::optional<std::size_t> rowOf(Field field)
{
    for (std::size_t i = 0; i < kFormControls.size(); ++i)
        if (kFormControls[i].field == field)
            return i;
    return std::nullopt;
}

records::DateTime toDateTime(const QDateTime& d)
{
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
    return QString::fromUtf16(side == FormSide::Entry ? c.entryStem : c.recordStem);
}

EntryForm::EntryForm(QWidget& group, const ControlFactory& f, FormSide side)
{
    for (std::size_t i = 0; i < kFormControls.size(); ++i) {
        const QString stem = formStem(kFormControls[i].field, side);
        m_controls[i] = group.findChild<QWidget*>(f.name(stem));
        Q_ASSERT_X(m_controls[i], "EntryForm", "a form control is missing");
    }
}

QWidget* EntryForm::control(Field field) const
{
    const auto row = rowOf(field);
    return row ? m_controls[*row] : nullptr;
}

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
    if (const auto* date = qobject_cast<const QDateTimeEdit*>(control(Field::Time)))
        e.time = toDateTime(date->dateTime());
    return e;
}

void EntryForm::show(const records::ExamRecord& r)
{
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
    if (auto* date = qobject_cast<QDateTimeEdit*>(control(Field::Time)); date && toDateTime(date->dateTime()) != e.time)
        date->setDateTime(toQDateTime(e.time));
    set(Field::ReferringDoctor, e.referringDoctor);
    set(Field::ExaminingDoctor, e.examiningDoctor);
}

void EntryForm::clear(std::initializer_list<Field> fields)
{
    for (Field f : fields) {
        QWidget* w = control(f);
        if (auto* date = qobject_cast<QDateTimeEdit*>(w))
            date->setDateTime(QDateTime::currentDateTime());
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            combo->clearEditText();
        else
            setText(w, QString());
    }
}

void EntryForm::onAnyChange(QObject* context, const std::function<void()>& changed)
{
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
