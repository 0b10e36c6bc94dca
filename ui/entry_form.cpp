#include "ui/entry_form.h"

#include "ui/control_factory.h"
#include "ui/qt_text.h"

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

// The caption of a code, or nothing for a code outside the captions.
template <std::size_t N>
std::optional<QString> captionOf(const std::array<std::string_view, N>& captions, int code)
{
    if (code < 0 || code >= static_cast<int>(N))
        return std::nullopt;
    return qtText(captions[static_cast<std::size_t>(code)]);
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
    const auto set = [this](Field f, const std::string& value) { setText(control(f), QString::fromStdString(value)); };
    set(Field::Name, r.name);
    if (r.sex == records::kSexMale || r.sex == records::kSexOther)
        setText(control(Field::Sex), r.sex == records::kSexMale ? QStringLiteral("男") : QStringLiteral("女"));
    set(Field::Age, r.age);
    if (const auto unit = captionOf(records::kAgeUnitCaptions, r.ageUnit))
        setText(control(Field::AgeUnit), *unit);
    if (const auto caption = captionOf(records::kAddressCaptions, r.addressKind))
        setText(control(Field::AddressKind), *caption);
    set(Field::Address, r.address);
    set(Field::Department, r.department);
    set(Field::Findings, r.findings);
    set(Field::Impression, r.impression);
    set(Field::Notes, r.notes);
    if (r.time)
        if (auto* date = qobject_cast<QDateTimeEdit*>(control(Field::Time)))
            date->setDateTime(toQDateTime(*r.time));
    set(Field::ReferringDoctor, r.referringDoctor);
    set(Field::ExaminingDoctor, r.examiningDoctor);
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
