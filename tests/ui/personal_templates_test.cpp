// Personal templates and notes through their views: the personal template window
// in both layouts and the large layout's tabs of 大模板高级选择夹, the button that
// opens the window, and the report boxes' own menu and caption double clicks.

#include "ui_test_support.h"

#include "platform/gbk_text.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"
#include "texttools/default_snippets.h"
#include "ui/personal_note_view.h"
#include "ui/personal_snippets.h"
#include "ui/personal_template_view.h"
#include "ui/personal_template_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace hc::ui;
using namespace hc::ui::test;
using namespace Qt::StringLiterals;

// Exercises the personal template and note views over GBK text files beside the workstation, in
// both layouts. SnippetRoom seeds both files with the default snippets, logs in and loads the
// large layout's panels. It then returns either the separate window's view or the panel on the
// large layout's 模板高级选择夹 tab. Most tests run for three rows: small window, large window and large
// tab. Each test picks tree nodes with choose, runs tree menu entries through menuItem, and
// compares the tree, the entry boxes and the decoded file text. Refusals are checked by the exact
// text the workstation's prompter recorded.
Q_DECLARE_METATYPE(std::string)

namespace {

// Window is the separate PersonalTemplateWindow and Panel is the large layout's tab; it is used as
// a QTest column, hence the metatype declared below.
enum class ViewKind { Window, Panel };

// The main window after login, with the default snippet files beside set.dll.
class SnippetRoom {
public:
    // Both snippet files are written before the database and window exist, so the views load the
    // default content.
    explicit SnippetRoom(LayoutKind kind)
        : ws(kind)
    {
        put(templatesFile(), hc::texttools::defaultPersonalTemplates());
        put(notesFile(), hc::texttools::defaultPersonalNotes());
        ws.makeDatabase({});
        ws.open();
        QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
        // The large layout loads its tabs when it is first activated.
        ws.window->personalSnippets()->loadPanels();
    }

    std::filesystem::path templatesFile() const { return fsPath(ws.path(QStringLiteral("个人模板.txt"))); }
    std::filesystem::path notesFile() const { return fsPath(ws.path(QStringLiteral("个人备注.txt"))); }
    // Stores UTF-8 test text as GBK, and text reverses this; an unreadable file reads back as an
    // empty string through value_or.
    static void put(const std::filesystem::path& path, std::string_view utf8)
    {
        hc::platform::writeFileAtomically(path, hc::platform::toGbk(utf8));
    }
    static std::string text(const std::filesystem::path& path)
    {
        return hc::platform::fromGbk(hc::platform::readFileBytes(path).value_or(""));
    }

    PersonalSnippets& snippets() const { return *ws.window->personalSnippets(); }
    // Every call runs openWindow before returning the window, so callers get a window that has
    // been opened.
    PersonalTemplateWindow& window() const
    {
        snippets().openWindow();
        return *snippets().window();
    }
    PersonalTemplateView& templates(ViewKind view) const
    {
        if (view == ViewKind::Window)
            return *window().templateView();
        // The panel's tab is brought to the front before the view is returned.
        showTab(snippets().panelTemplates());
        return *snippets().panelTemplates();
    }
    PersonalNoteView& notes(ViewKind view) const
    {
        if (view == ViewKind::Window) {
            // Notes are on the window's second tab, index 1, which is made current before the view
            // is returned.
            window().tabs()->setCurrentIndex(1);
            return *window().noteView();
        }
        showTab(snippets().panelNotes());
        return *snippets().panelNotes();
    }
    // The large layout's tab of 大模板高级选择夹 holding the view comes to the front.
    void showTab(QWidget* page) const
    {
        auto* tabs = ws.find<QTabWidget>(QStringLiteral("模板高级选择夹"));
        tabs->setCurrentWidget(page);
    }
    QPlainTextEdit* report(const char16_t* stem) const
    {
        return ws.find<QPlainTextEdit>(QString::fromUtf16(stem));
    }
    QString lastMessage() const
    {
        // Gives an empty QString when nothing was shown, so a comparison still works on an empty
        // prompter.
        return ws.prompter.messages.empty() ? QString() : ws.prompter.messages.back().text;
    }

    Workstation ws;
};

QStringList texts(const QTreeWidget* tree)
{
    // Only top-level items, column 0, in tree order: for notes the note names, for templates the
    // organ names.
    QStringList list;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        list.append(tree->topLevelItem(i)->text(0));
    return list;
}

// Returns the first organ whose text matches, or its child with the given text when child is not
// empty; nullptr when either is missing.
QTreeWidgetItem* node(QTreeWidget* tree, const QString& organ, const QString& child = {})
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree->topLevelItem(i);
        if (top->text(0) != organ)
            continue;
        if (child.isEmpty())
            return top;
        for (int j = 0; j < top->childCount(); ++j) {
            if (top->child(j)->text(0) == child)
                return top->child(j);
        }
    }
    return nullptr;
}

void choose(SnippetView& view, const QString& organ, const QString& child = {})
{
    QTreeWidgetItem* item = node(view.tree(), organ, child);
    // The failure message names the node as organ/child, so a missing default entry shows which
    // one.
    QVERIFY2(item, qPrintable(organ + u'/' + child));
    view.tree()->setCurrentItem(item);
}

QAction* action(QMenu* menu, const QString& text)
{
    // Depth-first through submenus, so an entry nested in a submenu is found by its text alone.
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction* inner = action(a->menu(), text))
                return inner;
    }
    return nullptr;
}

void menuItem(SnippetView& view, const QString& text)
{
    // The action is triggered without the menu ever being shown, using the view's tree menu as
    // built.
    QAction* a = action(view.treeMenu(), text);
    QVERIFY2(a, qPrintable(text));
    a->trigger();
}

// Renames the selected node in place: the menu entry, typing, Enter.
void renameTo(SnippetView& view, const QString& name)
{
    menuItem(view, QStringLiteral("重命名"));
    // The item editor is the QLineEdit child of the tree's viewport. After Enter, posted events
    // run and deferred deletes are flushed, so the closed editor is gone before the next rename
    // looks for a new one.
    auto* editor = view.tree()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(name);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// There is no small tab row because only the large layout has the tab panels.
void layoutsAndViews()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<ViewKind>("view");
    QTest::newRow("small window") << LayoutKind::Small << ViewKind::Window;
    QTest::newRow("large window") << LayoutKind::Large << ViewKind::Window;
    QTest::newRow("large tab") << LayoutKind::Large << ViewKind::Panel;
}

// Typing, character by character, as a keyboard (or an input method) delivers it.
void typeText(QWidget* target, const QString& text)
{
    for (QChar c : text) {
        // Key_unknown with text makes each character arrive as typed text, which is how Chinese
        // characters come through an input method.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
}

// Title expected on the refusal messages.
const QString kPrompt = QStringLiteral("提示");

// The mouse moving over a widget without a button pressed.
void hover(QWidget* widget, QPoint at)
{
    // Sends the local position and its global mapping with no buttons, so the widget sees a plain
    // hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

// Needed for QFETCH of the ViewKind column.
Q_DECLARE_METATYPE(ViewKind)

class PersonalTemplatesTest : public QObject {
    Q_OBJECT

private slots:
    void freshTreeAndSelection_data() { layoutsAndViews(); }
    void freshTreeAndSelection();
    void saveMoveApplyAndRestart_data() { layoutsAndViews(); }
    void saveMoveApplyAndRestart();
    void savedEntryStaysInTheBoxes_data() { layoutsAndViews(); }
    void savedEntryStaysInTheBoxes();
    void refusalsAndRenames_data() { layoutsAndViews(); }
    void refusalsAndRenames();
    void deleteAndTheOtherView();
    void notes_data() { layoutsAndViews(); }
    void notes();
    void fontSizes_data() { layoutsAndViews(); }
    void fontSizes();
    void damagedFileIsToldOnce();
    void templateButton_data();
    void templateButton();
    void reportTextAids_data();
    void reportTextAids();
};

void PersonalTemplatesTest::freshTreeAndSelection()
{
    QFETCH(LayoutKind, kind);
    QFETCH(ViewKind, view);
    SnippetRoom room(kind);
    PersonalTemplateView& v = room.templates(view);
    QTreeWidget* tree = v.tree();
    // Default tree: three organs with two, two and three diseases.
    QCOMPARE(texts(tree), QStringList({ u"肝脏"_s, u"胆囊"_s, u"胰腺"_s }));
    QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
    QCOMPARE(tree->topLevelItem(1)->childCount(), 2);
    QCOMPARE(tree->topLevelItem(2)->childCount(), 3);
    // A collapsed organ gives image 0, a disease gives 4, and expanding 胆囊 switches its image to 2
    // until it is collapsed again.
    QCOMPARE(SnippetView::imageOf(tree->topLevelItem(0)), 0);
    QCOMPARE(SnippetView::imageOf(tree->topLevelItem(0)->child(0)), 4);
    // Positions count from one: 胰腺's child at index 1 holds position 2.
    QCOMPARE(tree->topLevelItem(2)->child(1)->data(0, SnippetView::kPositionRole).toInt(), 2);
    tree->expandItem(tree->topLevelItem(1));
    QCOMPARE(SnippetView::imageOf(tree->topLevelItem(1)), 2);
    tree->collapseItem(tree->topLevelItem(1));
    QCOMPARE(SnippetView::imageOf(tree->topLevelItem(1)), 0);

    choose(v, QStringLiteral("肝脏"), QStringLiteral("肝囊肿"));
    QCOMPARE(v.organBox()->text(), QStringLiteral("肝脏"));
    QCOMPARE(v.diseaseBox()->text(), QStringLiteral("肝囊肿"));
    QVERIFY(v.descriptionBox()->toPlainText().startsWith(QStringLiteral("肝叶实质内探及")));
    QCOMPARE(v.conclusionBox()->toPlainText(), QStringLiteral("肝囊肿。"));
    // "正常=★◎◆": both texts empty.
    choose(v, QStringLiteral("胆囊"), QStringLiteral("正常"));
    QCOMPARE(v.descriptionBox()->toPlainText(), QString());
    QCOMPARE(v.conclusionBox()->toPlainText(), QString());
    // Choosing another organ empties the entry boxes.
    choose(v, QStringLiteral("胰腺"));
    QCOMPARE(v.organBox()->text(), QStringLiteral("胰腺"));
    QVERIFY(v.diseaseBox()->text().isEmpty());
}

void PersonalTemplatesTest::saveMoveApplyAndRestart()
{
    QFETCH(LayoutKind, kind);
    QFETCH(ViewKind, view);
    SnippetRoom room(kind);
    PersonalTemplateView* v = &room.templates(view);
    // Window controls use the prefix 窗 and panel controls use the layout prefix. The confirm
    // button, organ label and restore button are found by swapping the suffix of the check box's
    // name.
    auto* check
        = v->findChild<QCheckBox*>((view == ViewKind::Window ? QStringLiteral("窗") : layoutPrefix(kind))
            + QStringLiteral("个人模板编辑选择框"));
    QVERIFY(check);
    QCOMPARE(check->text(), QStringLiteral("修改或添加个人模板"));
    auto* confirm = v->findChild<QPushButton*>(
        check->objectName().replace(QStringLiteral("编辑选择框"), QStringLiteral("确认按钮")));
    auto* organLabel = v->findChild<QLabel*>(
        check->objectName().replace(QStringLiteral("编辑选择框"), QStringLiteral("器官标签")));
    QVERIFY(confirm && organLabel);
    QCOMPARE(confirm->text(), QStringLiteral("调用"));

    // Ticking the box turns 调用 into 保存 and paints the organ label red.
    check->click();
    QCOMPARE(confirm->text(), QStringLiteral("保存"));
    QCOMPARE(organLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
    v->organBox()->setText(QStringLiteral("甲 状 腺"));
    v->diseaseBox()->setText(QStringLiteral("结 节"));
    v->descriptionBox()->setPlainText(QStringLiteral("第一行 a b\n第二行\n\n"));
    v->conclusionBox()->setPlainText(QStringLiteral("甲状腺结节。 "));
    confirm->click();
    QVERIFY2(room.ws.prompter.messages.empty(), qPrintable(room.lastMessage()));
    // The names lose their inner spaces, but the description keeps "a b". The line break becomes
    // △▲, the trailing blank lines and the trailing space are dropped, ★◎◆ separates description
    // from conclusion, and every line ends with CRLF.
    QVERIFY(SnippetRoom::text(room.templatesFile())
                .ends_with("[甲状腺]\r\n结节=第一行 a b△▲第二行★◎◆甲状腺结节。\r\n"));
    QCOMPARE(v->organBox()->text(), QStringLiteral("甲状腺"));
    QCOMPARE(texts(v->tree()).last(), QStringLiteral("甲状腺"));
    // The new organ is the fourth top-level item and shows the expanded image 2.
    QCOMPARE(SnippetView::imageOf(v->tree()->topLevelItem(3)), 2);
    // The other view of the file follows in the large layout.
    if (kind == LayoutKind::Large) {
        PersonalTemplateView& other
            = room.templates(view == ViewKind::Window ? ViewKind::Panel : ViewKind::Window);
        other.loadTree(); // the window reads the file when it opens
        QCOMPARE(texts(other.tree()).last(), QStringLiteral("甲状腺"));
    }

    // The new organ goes first: pick it, move it before 肝脏.
    choose(*v, QStringLiteral("甲状腺"));
    menuItem(*v, QStringLiteral("平移此项"));
    // 平移此项 only records a pick; the move happens on 移动到此项前, which clears the pick and rewrites the
    // file with the organ's section first.
    QVERIFY(!v->pick().empty());
    choose(*v, QStringLiteral("肝脏"));
    menuItem(*v, QStringLiteral("移动到此项前"));
    QVERIFY(v->pick().empty());
    QCOMPARE(texts(v->tree()), QStringList({ u"甲状腺"_s, u"肝脏"_s, u"胆囊"_s, u"胰腺"_s }));
    QVERIFY(SnippetRoom::text(room.templatesFile()).starts_with("[甲状腺]\r\n结节="));

    // Applied: appended to the report boxes, line break kept, trailing blanks gone.
    check->click();
    QCOMPARE(confirm->text(), QStringLiteral("调用"));
    QCOMPARE(organLabel->palette().color(QPalette::WindowText), QColor(Qt::black));
    choose(*v, QStringLiteral("甲状腺"), QStringLiteral("结节"));
    room.report(u"超声所见编辑框")->setPlainText(QStringLiteral("前文"));
    confirm->click();
    // Applying appends to "前文" without a separator and turns △▲ back into a line break.
    QCOMPARE(room.report(u"超声所见编辑框")->toPlainText(), QStringLiteral("前文第一行 a b\n第二行"));
    QCOMPARE(room.report(u"超声提示编辑框")->toPlainText(), QStringLiteral("甲状腺结节。"));

    // Restore brings back what the file holds.
    v->descriptionBox()->setPlainText(QStringLiteral("乱改"));
    v->findChild<QPushButton*>(
         check->objectName().replace(QStringLiteral("编辑选择框"), QStringLiteral("还原按钮")))
        ->click();
    // 还原 reloads the chosen entry from the file and replaces the edited description.
    QCOMPARE(v->descriptionBox()->toPlainText(), QStringLiteral("第一行 a b\n第二行"));

    // After a restart the template is still there, first.
    room.ws.window.reset();
    room.ws.open();
    room.ws.window->personalSnippets()->loadPanels();
    QCOMPARE(
        texts(room.templates(view).tree()), QStringList({ u"甲状腺"_s, u"肝脏"_s, u"胆囊"_s, u"胰腺"_s }));
}

// A new organ and disease saved twice: the boxes keep the texts, so the second
// save writes them again instead of an empty entry.
void PersonalTemplatesTest::savedEntryStaysInTheBoxes()
{
    QFETCH(LayoutKind, kind);
    QFETCH(ViewKind, view);
    SnippetRoom room(kind);
    PersonalTemplateView& v = room.templates(view);
    // The first check box in the view is the edit switch, and its name gives the confirm button's
    // name.
    auto* check = v.findChildren<QCheckBox*>().first();
    auto* confirm = v.findChild<QPushButton*>(
        check->objectName().replace(QStringLiteral("编辑选择框"), QStringLiteral("确认按钮")));
    QVERIFY(confirm);
    check->click();
    // Entered as key events, so the text arrives through the boxes' typing path as well as their
    // content.
    typeText(v.organBox(), QStringLiteral("脾脏"));
    typeText(v.diseaseBox(), QStringLiteral("脾大"));
    typeText(v.descriptionBox(), QStringLiteral("脾脏增大"));
    typeText(v.conclusionBox(), QStringLiteral("脾大"));
    // Both rounds must leave the same file ending and the same four box texts.
    for (int save = 1; save <= 2; ++save) {
        confirm->click();
        QVERIFY2(room.ws.prompter.messages.empty(), qPrintable(room.lastMessage()));
        QVERIFY2(SnippetRoom::text(room.templatesFile()).ends_with("[脾脏]\r\n脾大=脾脏增大★◎◆脾大\r\n"),
            qPrintable(QString::number(save)));
        QCOMPARE(v.organBox()->text(), QStringLiteral("脾脏"));
        QCOMPARE(v.diseaseBox()->text(), QStringLiteral("脾大"));
        QCOMPARE(v.descriptionBox()->toPlainText(), QStringLiteral("脾脏增大"));
        QCOMPARE(v.conclusionBox()->toPlainText(), QStringLiteral("脾大"));
    }
}

void PersonalTemplatesTest::refusalsAndRenames()
{
    QFETCH(LayoutKind, kind);
    QFETCH(ViewKind, view);
    SnippetRoom room(kind);
    PersonalTemplateView& v = room.templates(view);
    // Snapshot of the file; none of the refusals below may change it, as checked after the
    // renames.
    const std::string before = SnippetRoom::text(room.templatesFile());
    auto& messages = room.ws.prompter.messages;

    // Saving without names.
    v.findChildren<QCheckBox*>().first()->click();
    QPushButton* confirm = nullptr;
    for (QPushButton* b : v.findChildren<QPushButton*>())
        if (b->objectName().endsWith(QStringLiteral("个人模板确认按钮")))
            confirm = b;
    QVERIFY(confirm);
    // A name of spaces only counts as empty.
    v.organBox()->setText(QStringLiteral("  "));
    confirm->click();
    QCOMPARE(room.lastMessage(), QStringLiteral("器官名称不能为空！"));
    QCOMPARE(messages.back().title, kPrompt);
    v.organBox()->setText(QStringLiteral("肝脏"));
    // With the organ filled but the disease empty, the disease check gives its own message.
    v.diseaseBox()->clear();
    confirm->click();
    QCOMPARE(room.lastMessage(), QStringLiteral("疾病名称不能为空！"));

    // Moves that would break the two levels or repeat a name in one organ.
    const struct {
        QString pickOrgan, pickDisease, targetOrgan, targetDisease, message;
    } moves[] = {
        { u"胆囊"_s, u"正常"_s, u"肝脏"_s, u""_s, u"疾病项不能移动到器官项，本次平移取消。"_s },
        { u"胆囊"_s, u""_s, u"肝脏"_s, u"正常"_s, u"器官项不能移动到疾病项，本次平移取消。"_s },
        { u"胆囊"_s, u"正常"_s, u"胰腺"_s, u"水肿型胰腺炎"_s,
            u"同一器官项内不许有两个同名疾病，本次平移取消。"_s },
    };
    for (const auto& m : moves) {
        choose(v, m.pickOrgan, m.pickDisease);
        menuItem(v, QStringLiteral("平移此项"));
        choose(v, m.targetOrgan, m.targetDisease);
        menuItem(v, QStringLiteral("移动到此项后"));
        QCOMPARE(room.lastMessage(), m.message);
        QVERIFY(v.pick().empty());
    }

    // Renames to an empty or a taken name are refused and the label comes back.
    choose(v, QStringLiteral("胆囊"), QStringLiteral("正常"));
    // 胆囊 already has 胆囊结石, so the rename is refused and the item's text goes back to 正常.
    renameTo(v, QStringLiteral("胆囊结石"));
    QCOMPARE(room.lastMessage(), QStringLiteral("同一器官项内不许有两个同名疾病，本次重命名取消。"));
    QCOMPARE(v.tree()->currentItem()->text(0), QStringLiteral("正常"));
    choose(v, QStringLiteral("胆囊"));
    // A single space trims to empty.
    renameTo(v, QStringLiteral(" "));
    QCOMPARE(room.lastMessage(), QStringLiteral("器官名称不能为空！"));
    renameTo(v, QStringLiteral("肝脏"));
    QCOMPARE(room.lastMessage(), QStringLiteral("已有同名的器官项，本次重命名取消。"));
    QCOMPARE(SnippetRoom::text(room.templatesFile()), before);

    // A rename touches only the selected organ's entry, and the boxes follow.
    choose(v, QStringLiteral("胆囊"), QStringLiteral("正常"));
    // The spaces are removed from the stored name. The expected text swaps only the key right
    // after "[胆囊]\r\n" (10 UTF-8 bytes), replacing the 6 bytes of 正常, so 正常 under other organs
    // stays.
    renameTo(v, QStringLiteral("未 见 异常"));
    QCOMPARE(v.diseaseBox()->text(), QStringLiteral("未见异常"));
    std::string expected = before;
    const std::size_t gall = expected.find("[胆囊]\r\n正常=");
    expected.replace(gall + std::string("[胆囊]\r\n").size(), std::string("正常").size(), "未见异常");
    QCOMPARE(SnippetRoom::text(room.templatesFile()), expected);
    choose(v, QStringLiteral("胰腺"));
    // An organ rename updates the tree and the organ box, and the organ keeps its place.
    renameTo(v, QStringLiteral("胰"));
    QCOMPARE(v.organBox()->text(), QStringLiteral("胰"));
    QCOMPARE(texts(v.tree()), QStringList({ u"肝脏"_s, u"胆囊"_s, u"胰"_s }));
}

void PersonalTemplatesTest::deleteAndTheOtherView()
{
    // Large layout, so the window and the tab both show the same file.
    SnippetRoom room(LayoutKind::Large);
    PersonalTemplateView& panel = room.templates(ViewKind::Panel);
    PersonalTemplateView& window = room.templates(ViewKind::Window);
    // Both views show the same disease before it is deleted from the panel.
    choose(window, QStringLiteral("胆囊"), QStringLiteral("胆囊结石"));
    choose(panel, QStringLiteral("胆囊"), QStringLiteral("胆囊结石"));

    // Deleting the disease shown empties its boxes; the window reloads and forgets.
    menuItem(panel, QStringLiteral("删除此项"));
    QVERIFY(panel.diseaseBox()->text().isEmpty() && panel.descriptionBox()->toPlainText().isEmpty());
    QCOMPARE(panel.organBox()->text(), QStringLiteral("胆囊"));
    // The window's tree reloads: 胆囊 keeps one of its two diseases, and the window no longer holds
    // the deleted entry.
    QCOMPARE(node(window.tree(), QStringLiteral("胆囊"))->childCount(), 1);
    QVERIFY(window.loadedOrgan().isEmpty());

    // Deleting an organ removes all its diseases without asking.
    choose(panel, QStringLiteral("胆囊"));
    menuItem(panel, QStringLiteral("删除此项"));
    QVERIFY(panel.organBox()->text().isEmpty());
    // No question is put to the user before the organ and its diseases go.
    QVERIFY(room.ws.prompter.questions.empty());
    QCOMPARE(texts(window.tree()), QStringList({ u"肝脏"_s, u"胰腺"_s }));
    // No 胆囊 text is left anywhere in the file, including inside disease names.
    QVERIFY(SnippetRoom::text(room.templatesFile()).find("胆囊") == std::string::npos);

    // A pick is dropped when the tree loses the focus.
    QApplication::setActiveWindow(room.ws.window.get());
    choose(panel, QStringLiteral("肝脏"), QStringLiteral("正常"));
    panel.tree()->setFocus();
    menuItem(panel, QStringLiteral("平移此项"));
    QVERIFY(!panel.pick().empty());
    panel.organBox()->setFocus();
    // Polled, because the focus change reaches the tree later than setFocus returns.
    QTRY_VERIFY(panel.pick().empty());
    const std::string before = SnippetRoom::text(room.templatesFile());
    choose(panel, QStringLiteral("肝脏"), QStringLiteral("肝囊肿"));
    menuItem(panel, QStringLiteral("移动到此项后"));
    // With the pick gone, 移动到此项后 moves nothing and the file stays as it was.
    QCOMPARE(SnippetRoom::text(room.templatesFile()), before);
}

void PersonalTemplatesTest::notes()
{
    QFETCH(LayoutKind, kind);
    QFETCH(ViewKind, view);
    SnippetRoom room(kind);
    PersonalNoteView& v = room.notes(view);
    QCOMPARE(texts(v.tree()), QStringList({ u"普通器官备注"_s, u"中、晚孕备注"_s }));
    // Notes form a flat list, and each note shows image 4.
    QCOMPARE(SnippetView::imageOf(v.tree()->topLevelItem(0)), 4);

    // Applying replaces the notes box.
    room.report(u"备注编辑框")->setPlainText(QStringLiteral("旧的备注"));
    choose(v, QStringLiteral("普通器官备注"));
    QPushButton* confirm = nullptr;
    for (QPushButton* b : v.findChildren<QPushButton*>())
        if (b->objectName().endsWith(QStringLiteral("个人备注确认按钮")))
            confirm = b;
    QVERIFY(confirm);
    confirm->click();
    // The notes box now starts with the default note, so the old text was replaced, not kept in
    // front.
    QVERIFY(room.report(u"备注编辑框")->toPlainText().startsWith(QStringLiteral("肥胖者及部分老年人")));

    // Saved with a name typed with spaces and three lines of content.
    QCheckBox* check = v.findChildren<QCheckBox*>().first();
    QCOMPARE(check->text(), QStringLiteral("修改或添加个人备注"));
    check->click();
    QCOMPARE(confirm->text(), QStringLiteral("保存"));
    v.nameBox()->setText(QStringLiteral("复 查"));
    v.contentBox()->setPlainText(QStringLiteral("一\n二\n三\n"));
    confirm->click();
    // The name loses its space, the three lines are joined by △▲ and the trailing newline is
    // dropped, under key 复查 in section 个人备注.
    QCOMPARE(hc::platform::IniFile(room.notesFile()).read("个人备注", "复查"), "一△▲二△▲三");
    QCOMPARE(texts(v.tree()).last(), QStringLiteral("复查"));
    choose(v, QStringLiteral("普通器官备注"));
    // Choosing another note and coming back reloads 复查 from the file, with △▲ turned back into
    // line breaks.
    choose(v, QStringLiteral("复查"));
    QCOMPARE(v.contentBox()->toPlainText(), QStringLiteral("一\n二\n三"));

    v.nameBox()->clear();
    confirm->click();
    QCOMPARE(room.lastMessage(), QStringLiteral("备注名称不能为空！"));

    // The last note moved before the first becomes the first line.
    choose(v, QStringLiteral("复查"));
    menuItem(v, QStringLiteral("平移此项"));
    choose(v, QStringLiteral("普通器官备注"));
    menuItem(v, QStringLiteral("移动到此项前"));
    QCOMPARE(texts(v.tree()), QStringList({ u"复查"_s, u"普通器官备注"_s, u"中、晚孕备注"_s }));
    // Moving before the first note rewrites the file with 复查 right after the section header.
    QVERIFY(SnippetRoom::text(room.notesFile()).starts_with("[个人备注]\r\n复查=一△▲二△▲三\r\n"));

    // Renamed in place, then deleted while shown: both boxes empty.
    choose(v, QStringLiteral("复查"));
    renameTo(v, QStringLiteral("复查 提示"));
    QCOMPARE(v.nameBox()->text(), QStringLiteral("复查提示"));
    QCOMPARE(hc::platform::IniFile(room.notesFile()).read("个人备注", "复查提示"), "一△▲二△▲三");
    menuItem(v, QStringLiteral("删除此项"));
    QVERIFY(v.nameBox()->text().isEmpty() && v.contentBox()->toPlainText().isEmpty());
    QCOMPARE(texts(v.tree()), QStringList({ u"普通器官备注"_s, u"中、晚孕备注"_s }));
}

void PersonalTemplatesTest::fontSizes()
{
    QFETCH(LayoutKind, kind);
    QFETCH(ViewKind, view);
    SnippetRoom room(kind);
    PersonalTemplateView& v = room.templates(view);
    // Asking for the window's notes makes the notes tab current, while v is still the template
    // view of the same window.
    PersonalNoteView& n = room.notes(view);

    // The text menu of the description box: one "清空", and the sizes.
    v.descriptionBox()->setPlainText(QStringLiteral("要清空的"));
    v.conclusionBox()->setPlainText(QStringLiteral("留着"));
    // The signal is emitted directly, which opens the text menu for the description box without a
    // real right click.
    emit v.descriptionBox()->customContextMenuRequested(QPoint(5, 5));
    QVERIFY(v.textMenu()->isVisible());
    // 清空 empties only the box the menu was opened for; the conclusion box keeps its text.
    action(v.textMenu(), QStringLiteral("清空"))->trigger();
    v.textMenu()->close();
    QVERIFY(v.descriptionBox()->toPlainText().isEmpty());
    QCOMPARE(v.conclusionBox()->toPlainText(), QStringLiteral("留着"));

    // One size applies to all six boxes of both views. It is saved under mbcztdx for the window
    // and mbjztdx for the tab.
    action(v.textMenu(), QStringLiteral("四号14磅"))->trigger();
    for (QWidget* box : std::initializer_list<QWidget*> { v.organBox(), v.diseaseBox(), v.descriptionBox(),
             v.conclusionBox(), n.nameBox(), n.contentBox() })
        QCOMPARE(box->font().pointSize(), 14);
    const char* key = view == ViewKind::Window ? "mbcztdx" : "mbjztdx";
    QCOMPARE(hc::platform::IniFile(room.ws.settings->file()).read("set", key), "14");

    // Double clicks empty a box.
    v.organBox()->setText(QStringLiteral("肝脏"));
    QTest::mouseDClick(v.organBox(), Qt::LeftButton);
    QVERIFY(v.organBox()->text().isEmpty());
    n.contentBox()->setPlainText(QStringLiteral("内容"));
    // A plain text edit gets its mouse events on its viewport, so the double click goes there.
    QTest::mouseDClick(n.contentBox()->viewport(), Qt::LeftButton);
    QVERIFY(n.contentBox()->toPlainText().isEmpty());
}

void PersonalTemplatesTest::damagedFileIsToldOnce()
{
    SnippetRoom room(LayoutKind::Small);
    // The length 8 is given because the bytes contain a zero, which would end a plain C string
    // there.
    const std::string damaged = hc::platform::toGbk("[肝脏]\r\n正常=好\r\n")
        + std::string("\xFF\x00junk\r\n", 8) + hc::platform::toGbk("[胆囊]\r\n正常=★◎◆\r\n");
    hc::platform::writeFileAtomically(room.templatesFile(), damaged);
    PersonalTemplateView& v = room.templates(ViewKind::Window);
    // Opening the window reports the unreadable line once and shows the two readable organs.
    QCOMPARE(room.ws.prompter.messages.size(), std::size_t(1));
    QCOMPARE(room.lastMessage(),
        QStringLiteral("文件“个人模板.txt”中有1行无法识别，已略去不显示；这些行仍原样保留在文件中。"));
    QCOMPARE(texts(v.tree()), QStringList({ u"肝脏"_s, u"胆囊"_s }));
    // Reading wrote nothing; an edit keeps the damaged line as it was.
    QCOMPARE(hc::platform::readFileBytes(room.templatesFile()).value(), damaged);
    choose(v, QStringLiteral("胆囊"));
    renameTo(v, QStringLiteral("胆"));
    // After the rename the damaged bytes are still in the file, unchanged.
    QVERIFY(hc::platform::readFileBytes(room.templatesFile())->find(std::string("\xFF\x00junk\r\n", 8))
        != std::string::npos);
    room.window().close();
    room.snippets().openWindow();
    // Closing and reopening the window does not report the same damage again.
    QCOMPARE(room.ws.prompter.messages.size(), std::size_t(1));
}

void PersonalTemplatesTest::templateButton_data()
{
    QTest::addColumn<LayoutKind>("kind");
    // Distance is a per-layout position in the findings caption label where hovering starts to
    // show the button.
    QTest::addColumn<int>("distance");
    QTest::newRow("small") << LayoutKind::Small << 438;
    QTest::newRow("large") << LayoutKind::Large << 570;
}

void PersonalTemplatesTest::templateButton()
{
    QFETCH(LayoutKind, kind);
    QFETCH(int, distance);
    SnippetRoom room(kind);
    auto* button = room.ws.find<QAbstractButton>(QStringLiteral("个人模板按钮"));
    auto* label = room.ws.find<QLabel>(QStringLiteral("超声所见透明标签"));
    QVERIFY(button && label);
    QVERIFY(!button->isVisible());

    // "默认": the right end of the findings caption brings it out; the box takes it away.
    hover(label, QPoint(distance - 2, 5));
    QVERIFY(!button->isVisible());
    hover(label, QPoint(distance + 1, 5));
    QVERIFY(button->isVisible());
    // Moving into the findings box hides the button again in the default mode.
    hover(room.report(u"超声所见编辑框")->viewport(), QPoint(20, 20));
    QVERIFY(!button->isVisible());

    // "显示": always there, and it opens the window.
    room.ws.window->pages()->setCurrentIndex(MainWindow::SettingsTab);
    room.ws.find<QCheckBox>(QStringLiteral("显示个人模板按钮选择框"))->click();
    room.ws.window->pages()->setCurrentIndex(MainWindow::DiagnosisTab);
    QVERIFY(button->isVisible());
    hover(room.report(u"超声所见编辑框")->viewport(), QPoint(20, 20));
    QVERIFY(button->isVisible());
    button->click();
    QVERIFY(room.snippets().window() && room.snippets().window()->isVisible());
    QCOMPARE(room.snippets().window()->windowTitle(), QStringLiteral("个人模板"));
    auto* tabs = room.snippets().window()->tabs();
    QCOMPARE(tabs->objectName(), QStringLiteral("窗高级选择夹"));
    QCOMPARE(tabs->tabText(0), QStringLiteral("个人模板"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("个人备注"));
    // The window opened by the button shows the three default organs.
    QCOMPARE(texts(room.snippets().window()->templateView()->tree()).size(), 3);
}

void PersonalTemplatesTest::reportTextAids_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::newRow("small") << LayoutKind::Small;
    QTest::newRow("large") << LayoutKind::Large;
}

void PersonalTemplatesTest::reportTextAids()
{
    QFETCH(LayoutKind, kind);
    SnippetRoom room(kind);
    QPlainTextEdit* boxes[]
        = { room.report(u"超声所见编辑框"), room.report(u"超声提示编辑框"), room.report(u"备注编辑框") };
    for (QPlainTextEdit* box : boxes)
        box->setPlainText(QStringLiteral("文字"));
    // The report menu's object name depends on the layout, through controlName.
    auto* menu = room.ws.window->findChild<QMenu*>(controlName(kind, QStringLiteral("报告右键")));
    QVERIFY(menu);

    // The impression box: the menu shows one "清空", which empties that box only.
    QTest::mousePress(boxes[1]->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QVERIFY(menu->isVisible());
    QList<QAction*> clears;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("清空") && a->isVisible())
            clears.append(a);
    QCOMPARE(clears.size(), 1);
    clears.first()->trigger();
    menu->close();
    // Only the impression box is emptied; findings and notes keep their text.
    QCOMPARE(boxes[0]->toPlainText(), QStringLiteral("文字"));
    QVERIFY(boxes[1]->toPlainText().isEmpty());
    QCOMPARE(boxes[2]->toPlainText(), QStringLiteral("文字"));

    // A double click on "超声所见：" empties the findings.
    QTest::mouseDClick(
        room.ws.find<QLabel>(QStringLiteral("超声所见透明标签")), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(boxes[0]->toPlainText().isEmpty());
    // The notes caption empties the notes box the same way.
    QTest::mouseDClick(
        room.ws.find<QLabel>(QStringLiteral("备注透明标签")), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(boxes[2]->toPlainText().isEmpty());

    // "四号14磅": all three boxes, set/ztdx and the settings page's combo box.
    action(menu, QStringLiteral("四号14磅"))->trigger();
    for (QPlainTextEdit* box : boxes)
        QCOMPARE(box->font().pointSize(), 14);
    // The settings page's font size combo box moves to index 4 and set/ztdx holds 14.
    QCOMPARE(room.ws.find<QComboBox>(QStringLiteral("字体大小组合框"))->currentIndex(), 4);
    QCOMPARE(hc::platform::IniFile(room.ws.settings->file()).read("set", "ztdx"), "14");
}

QTEST_MAIN(PersonalTemplatesTest)
#include "personal_templates_test.moc"
