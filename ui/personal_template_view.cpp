/*
 * Shows the templates file as a SnippetView in which each section is an organ and each key a
 * disease holding an encoded description and conclusion. The base class supplies the tree, the
 * edit-mode check box and the bottom buttons, and calls the overrides here for selection, apply or
 * save, restore, rename, delete, and pick and move. m_loadedOrgan and m_loadedDisease hold the
 * entry last read from the file; restore returns to it and renames keep it current. Each change to
 * the file goes through file() and report(); on success the tree is rebuilt or edited and the
 * partner view, if any, is reloaded.
 */
#include "ui/personal_template_view.h"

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

} // namespace

PersonalTemplateView::PersonalTemplateView(
    const QString& prefix, const std::filesystem::path& path, Prompter& prompter, QWidget* parent)
    : SnippetView(prefix, path, prompter, parent)
{
    // The base builds its shared controls first; resizeEvent then lays out the captions and boxes
    // made below to the right of placeTree's width.
    buildCommon(QStringLiteral("个人模板树型框"), QStringLiteral("个人模板编辑选择框"),
        QStringLiteral("修改或添加个人模板"), QStringLiteral("个人模板还原按钮"),
        QStringLiteral("个人模板确认按钮"));
    m_organLabel = makeCaption(QStringLiteral("个人模板器官标签"), QStringLiteral("器官名称"));
    m_diseaseLabel = makeCaption(QStringLiteral("个人模板疾病标签"), QStringLiteral("疾病名称"));
    m_descriptionLabel = makeCaption(QStringLiteral("个人模板描述标签"), QStringLiteral("描述"));
    m_conclusionLabel = makeCaption(QStringLiteral("个人模板结论标签"), QStringLiteral("结论"));
    m_organ = new QLineEdit(this);
    m_organ->setObjectName(name(QStringLiteral("个人模板器官编辑框")));
    m_disease = new QLineEdit(this);
    m_disease->setObjectName(name(QStringLiteral("个人模板疾病编辑框")));
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(name(QStringLiteral("个人模板描述编辑框")));
    m_conclusion = new QPlainTextEdit(this);
    m_conclusion->setObjectName(name(QStringLiteral("个人模板结论编辑框")));
    watchBox(m_organ, false);
    watchBox(m_disease, false);
    watchBox(m_description, true);
    watchBox(m_conclusion, true);
    // Colours the captions for the starting mode before the view is first shown.
    editModeChanged();
    // The check box starts grey like an unticked one, without taking the focus.
    clearFocus();
}

void PersonalTemplateView::resizeEvent(QResizeEvent* event)
{
    SnippetView::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int x = placeTree();
    // All four captions take the organ caption's width plus 6; the two line edits share the rest
    // of the row after two captions and 16 pixels of gaps. Example: w=600, x=200 and labelWidth=62
    // give boxWidth=(600-200-124-16)/2=130.
    const int labelWidth = m_organLabel->fontMetrics().horizontalAdvance(m_organLabel->text()) + 6;
    const int boxWidth = (w - x - 2 * labelWidth - 16) / 2;
    m_organLabel->setGeometry(x, 6, labelWidth, 22);
    m_organ->setGeometry(x + labelWidth, 4, boxWidth, 26);
    m_diseaseLabel->setGeometry(x + labelWidth + boxWidth + 8, 6, labelWidth, 22);
    m_disease->setGeometry(x + 2 * labelWidth + boxWidth + 8, 4, boxWidth, 26);
    // The text area runs from y=56 to 34 pixels above the bottom, less 28 for the conclusion
    // caption, and the description takes three fifths of it. Example: h=400 gives bottom=366,
    // textHeight=282, descriptionHeight=169 and a conclusion 113 high.
    const int bottom = h - 34;
    const int textTop = 56;
    const int textHeight = bottom - textTop - 28;
    const int descriptionHeight = textHeight * 3 / 5;
    m_descriptionLabel->setGeometry(x, 34, labelWidth, 20);
    m_description->setGeometry(x, textTop, w - x - 4, descriptionHeight);
    m_conclusionLabel->setGeometry(x, textTop + descriptionHeight + 4, labelWidth, 20);
    m_conclusion->setGeometry(x, textTop + descriptionHeight + 26, w - x - 4, textHeight - descriptionHeight);
    // The bottom row shares the boxes' left edge x.
    placeBottomRow(x);
}

void PersonalTemplateView::setBoxFontSize(int points)
{
    setFontSizeOf({ m_organ, m_disease, m_description, m_conclusion }, points);
}

void PersonalTemplateView::loadTree()
{
    // m_loading is held true for the whole rebuild, as around the node deletion in deleteSelected,
    // so the selection changes that clearing and refilling cause are marked as the code's own.
    m_loading = true;
    QTreeWidget* t = tree();
    // Updates stay off while the tree is cleared and refilled, so it repaints once at the end.
    t->setUpdatesEnabled(false);
    t->clear();
    // m_organs is rebuilt in file order alongside the top-level nodes.
    m_organs.clear();
    // One reading of the file for the whole tree: a large file read once per organ
    // would hold the window for a long time.
    const auto organs = file().outline();
    for (std::size_t i = 0; i < organs.size(); ++i) {
        const QString organ = QString::fromStdString(organs[i].name);
        m_organs.append(organ);
        auto* node = new QTreeWidgetItem(t, { organ });
        // kPositionRole holds the 1-based position in the file: the first organ gets 1, the second
        // disease under an organ gets 2.
        node->setData(0, kPositionRole, int(i + 1));
        // Closed organs use image pair 0/1 and diseases 4/5; expandOrgan switches an organ to 2/3.
        setImages(node, 0, 1);
        const auto& diseases = organs[i].keys;
        for (std::size_t j = 0; j < diseases.size(); ++j) {
            auto* leaf = new QTreeWidgetItem(node, { QString::fromStdString(diseases[j]) });
            leaf->setData(0, kPositionRole, int(j + 1));
            setImages(leaf, 4, 5);
        }
    }
    t->setUpdatesEnabled(true);
    m_loading = false;
}

void PersonalTemplateView::forget()
{
    // Besides the base state, the loaded entry is dropped, so no entry counts as loaded
    // afterwards.
    SnippetView::forget();
    m_loadedOrgan.clear();
    m_loadedDisease.clear();
}

QTreeWidgetItem* PersonalTemplateView::diseaseNode(const QString& organ, const QString& disease) const
{
    // Looks only among the children of that organ's node; a missing organ or disease gives
    // nullptr.
    QTreeWidgetItem* node = topLevelNode(organ);
    for (int i = 0; node && i < node->childCount(); ++i) {
        if (node->child(i)->text(0) == disease)
            return node->child(i);
    }
    return nullptr;
}

void PersonalTemplateView::expandOrgan(QTreeWidgetItem* node)
{
    if (!node)
        return;
    node->setExpanded(true);
    // The organ's images change to pair 2/3 together with the expansion.
    setImages(node, 2, 3);
}

void PersonalTemplateView::showEntry(const QString& organ, const QString& disease)
{
    // The stored value is split into description and conclusion, and each passes through shownText
    // before it is shown.
    const tt::TemplateTexts texts = tt::decodeTemplateValue(file().value(stdText(organ), stdText(disease)));
    m_organ->setText(organ);
    m_disease->setText(disease);
    m_description->setPlainText(shownText(texts.description));
    m_conclusion->setPlainText(shownText(texts.conclusion));
}

void PersonalTemplateView::clearEntryBoxes()
{
    m_disease->clear();
    m_description->clear();
    m_conclusion->clear();
}

void PersonalTemplateView::showSelection()
{
    QTreeWidgetItem* item = selected();
    if (!item)
        return;
    // Selecting an organ fills only the organ box and clears the rest, and only when it is not the
    // loaded organ or the box shows another organ; otherwise the boxes stay as they are, edits
    // included.
    if (!isLeaf(item)) {
        const QString organ = item->text(0);
        if (organ != m_loadedOrgan || withoutSpaces(m_organ->text()) != organ) {
            m_organ->setText(organ);
            clearEntryBoxes();
        }
        return;
    }
    // A disease becomes the loaded entry and is read fresh from the file, replacing anything typed
    // in the boxes.
    m_loadedOrgan = item->parent()->text(0);
    m_loadedDisease = item->text(0);
    showEntry(m_loadedOrgan, m_loadedDisease);
}

void PersonalTemplateView::applyOrSave()
{
    // In edit mode the button saves; otherwise it hands the current box texts, edited or not, to
    // the report.
    if (editMode()) {
        save();
        return;
    }
    emit templateApplied(boxText(m_description), boxText(m_conclusion));
}

void PersonalTemplateView::save()
{
    // All spaces are stripped from both names before the checks and the write; a name that is then
    // empty stops with a message and nothing is written.
    const QString organ = withoutSpaces(m_organ->text());
    const QString disease = withoutSpaces(m_disease->text());
    if (organ.isEmpty()) {
        tell(std::string(tt::kEmptyOrganName));
        return;
    }
    if (disease.isEmpty()) {
        tell(std::string(tt::kEmptyDiseaseName));
        return;
    }
    const QString description = boxText(m_description);
    const QString conclusion = boxText(m_conclusion);
    const std::string value = tt::encodeTemplateValue(stdText(description), stdText(conclusion));
    // report shows any failure; on failure the boxes and the tree stay as they were.
    if (!report(file().write(stdText(organ), stdText(disease), value, tt::SnippetLevel::Disease)))
        return;
    // The saved entry is the loaded one before the tree is rebuilt: expanding its
    // organ selects the organ node, which would otherwise empty the boxes.
    m_loadedOrgan = organ;
    m_loadedDisease = disease;
    m_organ->setText(organ);
    m_disease->setText(disease);
    loadTree();
    expandOrgan(topLevelNode(organ));
    // The boxes are set again after the rebuild and expand, because the selection changes these
    // cause can rewrite them; this puts back the saved names and texts.
    m_organ->setText(organ);
    m_disease->setText(disease);
    m_description->setPlainText(description);
    m_conclusion->setPlainText(conclusion);
    // The file keeps the entry even when the tree cannot show it; the missing node after the
    // rebuild is the only sign of that.
    if (!diseaseNode(organ, disease))
        tell("个人模板已保存，但名称总长已超出列表的限度，此项不能在列表中显示。");
    // A live partner that is a template view rebuilds its tree and takes the saved texts only if
    // its boxes show the same organ and disease.
    if (auto* other = qobject_cast<PersonalTemplateView*>(livePartner())) {
        other->loadTree();
        other->takeSavedEntry(organ, disease, description, conclusion);
    }
}

void PersonalTemplateView::takeSavedEntry(
    const QString& organ, const QString& disease, const QString& description, const QString& conclusion)
{
    // The partner's boxes are compared after trimming only their ends, not after removing every
    // space as save does; a partner showing another entry keeps its boxes.
    if (m_organ->text().trimmed() != organ || m_disease->text().trimmed() != disease)
        return;
    m_organ->setText(organ);
    m_disease->setText(disease);
    m_description->setPlainText(description);
    m_conclusion->setPlainText(conclusion);
}

void PersonalTemplateView::restore()
{
    // Puts back the loaded entry's names and rereads its texts from the file, discarding any
    // edits.
    m_organ->setText(m_loadedOrgan);
    m_disease->setText(m_loadedDisease);
    const tt::TemplateTexts texts
        = tt::decodeTemplateValue(file().value(stdText(m_loadedOrgan), stdText(m_loadedDisease)));
    m_description->setPlainText(shownText(texts.description));
    m_conclusion->setPlainText(shownText(texts.conclusion));
}

void PersonalTemplateView::editModeChanged()
{
    colourEditMode({ m_organLabel, m_diseaseLabel, m_descriptionLabel, m_conclusionLabel }, m_description);
}

void PersonalTemplateView::renamed(QTreeWidgetItem* item, const QString& oldName, const QString& typed)
{
    // The file rename uses the name stripped of all spaces; if the file refuses it, the node text
    // goes back to oldName.
    const QString newName = withoutSpaces(typed);
    if (isLeaf(item)) {
        const QString organ = item->parent()->text(0);
        if (!report(file().renameKey(
                stdText(organ), stdText(oldName), stdText(newName), tt::SnippetLevel::Disease))) {
            item->setText(0, oldName);
            return;
        }
        // The boxes and the loaded names follow the rename only where they held the old name, so
        // an open entry keeps matching the file.
        if (withoutSpaces(m_organ->text()) == organ && withoutSpaces(m_disease->text()) == oldName)
            m_disease->setText(newName);
        if (m_loadedOrgan == organ && m_loadedDisease == oldName)
            m_loadedDisease = newName;
    } else {
        if (!report(file().renameSection(stdText(oldName), stdText(newName)))) {
            item->setText(0, oldName);
            return;
        }
        // Keeps m_organs in step with the renamed organ node.
        m_organs.replace(m_organs.indexOf(oldName), newName);
        if (withoutSpaces(m_organ->text()) == oldName)
            m_organ->setText(newName);
        if (m_loadedOrgan == oldName)
            m_loadedOrgan = newName;
    }
    item->setText(0, newName);
    reloadPartner(false);
}

void PersonalTemplateView::deleteSelected()
{
    QTreeWidgetItem* item = selected();
    if (!item)
        return;
    const QString text = item->text(0);
    // The names are read before the item is deleted, since its text and its parent go with it.
    const bool isOrgan = !isLeaf(item);
    const QString organ = isOrgan ? text : item->parent()->text(0);
    // shown is true when the boxes show the deleted organ or, for a disease, that disease under
    // its organ; only then are the boxes cleared.
    const bool shown
        = withoutSpaces(m_organ->text()) == organ && (isOrgan || withoutSpaces(m_disease->text()) == text);
    const tt::SnippetEdit edit
        = isOrgan ? file().removeSection(stdText(text)) : file().removeKey(stdText(organ), stdText(text));
    if (!report(edit))
        return;
    // The node goes without the selection moving on showing another entry.
    m_loading = true;
    // Deleting an organ item also removes its disease children from the tree.
    delete item;
    m_loading = false;
    if (isOrgan)
        m_organs.removeAll(text);
    if (shown) {
        // Deleting an organ clears the organ box too; deleting a disease keeps the organ box.
        if (isOrgan)
            m_organ->clear();
        clearEntryBoxes();
    }
    reloadPartner(true);
}

void PersonalTemplateView::pickSelected()
{
    // The previous pick is dropped first, so with nothing selected no pick remains.
    m_pick = {};
    QTreeWidgetItem* item = selected();
    if (!item)
        return;
    // A disease picks its single entry and an organ its whole section; moveToSelected uses the
    // pick once.
    m_pick = isLeaf(item) ? file().pickEntry(stdText(item->parent()->text(0)), stdText(item->text(0)))
                          : file().pickSection(stdText(item->text(0)));
}

void PersonalTemplateView::moveToSelected(tt::MoveSide side)
{
    // The pick is used once and cleared even when nothing is selected or the move is refused.
    const tt::SnippetPick pick = m_pick;
    m_pick = {};
    QTreeWidgetItem* target = selected();
    if (pick.empty() || !target)
        return;
    const bool leafTarget = isLeaf(target);
    const QString targetOrgan = leafTarget ? target->parent()->text(0) : target->text(0);
    // An organ target passes an empty disease name, so the move is placed relative to the organ
    // itself.
    const QString targetDisease = leafTarget ? target->text(0) : QString();
    // The disease shown before the move is kept so it can be shown again afterwards if the file
    // still has it.
    const QString shownDisease = withoutSpaces(m_disease->text());
    if (!report(file().move(pick, stdText(targetOrgan), stdText(targetDisease), side)))
        return;
    loadTree();
    reloadPartner(true);
    // With an organ target the organ node is selected, and the organ box gets the loaded organ
    // back, since the selection change may have altered it.
    if (!leafTarget) {
        tree()->setCurrentItem(topLevelNode(targetOrgan));
        m_organ->setText(m_loadedOrgan);
        return;
    }
    // With a disease target its organ is opened and the target selected. The disease shown before
    // is then reread under the organ now in the box if the file still has it; otherwise the entry
    // boxes are cleared.
    expandOrgan(topLevelNode(targetOrgan));
    tree()->setCurrentItem(diseaseNode(targetOrgan, targetDisease));
    const QString organ = withoutSpaces(m_organ->text());
    if (!shownDisease.isEmpty() && file().hasKey(stdText(organ), stdText(shownDisease)))
        showEntry(organ, shownDisease);
    else
        clearEntryBoxes();
}

} // namespace hc::ui
