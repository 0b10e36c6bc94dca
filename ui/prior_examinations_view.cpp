/*
 * Keeps a combo box of a patient's earlier examinations in step with the diagnosis form, and shows
 * a chosen one in a tool window. The constructor ties the name, sex and address line edits and the
 * time box to refresh. refresh queries the store with what the form holds and refills the list,
 * keeping each entry's item index as its data. Choosing an entry calls showEntry, which fetches
 * that record with its picture, builds the window on first use and fills it. takeFindings later
 * copies the findings saved there into the page's findings box.
 */
#include "ui/prior_examinations_view.h"

#include "records/exam_store.h"
#include "records/prior_examinations.h"
#include "ui/control_factory.h"
#include "ui/diagnosis_page.h"
#include "ui/entry_form.h"
#include "ui/prompter.h"
#include "ui/stored_picture.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace hc::ui {

namespace {

QString fromStd(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Stored text may carry CRLF line ends; these become single LF breaks for the plain-text boxes.
QString crLfAsLf(const std::string& text)
{
    QString out = fromStd(text);
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

} // namespace

PriorExaminationsView::PriorExaminationsView(const ControlFactory& f, DiagnosisPage& page,
    records::ExamStore& store, Prompter& prompter, QObject* parent)
    : QObject(parent)
    , m_page(page)
    , m_store(store)
    , m_prompter(prompter)
    , m_list(f.make<QComboBox>(&page, QStringLiteral("既往检查组合框")))
{
    m_list->setToolTip(QStringLiteral("此患者的既往检查"));
    m_list->hide();
    // Only the particulars that tell the patient and the day.
    for (const records::Field field :
        { records::Field::Name, records::Field::Sex, records::Field::Address }) {
        if (auto* line = qobject_cast<QLineEdit*>(page.form().control(field)))
            connect(line, &QLineEdit::textChanged, this, &PriorExaminationsView::refresh);
    }
    if (auto* date = qobject_cast<QDateTimeEdit*>(page.form().control(records::Field::Time)))
        connect(date, &QDateTimeEdit::dateTimeChanged, this, &PriorExaminationsView::refresh);
    connect(m_list, &QComboBox::activated, this, &PriorExaminationsView::showEntry);
}

QWidget* PriorExaminationsView::reportWindow() const
{
    return m_window;
}

void PriorExaminationsView::refresh()
{
    // Refuses a refresh that arrives while the list is being refilled, so the clear and refill run
    // once through.
    if (m_filling)
        return;
    std::vector<records::PriorExamination> priors;
    // With the store closed the list ends empty and hidden.
    if (m_store.isOpen()) {
        const records::Examination typed = m_page.form().read();
        priors = records::priorExaminations(
            m_store, { typed.name, typed.sexText, typed.addressCaption, typed.address }, typed.time);
    }
    m_filling = true;
    m_list->clear();
    for (const records::PriorExamination& p : priors) {
        // Keeps only the first ten characters of the time text; a prior with no time shows just
        // its impression.
        const QString date = p.time ? fromStd(p.time->toText().substr(0, 10)) : QString();
        m_list->addItem(date + QLatin1Char(' ') + fromStd(p.firstImpression), p.itemIndex);
    }
    // No entry stays current, so the placeholder shows the count (three priors read 既往检查3次) and
    // even the first entry can be activated.
    m_list->setCurrentIndex(-1);
    m_list->setPlaceholderText(QStringLiteral("既往检查%1次").arg(priors.size()));
    m_list->setVisible(!priors.empty());
    m_filling = false;
}

void PriorExaminationsView::showEntry(int index)
{
    if (index < 0 || index >= m_list->count())
        return;
    // The item index stored as the entry's data finds the record; a record no longer found leaves
    // the window as it is.
    const auto located = m_store.recordByItem(m_list->itemData(index).toInt(), records::WithPicture::Yes);
    if (!located)
        return;
    const records::ExamRecord& r = located->record;
    // QPointer goes null once the window closes and deletes itself, so the next choice builds a
    // fresh window and new child label and editor.
    if (!m_window) {
        // A tool window of the main window: it stays above it without taking the form's place.
        m_window = new QWidget(m_page.window(), Qt::Tool);
        m_window->setObjectName(QStringLiteral("既往报告窗口"));
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_picture = new QLabel(m_window);
        m_picture->setObjectName(QStringLiteral("既往报告图片框"));
        m_picture->setAlignment(Qt::AlignCenter);
        m_picture->setMinimumHeight(120);
        m_report = new QPlainTextEdit(m_window);
        m_report->setObjectName(QStringLiteral("既往报告编辑框"));
        m_report->setReadOnly(true);
        auto* take = new QPushButton(QStringLiteral("沿用所见"), m_window);
        take->setObjectName(QStringLiteral("沿用所见按钮"));
        connect(take, &QPushButton::clicked, this, &PriorExaminationsView::takeFindings);
        auto* column = new QVBoxLayout(m_window);
        column->addWidget(m_picture);
        column->addWidget(m_report, 1);
        column->addWidget(take, 0, Qt::AlignRight);
    }
    const QString date = r.time ? fromStd(r.time->toText()) : QString();
    m_window->setWindowTitle(QStringLiteral("既往报告 %1 %2").arg(fromStd(r.name), date));
    const QImage picture = decodeStoredPicture(r.picture);
    // A picture that does not decode clears the label; one of 880x360 is scaled to 440x180.
    m_picture->setPixmap(picture.isNull()
            ? QPixmap()
            : QPixmap::fromImage(picture.scaled(440, 180, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_report->setPlainText(QStringLiteral("超声所见：\n%1\n\n超声提示：\n%2\n\n备注：\n%3")
                               .arg(crLfAsLf(r.findings), crLfAsLf(r.impression), crLfAsLf(r.notes)));
    // The findings alone are kept for takeFindings, without the headings shown in the report box.
    m_findings = crLfAsLf(r.findings);
    // Over the video and quick template side: the form (诊断分组框) stays in view.
    QWidget* form = m_page.diagnosisGroup();
    const QPoint origin = m_page.mapToGlobal(QPoint(0, 0));
    // The window spans from the page's left to 8 pixels short of the form, at least 240 wide; with
    // the form at x 600 it is 592. Its height is the page's less 8, at most 560.
    const int width = std::max(240, form->x() - 8);
    m_window->setGeometry(origin.x() + 4, origin.y() + 4, width, std::min(m_page.height() - 8, 560));
    m_window->show();
    m_window->raise();
}

void PriorExaminationsView::takeFindings()
{
    QPlainTextEdit* box = m_page.findingsBox();
    // Only a non-empty box asks first, defaulting to No; a No leaves the box untouched.
    if (!box->toPlainText().isEmpty()
        && !m_prompter.askYesNo(m_page.window(), QStringLiteral("询问"), replaceQuestion(), false))
        return;
    box->setPlainText(m_findings);
}

} // namespace hc::ui
