/*
 * Lets Tab, F3 and their Shift forms move the cursor between measurement blanks in the findings
 * and impression boxes, and counts the blanks left for the hint line and the save question. The
 * constructor filters key presses of both boxes and listens to their textChanged. eventFilter
 * turns the keys into moveToBlank, which finds the target with texttools::nextBlank and writes the
 * hint. moveToBlank and onTextChanged both keep m_lastCount, so typing writes a hint only when the
 * count differs from the last one shown.
 */
#include "ui/measure_blank_navigation.h"

#include "app/settings.h"
#include "texttools/measure_blanks.h"
#include "ui/diagnosis_page.h"
#include "ui/prompter.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace hc::ui {

namespace {

// Views the QString's UTF-16 storage without copying; the view is valid only while the string
// lives unchanged.
std::u16string_view viewOf(const QString& text)
{
    return { reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()) };
}

int blanksIn(const QPlainTextEdit* box)
{
    // The text is held in a local so the view points into live storage for the whole count.
    const QString text = box->toPlainText();
    return static_cast<int>(texttools::measureBlanks(viewOf(text)).size());
}

} // namespace

MeasureBlankNavigation::MeasureBlankNavigation(
    DiagnosisPage& page, app::Settings& settings, Prompter& prompter, HintWriter showHint, QObject* parent)
    : QObject(parent)
    , m_page(page)
    , m_settings(settings)
    , m_prompter(prompter)
    , m_showHint(std::move(showHint))
    , m_findings(page.findingsBox())
    , m_impression(page.impressionBox())
{
    // One filter and one handler serve both boxes; the lambda passes on which box changed.
    for (QPlainTextEdit* box : { m_findings, m_impression }) {
        box->installEventFilter(this);
        connect(box, &QPlainTextEdit::textChanged, this, [this, box] { onTextChanged(box); });
    }
}

QString MeasureBlankNavigation::leftHint(int blanks)
{
    return QStringLiteral("还有%1处尺寸未填写（Tab或F3到下一处，Shift+Tab到上一处）").arg(blanks);
}

QString MeasureBlankNavigation::question(int blanks)
{
    return QStringLiteral("还有%1处尺寸未填写，仍然保存吗？").arg(blanks);
}

int MeasureBlankNavigation::openBlanks() const
{
    return blanksIn(m_findings) + blanksIn(m_impression);
}

bool MeasureBlankNavigation::confirmSave()
{
    // With the setting off, saving goes on whatever is left open.
    if (!m_settings.askAboutOpenBlanks())
        return true;
    const int blanks = openBlanks();
    if (blanks == 0)
        return true;
    // The last argument makes No the default answer.
    return m_prompter.askYesNo(m_page.window(), QStringLiteral("询问"), question(blanks), false);
}

bool MeasureBlankNavigation::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false passes every other event, and events of other objects, on unchanged.
    if (event->type() != QEvent::KeyPress || (watched != m_findings && watched != m_impression))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped so only Shift and the other modifiers decide the direction.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    bool forward;
    // Shift+Tab usually arrives as Key_Backtab, which is taken with any modifiers; Shift with
    // Key_Tab is accepted as well.
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_F3) && modifiers == Qt::NoModifier)
        forward = true;
    else if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_F3 && modifiers == Qt::ShiftModifier)
        || (key->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier))
        forward = false;
    else
        return false;
    // Without a blank in this box, Tab keeps moving the focus.
    return moveToBlank(static_cast<QPlainTextEdit*>(watched), forward);
}

bool MeasureBlankNavigation::moveToBlank(QPlainTextEdit* box, bool forward)
{
    const QString text = box->toPlainText();
    QTextCursor cursor = box->textCursor();
    // nextBlank gives a negative position when the box has no blank in that direction.
    const int to = texttools::nextBlank(viewOf(text), cursor.position(),
        forward ? texttools::BlankDirection::Forward : texttools::BlankDirection::Backward);
    if (to < 0)
        return false;
    cursor.setPosition(to);
    box->setTextCursor(cursor);
    box->ensureCursorVisible();
    // The count covers both boxes and is remembered, so the next textChanged with the same count
    // writes no hint.
    m_lastCount = openBlanks();
    m_showHint(leftHint(m_lastCount));
    return true;
}

void MeasureBlankNavigation::onTextChanged(QPlainTextEdit* box)
{
    // E.g. 3 blanks and a digit typed into one: the count drops to 2, differs from 3 and the hint
    // shows 2; more digits keep 2 and write nothing.
    const int count = openBlanks();
    if (count == m_lastCount)
        return;
    // The last blank filled in says so; boxes emptied (新建, 清空) say nothing.
    if (count > 0)
        m_showHint(leftHint(count));
    else if (!box->document()->isEmpty())
        m_showHint(doneHint());
    m_lastCount = count;
}

} // namespace hc::ui
