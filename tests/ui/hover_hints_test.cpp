// Hover hints: every hinted control exists, the hint follows the control under the
// mouse and the state, and the hint area is written only when its text changes.

#include "ui/hint_label.h"
#include "ui/hover_hints.h"
#include "ui/diagnosis_page.h"
#include "ui_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

using namespace hc::ui;
using namespace hc::ui::test;

namespace {


// The one hint shared by the organ boxes; small's 模板高级选择夹 gives it too.
const QString kOrganHint = QStringLiteral("器官正常单击勾选；器官异常右击弹出疾病列表框，勾选疾病项后点击确定并退出。");

HintView viewOf(LayoutKind kind)
{
    // Maps a layout to its bit in a row's views mask; kWindow is a third bit, for the personal
    // template window.
    return kind == LayoutKind::Small ? kSmall : kLarge;
}

// A mouse move over the widget as the window system delivers it. Sent directly: the
// large window is wider than the offscreen screen, whose edges would swallow it.
void hoverOver(QWidget* widget, QPoint at = { -1, -1 })
{
    // On a null widget the helper returns after recording the failure, and the caller's next check
    // then fails.
    QVERIFY(widget);
    // Any negative x means the widget's centre.
    const QPoint local = at.x() < 0 ? widget->rect().center() : at;
    // Both local and global positions are given, with no buttons held, as for a plain move.
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

class HoverHintsTest : public QObject {
    Q_OBJECT

    static void layouts()
    {
        QTest::addColumn<LayoutKind>("kind");
        QTest::newRow("small") << LayoutKind::Small;
        QTest::newRow("large") << LayoutKind::Large;
    }

private slots:
    void everyHintedControlExists_data() { layouts(); }
    // Every hint row of this layout's view must name a control found under controlName(kind,
    // stem). All missing names are gathered into one message instead of stopping at the first.
    void everyHintedControlExists()
    {
        QFETCH(LayoutKind, kind);
        Workstation ws(kind);
        MainWindow& window = ws.open();
        QStringList missing;
        QStringList built;
        for (const HoverHintRow& row : hoverHintTable()) {
            // A row may serve several views; only rows whose mask has this layout's bit are
            // checked.
            if (!(row.views & viewOf(kind)))
                continue;
            const QString stem = QString::fromUtf16(row.stem);
            const bool exists = window.findChild<QWidget*>(controlName(kind, stem)) != nullptr;
            if (!exists)
                missing << controlName(kind, stem);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("hinted but missing: ") + missing.join(u' ')));
        // Rows of one stem never repeat within a view.
        for (const HoverHintRow& row : hoverHintTable())
            if (row.views & viewOf(kind))
                QCOMPARE(findHoverHint(viewOf(kind), QString::fromUtf16(row.stem)), &row);
    }

    // The personal template window, where it exists: every row of its view names one of
    // its controls, and hovering shows the hint in its own hint line.
    void personalTemplateWindowHints()
    {
        // The small layout with an empty database, where login succeeds and unlocks 诊断.
        Workstation ws(LayoutKind::Small);
        ws.makeDatabase({});
        MainWindow& window = ws.open();
        // The button lies on 诊断, which opens with the login.
        QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
        auto* opener = window.findChild<QAbstractButton*>(controlName(LayoutKind::Small, QStringLiteral("个人模板按钮")));
        // The test skips rather than fails when the layout has no opener button.
        if (!opener)
            QSKIP("the personal template window is not built yet");
        // The opener is shown first because the findings test shows it hides once the mouse leaves
        // its area.
        opener->show();
        opener->click();
        QWidget* templateWindow = nullptr;
        // The template window is the visible top-level other than the main window that holds the
        // 窗-named tree; if several match, the last wins.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &window && top->isVisible() && top->findChild<QWidget*>(QStringLiteral("窗个人模板树型框")))
                templateWindow = top;
        QVERIFY(templateWindow);
        QStringList missing;
        // Each kWindow row's stem, with the 窗 prefix, must name a control of that window.
        for (const HoverHintRow& row : hoverHintTable())
            if ((row.views & kWindow) && !templateWindow->findChild<QWidget*>(QStringLiteral("窗") + QString::fromUtf16(row.stem)))
                missing << QString::fromUtf16(row.stem);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
        // The window's hint line may carry either name; the 窗 form is tried first.
        QLabel* label = templateWindow->findChild<QLabel*>(QStringLiteral("窗提示标签"));
        if (!label)
            label = templateWindow->findChild<QLabel*>(QStringLiteral("提示标签"));
        QVERIFY(label);
        // Two moves over the tree: the check holds whether the first move only picks the window up
        // or already writes its hint.
        hoverOver(templateWindow->findChild<QWidget*>(QStringLiteral("窗个人模板树型框")));
        hoverOver(templateWindow->findChild<QWidget*>(QStringLiteral("窗个人模板树型框")));
        QCOMPARE(label->text(), QStringLiteral("单击个人模板树某项可显示其模板内容，右击某项可弹出菜单进行指定操作。"));
        hoverOver(templateWindow->findChild<QWidget*>(QStringLiteral("窗个人模板确认按钮")));
        QCOMPARE(label->text(), QStringLiteral("点击<调用>按钮把当前描述和结论分别加到主界面超声所见及超声提示中"));
        auto* edit = templateWindow->findChild<QAbstractButton*>(QStringLiteral("窗个人模板编辑选择框"));
        // The edit box changes the confirm button's text from the call wording to the save
        // wording. The hint is read at the next move, so the test hovers again.
        edit->setChecked(true);
        hoverOver(templateWindow->findChild<QWidget*>(QStringLiteral("窗个人模板确认按钮")));
        QCOMPARE(label->text(), QStringLiteral("保存上述模板"));
    }

    // A window with the personal template window's names is picked up by the main
    // window's hints at the first move over it and gets the window's own texts.
    void aTemplateWindowGetsItsOwnHints()
    {
        // A bare widget carrying the template window's object names stands in as a window the main
        // window's hints must adopt by name alone.
        Workstation ws(LayoutKind::Large);
        ws.open();
        QWidget templateWindow;
        auto* label = new QLabel(&templateWindow);
        label->setObjectName(QStringLiteral("窗提示标签"));
        auto* tree = new QWidget(&templateWindow);
        tree->setObjectName(QStringLiteral("窗个人模板树型框"));
        // Tree at (0,30) 100×100, confirm at (110,30), edit at (110,60), in a 200×140 window. The
        // point (190,130) lies on no child.
        tree->setGeometry(0, 30, 100, 100);
        auto* confirm = new QPushButton(QStringLiteral("调用"), &templateWindow);
        confirm->setObjectName(QStringLiteral("窗个人模板确认按钮"));
        confirm->setGeometry(110, 30, 60, 24);
        auto* edit = new QCheckBox(&templateWindow);
        edit->setObjectName(QStringLiteral("窗个人模板编辑选择框"));
        edit->setGeometry(110, 60, 60, 24);
        templateWindow.resize(200, 140);
        templateWindow.show();

        hoverOver(tree);
        hoverOver(tree);
        QCOMPARE(label->text(), QStringLiteral("单击个人模板树某项可显示其模板内容，右击某项可弹出菜单进行指定操作。"));
        hoverOver(confirm);
        QCOMPARE(label->text(), QStringLiteral("点击<调用>按钮把当前描述和结论分别加到主界面超声所见及超声提示中"));
        edit->setChecked(true);
        hoverOver(confirm);
        QCOMPARE(label->text(), QStringLiteral("保存上述模板"));
        hoverOver(&templateWindow, { 190, 130 });
        // Over the window's empty area the hint line is cleared.
        QCOMPARE(label->text(), QString());
    }

    // state is a space-separated list of tokens read by stateDependentTexts. The x rows put the
    // small layout's template-button area at 438 and the large layout's at 570, one pixel past the
    // rows that still give the clearing hint.
    void stateDependentTexts_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, HintView v, const char16_t* stem, const char* state, const char16_t* text) {
            QTest::newRow(name) << int(v) << QString::fromUtf16(stem) << QString::fromUtf8(state) << QString::fromUtf16(text);
        };
        row("scope all label", kSmall, u"关键字标签", "scope=关键字", u"当前搜索范围为全部项目，可点击调节钮切换搜索范围。");
        row("scope diag label", kLarge, u"关键字标签", "scope=诊断", u"当前搜索范围为诊断内容，可点击调节钮切换搜索范围。");
        row("scope desc label", kSmall, u"关键字标签", "scope=描述", u"当前搜索范围为描述内容，可点击调节钮切换搜索范围。");
        row("scope keyword box", kSmall, u"关键字编辑框", "scope=诊断", u"搜索范围为诊断内容，双击搜索内容输入框可清空其文字。");
        row("scope exclusion box", kLarge, u"排除字编辑框", "scope=描述", u"当前搜索范围为描述内容，双击搜索内容输入框可清空其文字。");
        row("scope exclusion label", kSmall, u"排除标签", "scope=诊断", u"搜索不含有后面关键字的报告单，当前搜索范围为诊断内容。");
        row("paper 16k", kSmall, u"打印诊断报告按钮", "", u"当前按16开纸规格打印，右击<打印报告>按钮可以设置打印纸张大小。");
        row("paper A4", kLarge, u"打印记录报告按钮", "a4", u"当前按A4纸规格打印，右击<打印报告>按钮可以设置打印纸张大小。");
        row("address 住院号", kSmall, u"地址编辑框", "address=住院号", u"右击<住院号>标签，可选择“地址/住院号/门诊号/床号/部位”等标题。");
        row("address label 床号", kLarge, u"地址标签", "address=床号", u"右击<床号>标签，可选择“地址/住院号/门诊号/床号/部位”等标题。");
        row("findings near small", kSmall, u"超声所见透明标签", "x=437", u"双击<超声所见>标签可清空超声所见输入框中的内容。");
        row("findings reach small", kSmall, u"超声所见透明标签", "x=438", u"单击个人模板按钮可弹出个人模板窗口。");
        row("findings near large", kLarge, u"超声所见透明标签", "x=569", u"双击<超声所见>标签可清空超声所见输入框中的内容。");
        row("findings reach large", kLarge, u"超声所见透明标签", "x=570", u"单击个人模板按钮可弹出个人模板窗口。");
        // Once the button is always shown, x=460, past the small reach of 438, still gives the
        // clearing hint.
        row("findings button shown", kSmall, u"超声所见透明标签", "x=460 shown", u"双击<超声所见>标签可清空超声所见输入框中的内容。");
        row("confirm edit", kWindow, u"个人模板确认按钮", "edit", u"保存上述模板");
        row("confirm call window", kWindow, u"个人模板确认按钮", "", u"点击<调用>按钮把当前描述和结论分别加到主界面超声所见及超声提示中");
        row("confirm call large", kLarge, u"个人模板确认按钮", "", u"点击<调用>按钮把当前描述和结论分别加到超声所见及超声提示中");
        row("organ edit", kLarge, u"个人模板器官编辑框", "edit", u"每个模板保存后，模板树没有的项目会自动添加，同名的项目将覆盖更新。");
        row("organ call large", kLarge, u"个人模板器官编辑框", "", u"当前调用状态下修改文字不影响原模板。双击器官输入框可清空其内容。");
        row("disease call window", kWindow, u"个人模板疾病编辑框", "", u"当前调用状态下修改文字不影响原模板。双击可清空其内容。");
        row("disease call large", kLarge, u"个人模板疾病编辑框", "", u"当前调用状态下修改文字不影响原模板。双击疾病输入框可清空其内容。");
        row("description call window", kWindow, u"个人模板描述编辑框", "", u"当前调用状态下修改文字不影响原模板。双击可清空其内容，右击描述输入框可弹出菜单。");
        row("description edit", kLarge, u"个人模板描述编辑框", "edit", u"双击描述输入框可清空其内容，右击描述输入框可弹出菜单。");
        row("conclusion call large", kLarge, u"个人模板结论编辑框", "", u"当前调用状态下修改文字不影响原模板。双击结论输入框可清空其内容。");
        row("conclusion edit", kWindow, u"个人模板结论编辑框", "edit", u"双击结论输入框可清空其内容，右击结论输入框可弹出菜单。");
        row("note name edit", kWindow, u"个人备注名称编辑框", "note-edit", u"每个备注保存后，备注树没有的项目会自动添加，同名的项目将覆盖更新。");
        row("note content call", kLarge, u"个人备注内容编辑框", "", u"当前调用状态下修改文字不影响原备注。右击备注输入框可弹出菜单。");
        row("note confirm call", kWindow, u"个人备注确认按钮", "", u"点击<调用>按钮把当前备注加到主界面备注中");
        row("note confirm edit", kLarge, u"个人备注确认按钮", "note-edit", u"保存上述备注");
        // The template edit mode leaves the note buttons in call mode; only note-edit switches
        // them.
        row("template edit leaves notes", kLarge, u"个人备注确认按钮", "edit", u"点击<调用>按钮把当前备注加到主界面备注中");
        row("picture list item", kSmall, u"截图超级列表框", "item", u"图片列表中的图片可以直接拖放到诊断图片框中。双击图片列表框中某图片，可展开查看该图片。");
        // The picture list gives an empty hint when the mouse is off its items.
        row("picture list empty area", kLarge, u"截图超级列表框", "", u"");
    }
    void stateDependentTexts()
    {
        QFETCH(int, view);
        QFETCH(QString, stem);
        QFETCH(QString, state);
        QFETCH(QString, expected);
        HintState s;
        // Tokens become fields of HintState; a value is the part after '='. Unknown tokens are
        // ignored, and an empty state keeps the defaults, such as 16k paper and call mode.
        for (const QString& part : state.split(u' ', Qt::SkipEmptyParts)) {
            const QString value = part.section(u'=', 1);
            if (part.startsWith(QStringLiteral("scope=")))
                s.scopeCaption = value;
            else if (part == QStringLiteral("a4"))
                s.paperA4 = true;
            else if (part.startsWith(QStringLiteral("address=")))
                s.addressCaption = value;
            else if (part.startsWith(QStringLiteral("x=")))
                s.findingsLabelX = value.toInt();
            else if (part == QStringLiteral("shown"))
                s.templateButtonAlwaysShown = true;
            else if (part == QStringLiteral("edit"))
                s.templateEditMode = true;
            else if (part == QStringLiteral("note-edit"))
                s.noteEditMode = true;
            else if (part == QStringLiteral("item"))
                s.overListItem = true;
        }
        const HoverHintRow* row = findHoverHint(HintView(view), stem);
        QVERIFY(row);
        // The hint text depends only on the row, the view and the state, so no window is needed
        // here.
        QCOMPARE(hoverHintText(*row, HintView(view), s), expected);
    }

    // The views keep their own controls: 图形按钮1 is small-only, the template tree exists only in the
    // window view, and 新建按钮 is not a window control.
    void viewsKeepTheirOwnControls()
    {
        QVERIFY(findHoverHint(kSmall, QStringLiteral("图形按钮1")));
        QVERIFY(!findHoverHint(kLarge, QStringLiteral("图形按钮1")));
        QVERIFY(!findHoverHint(kSmall, QStringLiteral("个人模板树型框")));
        QVERIFY(findHoverHint(kWindow, QStringLiteral("个人模板树型框")));
        QVERIFY(!findHoverHint(kWindow, QStringLiteral("新建按钮")));
        // One stem can give different texts by view: 模板高级选择夹 gives the organ hint in small and
        // none in large.
        QCOMPARE(hoverHintText(*findHoverHint(kSmall, QStringLiteral("模板高级选择夹")), kSmall, {}), kOrganHint);
        QCOMPARE(hoverHintText(*findHoverHint(kLarge, QStringLiteral("模板高级选择夹")), kLarge, {}), QString());
    }

    void hoveringShowsTheControlsHint_data() { layouts(); }
    void hoveringShowsTheControlsHint()
    {
        QFETCH(LayoutKind, kind);
        Workstation ws(kind);
        MainWindow& window = ws.open();
        window.quickTemplatePanel(); // the quick template is on the 诊断 page
        window.pages()->setTabEnabled(MainWindow::DiagnosisTab, true);
        window.pages()->setCurrentIndex(MainWindow::DiagnosisTab);
        HintLabel* hint = window.hintLabel();
        // The spy counts every write of the hint line, so that hovering without a change of text
        // can be shown to write nothing.
        QSignalSpy writes(hint, &HintLabel::hintWritten);

        hoverOver(ws.find<QWidget>(QStringLiteral("新建按钮")));
        QCOMPARE(hint->text(), QStringLiteral("左键单击<新建>按钮只初始化不截图，右键单击<新建>按钮则初始化并截图。"));

        // From one organ box to another: one write for both, none while moving within.
        hoverOver(ws.find<QWidget>(QStringLiteral("肝脏选择框")));
        QCOMPARE(hint->text(), kOrganHint);
        const qsizetype afterFirst = writes.size();
        // Moving within the liver box, then onto the gallbladder box with the same text, must add
        // no write: afterFirst stays the count.
        hoverOver(ws.find<QWidget>(QStringLiteral("肝脏选择框")), { 3, 3 });
        hoverOver(ws.find<QWidget>(QStringLiteral("胆囊选择框")));
        QCOMPARE(writes.size(), afterFirst);

        // A box inside a combo box is its combo box; the report box's viewport is the box.
        auto* department = ws.find<QComboBox>(QStringLiteral("送检科室组合框"));
        // An editable combo box is hovered through its line edit; either way the combo box's own
        // hint must show.
        hoverOver(department->lineEdit() ? static_cast<QWidget*>(department->lineEdit()) : department);
        QCOMPARE(hint->text(), QStringLiteral("每个送检科室只需输入一次，之后可在下拉列表中选择。"));
        hoverOver(ws.find<QPlainTextEdit>(QStringLiteral("超声提示编辑框"))->viewport());
        QCOMPARE(hint->text(), QStringLiteral("右击<超声提示输入框>可设置输入字体大小，或选择清空其内容。"));

        // Controls with the empty text, and the page itself, clear it.
        hoverOver(ws.find<QWidget>(QStringLiteral("姓名编辑框")));
        QCOMPARE(hint->text(), QString());
        hoverOver(ws.find<QWidget>(QStringLiteral("备注透明标签")));
        QCOMPARE(hint->text(), QStringLiteral("双击<备注>标签可清空备注输入框中的内容。"));
        // A point 3 pixels in from the page's lower-right corner, where no control lies, clears
        // the hint.
        hoverOver(window.diagnosisPage(), QPoint(window.diagnosisPage()->width() - 3, window.diagnosisPage()->height() - 3));
        QCOMPARE(hint->text(), QString());

        // The address hint names the caption of the moment.
        window.diagnosisPage()->setAddressCaption(QStringLiteral("门诊号"));
        hoverOver(ws.find<QWidget>(QStringLiteral("地址编辑框")));
        QCOMPARE(hint->text(), QStringLiteral("右击<门诊号>标签，可选择“地址/住院号/门诊号/床号/部位”等标题。"));

        // Switching the tab clears it.
        window.pages()->setCurrentIndex(MainWindow::HelpTab);
        QCOMPARE(hint->text(), QString());
    }

    // The large layout's 个人模板 and 个人备注 tabs show their controls' hints in a hint
    // line of their own, over the empty end of their header row.
    void templateTabsHaveTheirOwnHintLine()
    {
        // Large layout only: the small layout has no 模板夹 hint line, as the next check shows.
        Workstation ws(LayoutKind::Large);
        MainWindow& window = ws.open();
        window.pages()->setTabEnabled(MainWindow::DiagnosisTab, true);
        window.pages()->setCurrentIndex(MainWindow::DiagnosisTab);
        auto* tabs = ws.find<QTabWidget>(QStringLiteral("模板高级选择夹"));
        auto* paneHint = ws.find<QLabel>(QStringLiteral("模板夹提示透明标签"));
        QVERIFY(paneHint);
        QVERIFY(
            !window.findChild<QLabel*>(controlName(LayoutKind::Small, QStringLiteral("模板夹提示透明标签"))));
        // Tab 1 is the one whose hints go to the pane's line; the line must lie right of the tab
        // headers, on their top, and inside 快捷分组框.
        tabs->setCurrentIndex(1);
        QVERIFY(paneHint->isVisible());
        // Maps a widget's rectangle into window coordinates, so widgets with different parents can
        // be compared.
        const auto onWindow = [&](const QWidget* w) { return QRect(w->mapTo(&window, QPoint()), w->size()); };
        const QRect line = onWindow(paneHint);
        const QRect headers = onWindow(tabs->tabBar());
        QVERIFY(line.left() > headers.right());
        QCOMPARE(line.top(), headers.top());
        QVERIFY(onWindow(ws.find<QWidget>(QStringLiteral("快捷分组框"))).contains(line));

        hoverOver(ws.find<QWidget>(QStringLiteral("个人模板树型框")));
        QCOMPARE(paneHint->text(),
            QStringLiteral("单击个人模板树某项可显示其模板内容，右击某项可弹出菜单进行指定操作。"));
        // While the pane's line shows a hint, the main hint line stays empty.
        QVERIFY(window.hintLabel()->text().isEmpty());
        // The longest hints of the tabs show whole.
        QVERIFY(QFontMetrics(paneHint->font()).horizontalAdvance(paneHint->text())
            <= paneHint->contentsRect().width());
        hoverOver(ws.find<QWidget>(QStringLiteral("新建按钮")));
        // Hovering 新建按钮, outside the pane, leaves the pane's hint as it was.
        QCOMPARE(paneHint->text(),
            QStringLiteral("单击个人模板树某项可显示其模板内容，右击某项可弹出菜单进行指定操作。"));
        tabs->setCurrentIndex(2);
        // Switching to tab 2 clears the hint of tab 1 before any move.
        QVERIFY(paneHint->text().isEmpty()); // the hint of a tab no longer shown goes
        hoverOver(ws.find<QWidget>(QStringLiteral("个人备注树型框")));
        QCOMPARE(paneHint->text(),
            QStringLiteral("单击个人备注树某项可显示其备注内容，右击某项可弹出菜单进行指定操作。"));
        // Over the main tab control while 诊断 is shown, it is cleared.
        hoverOver(window.pages()->tabBar());
        QVERIFY(paneHint->text().isEmpty());
    }

    void findingsLabelHintFollowsTheMouse_data() { layouts(); }
    void findingsLabelHintFollowsTheMouse()
    {
        QFETCH(LayoutKind, kind);
        Workstation ws(kind);
        MainWindow& window = ws.open();
        window.pages()->setTabEnabled(MainWindow::DiagnosisTab, true);
        window.pages()->setCurrentIndex(MainWindow::DiagnosisTab);
        QWidget* label = ws.find<QWidget>(QStringLiteral("超声所见透明标签"));
        // The x from which the findings label counts as over the template button; the label must
        // reach past it for the test to mean anything.
        const int reach = templateButtonReach(viewOf(kind));
        QVERIFY2(label->width() > reach, "the findings label reaches the personal template button");
        // At exactly the reach the button hint shows, matching the 438 and 570 data rows.
        hoverOver(label, { reach, label->height() / 2 });
        QCOMPARE(window.hintLabel()->text(), QStringLiteral("单击个人模板按钮可弹出个人模板窗口。"));
        // Where the layout has the button, hovering its area shows it, and moving onto the
        // findings box hides it again.
        if (auto* button = window.findChild<QWidget*>(controlName(kind, QStringLiteral("个人模板按钮")))) {
            QVERIFY(button->isVisible());
            hoverOver(ws.find<QPlainTextEdit>(QStringLiteral("超声所见编辑框"))->viewport());
            QVERIFY(!button->isVisible());
        }
        hoverOver(label, { 10, label->height() / 2 });
        QCOMPARE(window.hintLabel()->text(), QStringLiteral("双击<超声所见>标签可清空超声所见输入框中的内容。"));

        // Once the button is always shown, reach + 5 gives the clearing hint, like the x=460 shown
        // data row.
        ws.settings->setTemplateButtonAlwaysShown(true);
        hoverOver(label, { reach + 5, label->height() / 2 });
        QCOMPARE(window.hintLabel()->text(), QStringLiteral("双击<超声所见>标签可清空超声所见输入框中的内容。"));
    }
};

QTEST_MAIN(HoverHintsTest)
#include "hover_hints_test.moc"
