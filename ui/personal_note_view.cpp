/*
 * Shows and edits the notes section of a snippet file as a flat list on top of SnippetView. The
 * tree holds one item per key with its 1-based position; selecting shows the name and decoded
 * value in the boxes, and save, rename, delete and move write through file() before the tree and
 * the partner view are brought up to date. m_current keeps the note shown last, so restore can
 * show it again. Moving takes two steps: pickSelected stores an entry in m_pick, and
 * moveToSelected uses it and clears it.
 */
#include "ui/personal_note_view.h"

#include "texttools/snippet_value.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace hc::ui {

namespace tt = hc::texttools;

namespace {

const std::string kSection(tt::kNotesSection);

} // namespace

PersonalNoteView::PersonalNoteView(
    const QString& prefix, const std::filesystem::path& path, Prompter& prompter, QWidget* parent)
    : SnippetView(prefix, path, prompter, parent)
{
    buildCommon(QStringLiteral("个人备注树型框"), QStringLiteral("个人备注编辑选择框"),
        QStringLiteral("修改或添加个人备注"), QStringLiteral("个人备注还原按钮"),
        QStringLiteral("个人备注确认按钮"));
    m_nameLabel = makeCaption(QStringLiteral("个人备注名称标签"), QStringLiteral("备注名称"));
    m_contentLabel = makeCaption(QStringLiteral("个人备注内容标签"), QStringLiteral("备注"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(name(QStringLiteral("个人备注名称编辑框")));
    m_content = new QPlainTextEdit(this);
    m_content->setObjectName(name(QStringLiteral("个人备注内容编辑框")));
    watchBox(m_name, false);
    watchBox(m_content, true);
    // Called once so the captions and content box start in the colours of the current edit mode.
    editModeChanged();
}

void PersonalNoteView::resizeEvent(QResizeEvent* event)
{
    SnippetView::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int x = placeTree();
    // The label is as wide as its caption plus 6 pixels; the name box fills the rest up to 4
    // pixels from the right edge.
    const int labelWidth = m_nameLabel->fontMetrics().horizontalAdvance(m_nameLabel->text()) + 6;
    m_nameLabel->setGeometry(x, 6, labelWidth, 22);
    m_name->setGeometry(x + labelWidth, 4, w - x - labelWidth - 4, 26);
    m_contentLabel->setGeometry(x, 34, labelWidth, 20);
    // The content box leaves 40 pixels at the bottom for the row that placeBottomRow lays out.
    m_content->setGeometry(x, 56, w - x - 4, h - 56 - 40);
    placeBottomRow(x);
}

void PersonalNoteView::setBoxFontSize(int points)
{
    setFontSizeOf({ m_name, m_content }, points);
}

void PersonalNoteView::loadTree()
{
    m_loading = true;
    QTreeWidget* t = tree();
    // Repaints are held back while the whole list is rebuilt.
    t->setUpdatesEnabled(false);
    t->clear();
    const auto notes = file().keys(kSection);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        auto* node = new QTreeWidgetItem(t, { QString::fromStdString(notes[i]) });
        // Positions count from 1: the first key (i 0) gets 1.
        node->setData(0, kPositionRole, int(i + 1));
        setImages(node, 4, 5);
    }
    t->setUpdatesEnabled(true);
    m_loading = false;
}

void PersonalNoteView::forget()
{
    SnippetView::forget();
    // The remembered note is dropped along with the base state.
    m_current.clear();
}

void PersonalNoteView::showNote(const QString& note)
{
    m_name->setText(note);
    m_content->setPlainText(shownText(tt::decodeNoteValue(file().value(kSection, stdText(note)))));
}

void PersonalNoteView::showSelection()
{
    if (QTreeWidgetItem* item = selected()) {
        m_current = item->text(0);
        // Only a selected item changes m_current; with none the boxes keep their text.
        showNote(m_current);
    }
}

void PersonalNoteView::applyOrSave()
{
    // In edit mode the button saves; otherwise it hands the content box's text on through
    // noteApplied.
    if (editMode())
        save();
    else
        emit noteApplied(boxText(m_content));
}

void PersonalNoteView::save()
{
    // Spaces are removed from the name first; a name that is then empty is refused with a message.
    const QString note = withoutSpaces(m_name->text());
    if (note.isEmpty()) {
        tell(std::string(tt::kEmptyNoteName));
        return;
    }
    const QString content = boxText(m_content);
    // When the write fails, report returns false and the tree and boxes are left as they are.
    if (!report(file().write(
            kSection, stdText(note), tt::encodeNoteValue(stdText(content)), tt::SnippetLevel::Note)))
        return;
    loadTree();
    m_name->setText(note);
    m_current = note;
    // The tree is rebuilt from the file, so a note it can't find at top level was saved but isn't
    // listed.
    if (!topLevelNode(note))
        tell("个人备注已保存，但名称总长已超出列表的限度，此项不能在列表中显示。");
    // The partner view, when it is also a note view, reloads and takes the new content only when
    // its name box shows the same name.
    if (auto* other = qobject_cast<PersonalNoteView*>(livePartner())) {
        other->loadTree();
        other->takeSavedNote(note, content);
    }
}

void PersonalNoteView::takeSavedNote(const QString& note, const QString& content)
{
    // Compared after trimming the ends only.
    if (m_name->text().trimmed() != note)
        return;
    m_name->setText(note);
    m_content->setPlainText(content);
}

void PersonalNoteView::restore()
{
    showNote(m_current);
}

void PersonalNoteView::editModeChanged()
{
    colourEditMode({ m_nameLabel, m_contentLabel }, m_content);
}

void PersonalNoteView::renamed(QTreeWidgetItem* item, const QString& oldName, const QString& typed)
{
    const QString newName = withoutSpaces(typed);
    // When the rename fails, the item goes back to the old name, undoing the edit in the tree.
    if (!report(file().renameKey(kSection, stdText(oldName), stdText(newName), tt::SnippetLevel::Note))) {
        item->setText(0, oldName);
        return;
    }
    item->setText(0, newName);
    // The name box and m_current follow only when they held the old name.
    if (withoutSpaces(m_name->text()) == oldName)
        m_name->setText(newName);
    if (m_current == oldName)
        m_current = newName;
    reloadPartner(false);
}

void PersonalNoteView::deleteSelected()
{
    QTreeWidgetItem* item = selected();
    if (!item)
        return;
    const QString note = item->text(0);
    if (!report(file().removeKey(kSection, stdText(note))))
        return;
    // m_loading is raised around the deletion of the item.
    m_loading = true;
    delete item;
    m_loading = false;
    // The boxes are cleared only when they show the deleted note.
    if (withoutSpaces(m_name->text()) == note) {
        m_name->clear();
        m_content->clear();
    }
    reloadPartner(true);
}

void PersonalNoteView::pickSelected()
{
    m_pick = {};
    if (QTreeWidgetItem* item = selected())
        m_pick = file().pickEntry(kSection, stdText(item->text(0)));
}

void PersonalNoteView::moveToSelected(tt::MoveSide side)
{
    // The pick is used once: it is cleared before the checks, so a move that fails or finds no
    // target needs a new pick.
    const tt::SnippetPick pick = m_pick;
    m_pick = {};
    QTreeWidgetItem* target = selected();
    if (pick.empty() || !target)
        return;
    const QString note = target->text(0);
    if (!report(file().move(pick, kSection, stdText(note), side)))
        return;
    loadTree();
    reloadPartner(false);
    // After the reload the selection goes to the target note.
    tree()->setCurrentItem(topLevelNode(note));
}

} // namespace hc::ui
