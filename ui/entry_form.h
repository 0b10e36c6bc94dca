#pragma once

// moc of Qt 6.4 cannot parse <compare>, which the record header needs.
#ifndef Q_MOC_RUN
#include "records/exam_record.h"
#include "records/save_examination.h"
#endif

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <initializer_list>

class QLabel;
class QObject;

namespace hc::ui {

class ControlFactory;
class PictureCanvas;

// One value of an examination with the stem of its control in the entry form of the
// 诊断 page (诊断分组框) and in the record area of the 记录 page (记录诊断分组框).
struct FormControl {
    records::Field field;
    const char16_t* entryStem;
    const char16_t* recordStem;
};

// The particulars, report texts and date; both forms are read and filled by this one
// table. (The picture has canvases of its own on each side.)
inline constexpr std::array<FormControl, 13> kFormControls { {
    { records::Field::Name, u"姓名编辑框", u"记录姓名编辑框" },
    { records::Field::Sex, u"性别编辑框", u"记录性别编辑框" },
    { records::Field::Age, u"年龄编辑框", u"记录年龄编辑框" },
    { records::Field::AgeUnit, u"岁标签", u"记录岁标签" },
    { records::Field::AddressKind, u"地址标签", u"记录地址标签" },
    { records::Field::Address, u"地址编辑框", u"记录地址编辑框" },
    { records::Field::Department, u"送检科室组合框", u"记录科室编辑框" },
    { records::Field::Findings, u"超声所见编辑框", u"记录描述编辑框" },
    { records::Field::Impression, u"超声提示编辑框", u"记录结论编辑框" },
    { records::Field::Notes, u"备注编辑框", u"记录备注编辑框" },
    { records::Field::Time, u"检查日期框", u"记录日期框" },
    { records::Field::ReferringDoctor, u"送检医师组合框", u"记录送检医师编辑框" },
    { records::Field::ExaminingDoctor, u"检查医师组合框", u"记录检查医师编辑框" },
} };

enum class FormSide { Entry, Record };

// The stem of a field's control on one side; empty for a field the forms do not hold.
QString formStem(records::Field field, FormSide side);

// The particulars form of one side: builds its controls and maps them to the
// examination value and back, reading and writing them by their kind (line edit,
// text box, editable combo box, label, date box). The entry form picks the
// department and doctors from editable lists, the record area shows them as text;
// otherwise the two sides differ only in their names.
class EntryForm {
public:
    // The time the date box starts at, and goes back to when emptied: the machine's clock.
    using Clock = std::function<records::DateTime()>;

    // Builds the controls under `group` (named and placed by the factory), the
    // date box at now and the labels at their designed captions.
    EntryForm(QWidget& group, const ControlFactory& factory, FormSide side, Clock now);

    // The control of a field; null for a field the forms do not hold.
    QWidget* control(records::Field field) const;
    template <class W> W* controlAs(records::Field field) const { return qobject_cast<W*>(control(field)); }
    // The picture canvas of the form (诊断画板, 记录画板).
    PictureCanvas* canvas() const { return m_canvas; }
    // The label of the department (科室标签), which moves with the address caption.
    QLabel* departmentLabel() const { return m_departmentLabel; }

    // The form as typed, the input of a save without its picture: texts as they stand
    // (the save removes the spaces and converts the codes).
    records::Examination read() const;

    // Fills the controls from a stored record as records::shownExamination lays it over
    // what they showed. The address label's caption is set here, its geometry by the page.
    void show(const records::ExamRecord& record);
    // Sets every control to these values.
    void write(const records::Examination& values);

    // Empties the text of these controls (a date box is set to now).
    void clear(std::initializer_list<records::Field> fields);

    // Calls back whenever the text of one of the controls changes, whoever changes it.
    void onAnyChange(QObject* context, const std::function<void()>& changed);

    // The text of a form control of any kind, and its setter.
    static QString text(const QWidget* control);
    static void setText(QWidget* control, const QString& text);

private:
    std::array<QWidget*, kFormControls.size()> m_controls {};
    PictureCanvas* m_canvas = nullptr;
    QLabel* m_departmentLabel = nullptr;
    Clock m_now;
};

} // namespace hc::ui
