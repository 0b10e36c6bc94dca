// The quick template group in both layouts: right click opens the disease list
// above the box, the box colours follow the checked items at once, "确认并退出"
// ticks, "清空所有项" and 清空选择 reset, and the compose buttons emit their texts.

#include "templates/findings_composer.h"
#include "templates/organ.h"
#include "templates/quick_state.h"
#include "ui/disease_list_frame.h"
#include "ui/layout_kind.h"
#include "ui/quick_template_panel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

// Registering the metatype lets `LayoutKind` serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(hc::ui::LayoutKind)

using hc::ui::LayoutKind;
using hc::ui::QuickTemplatePanel;

namespace {

// These are the text colours a box is compared against, read through `textColour` from the box's
// WindowText palette role.
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

// A bare window standing in for the main window: the main tab control with a
// page that holds the group 快捷分组框 where the main windows put it.
struct Host {
    // The constructor builds a 1024×840 window whose tab control fills it and whose 诊断 page holds
    // the group, then shows the window so that `isVisible` and `mapToGlobal` give real answers.
    explicit Host(LayoutKind layout)
        : layout(layout)
    {
        window = std::make_unique<QWidget>();
        window->resize(1024, 840);
        mainTabs = new QTabWidget(window.get());
        // Object names go through `controlName(layout, stem)`, so the panel and `find` agree on
        // the per-layout name of every control.
        mainTabs->setObjectName(hc::ui::controlName(layout, QStringLiteral("主高级选择夹")));
        mainTabs->setGeometry(0, 0, 1024, 840);
        auto* page = new QWidget;
        mainTabs->addTab(page, QStringLiteral("诊断"));
        group = new QGroupBox(QStringLiteral("快捷"), page);
        group->setObjectName(hc::ui::controlName(layout, QStringLiteral("快捷分组框")));
        group->setGeometry(layout == LayoutKind::Small ? QRect(3, 394, 474, 152) : QRect(3, 396, 630, 392));
        // `state` is declared before `panel`, so it already exists when it is passed in; `panel`
        // is declared last, so it is destroyed before the window that owns the widgets it uses.
        panel = std::make_unique<QuickTemplatePanel>(layout, group, mainTabs, state);
        window->show();
    }

    // The control is looked up by its per-layout name; when it is missing, a warning names the
    // stem and a null pointer comes back, which then crashes the caller rather than failing
    // quietly.
    template <class W> W* find(const QString& stem) const
    {
        W* w = window->findChild<W*>(hc::ui::controlName(layout, stem));
        if (!w)
            qWarning() << "no control" << stem;
        return w;
    }
    QCheckBox* box(const QString& stem) const { return find<QCheckBox>(stem); }
    QWidget* frame() const { return find<QWidget>(QStringLiteral("疾病选择外形框")); }
    QListWidget* list() const { return find<QListWidget>(QStringLiteral("疾病选择列表框")); }
    // It takes a `QAbstractButton` so that push buttons and tool buttons alike can be pressed by
    // stem.
    void press(const QString& stem) const { QTest::mouseClick(find<QAbstractButton>(stem), Qt::LeftButton); }
    // A right click on an organ box is what opens that organ's disease list.
    void rightClick(const QString& stem) const { QTest::mouseClick(box(stem), Qt::RightButton); }
    void leftClick(const QString& stem) const { QTest::mouseClick(box(stem), Qt::LeftButton); }
    // The row must exist in the list that is currently open; changing its check state is what
    // drives the colour and selection updates.
    void setItem(int row, bool checked) const
    {
        list()->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    // It returns the check state of every row in the open list, in row order, for comparison with
    // an expected list.
    QList<bool> checks() const
    {
        QList<bool> marks;
        for (int row = 0; row < list()->count(); ++row)
            marks.append(list()->item(row)->checkState() == Qt::Checked);
        return marks;
    }
    // The small layout keeps the second row of organs on page 2.
    void showSecondPage() const
    {
        if (layout == LayoutKind::Small)
            press(QStringLiteral("图形按钮1"));
    }

    LayoutKind layout;
    hc::templates::QuickState state;
    std::unique_ptr<QWidget> window;
    QTabWidget* mainTabs;
    QGroupBox* group;
    std::unique_ptr<QuickTemplatePanel> panel;
};

QColor textColour(const QCheckBox* box)
{
    return box->palette().color(QPalette::WindowText);
}

// Screen coordinates let the frame and the box be compared even though they have different
// parents.
QPoint globalTopLeft(const QWidget* w)
{
    return w->mapToGlobal(QPoint(0, 0));
}

} // namespace

class QuickTemplatePanelTest : public QObject {
    Q_OBJECT

private slots:
    // Each `_data` function shares `layouts()`, so the test after it runs once per layout.
    void rightClickOpensTheListJustAboveTheBox_data() { layouts(); }
    void rightClickOpensTheListJustAboveTheBox()
    {
        QFETCH(LayoutKind, layout);
        Host host(layout);
        QCheckBox* liver = host.box(QStringLiteral("肝脏选择框"));
        QVERIFY(!host.frame()->isVisible());

        host.rightClick(QStringLiteral("肝脏选择框"));
        QVERIFY(host.frame()->isVisible());
        // The liver list has 25 rows, all unchecked, and opening it neither ticks the box nor
        // fails to make liver the current organ.
        QCOMPARE(host.list()->count(), 25);
        QCOMPARE(host.list()->item(0)->text(), QStringLiteral("肝增大"));
        QCOMPARE(host.checks(), QList<bool>(25, false));
        QVERIFY(!liver->isChecked());
        QCOMPARE(host.state.currentOrgan, int(hc::templates::kLiver));

        if (layout == LayoutKind::Small) {
            // 快捷分组框 3,394 + 模板高级选择夹 67 + box 24 - 10; 394 + box 12 - 240 + 5.
            QCOMPARE(host.frame()->parentWidget(), static_cast<QWidget*>(host.mainTabs));
            QCOMPARE(host.frame()->pos(), QPoint(84, 171));
        } else {
            // Beside 大模板高级选择夹 (快捷分组框 3,396 + 6,18): 9 + box 96; 414 + box 12 - 240 + 4.
            QCOMPARE(host.frame()->parentWidget(), host.group->parentWidget());
            QCOMPARE(host.frame()->pos(), QPoint(105, 190));
        }
        // Either way the frame ends just above the box it was opened for.
        const int frameBottom = globalTopLeft(host.frame()).y() + host.frame()->height();
        // The frame's bottom must lie between 40 pixels above and 4 pixels below the box's top,
        // and its left edge within 12 pixels of the box's left edge.
        QVERIFY2(frameBottom <= globalTopLeft(liver).y() + 4 && frameBottom >= globalTopLeft(liver).y() - 40,
            qPrintable(QStringLiteral("frame bottom %1, box top %2")
                           .arg(frameBottom)
                           .arg(globalTopLeft(liver).y())));
        QVERIFY(qAbs(globalTopLeft(host.frame()).x() - globalTopLeft(liver).x()) <= 12);

        // A second right click while open changes nothing.
        const QPoint where = host.frame()->pos();
        // A right click on 胆囊 while the liver list is open keeps the liver list, the current organ
        // and the frame position as they were.
        host.rightClick(QStringLiteral("胆囊选择框"));
        QCOMPARE(host.list()->count(), 25);
        QCOMPARE(host.state.currentOrgan, int(hc::templates::kLiver));
        QCOMPARE(host.frame()->pos(), where);

        // Boxes without a list open nothing.
        host.press(QStringLiteral("确认并退出按钮"));
        host.rightClick(QStringLiteral("排卵选择框"));
        QVERIFY(!host.frame()->isVisible());
    }

    void coloursFollowTheItemsAndConfirmTicks_data() { layouts(); }
    void coloursFollowTheItemsAndConfirmTicks()
    {
        QFETCH(LayoutKind, layout);
        Host host(layout);
        QCheckBox* liver = host.box(QStringLiteral("肝脏选择框"));
        host.rightClick(QStringLiteral("肝脏选择框"));

        // Checking one item turns the liver box blue without ticking it.
        host.setItem(1, true);
        QCOMPARE(textColour(liver), kBlue);
        QVERIFY(!liver->isChecked());
        host.setItem(4, true);
        host.setItem(1, false);
        // The selection records rows as letters from a upward, in the order they were checked: row
        // 4 alone gives "e", and re-checking row 1 afterwards gives "eb".
        QCOMPARE(host.state.selection[hc::templates::kLiver], std::string("e"));
        QCOMPARE(textColour(liver), kBlue);
        host.setItem(1, true);

        // Confirming closes the list and ticks the box, keeping it blue.
        host.press(QStringLiteral("确认并退出按钮"));
        QVERIFY(!host.frame()->isVisible());
        QVERIFY(liver->isChecked());
        QCOMPARE(textColour(liver), kBlue);
        QCOMPARE(host.state.selection[hc::templates::kLiver], std::string("eb"));

        // Reopening the list restores the checks from the state: rows 1 and 4.
        host.rightClick(QStringLiteral("肝脏选择框"));
        QList<bool> expected(25, false);
        expected[1] = expected[4] = true;
        QCOMPARE(host.checks(), expected);

        // Unticking the shown organ unchecks its items; the list stays open.
        host.leftClick(QStringLiteral("肝脏选择框"));
        QVERIFY(!liver->isChecked());
        QCOMPARE(textColour(liver), kBlack);
        QCOMPARE(host.checks(), QList<bool>(25, false));
        QVERIFY(host.frame()->isVisible());
    }

    void clearItemsAndClearSelection_data() { layouts(); }
    void clearItemsAndClearSelection()
    {
        QFETCH(LayoutKind, layout);
        Host host(layout);
        QCheckBox* gallbladder = host.box(QStringLiteral("胆囊选择框"));
        // A box ticked without any list items stays black.
        host.leftClick(QStringLiteral("胆囊选择框"));
        QVERIFY(gallbladder->isChecked());
        QCOMPARE(textColour(gallbladder), kBlack);

        host.rightClick(QStringLiteral("胆囊选择框"));
        host.setItem(0, true);
        host.setItem(2, true);
        QCOMPARE(textColour(gallbladder), kBlue);
        // 清空所有项 unchecks the 15 gallbladder rows and turns the box black, but leaves the box
        // ticked and the list open.
        host.press(QStringLiteral("清空所有项按钮"));
        QCOMPARE(host.checks(), QList<bool>(15, false));
        QCOMPARE(textColour(gallbladder), kBlack);
        QVERIFY(gallbladder->isChecked());
        QVERIFY(host.frame()->isVisible());

        host.setItem(3, true);
        // 清空选择 goes further: it closes the list and unticks the box.
        host.press(QStringLiteral("清空选择按钮"));
        QVERIFY(!host.frame()->isVisible());
        QVERIFY(!gallbladder->isChecked());
        QCOMPARE(textColour(gallbladder), kBlack);

        host.showSecondPage();
        QCheckBox* ascites = host.box(QStringLiteral("腹水选择框"));
        // Unlike 胆囊, 腹水 turns blue from the tick alone.
        host.leftClick(QStringLiteral("腹水选择框"));
        QVERIFY(ascites->isChecked());
        QCOMPARE(textColour(ascites), kBlue);
        // `clearAll` is the reset that 新建 uses, and it unticks and blackens boxes that have no
        // list.
        host.panel->clearAll(); // 新建
        QVERIFY(!ascites->isChecked());
        QCOMPARE(textColour(ascites), kBlack);
    }

    void exclusionsShowInTheBoxes_data() { layouts(); }
    void exclusionsShowInTheBoxes()
    {
        QFETCH(LayoutKind, layout);
        Host host(layout);
        host.rightClick(QStringLiteral("子宫选择框"));
        host.setItem(0, true);
        host.press(QStringLiteral("确认并退出按钮"));
        QCheckBox* uterus = host.box(QStringLiteral("子宫选择框"));
        QVERIFY(uterus->isChecked());

        // Ticking 早孕 unticks 子宫 even though 子宫 had a confirmed item, and 子宫 turns black.
        host.leftClick(QStringLiteral("早孕选择框"));
        QVERIFY(host.box(QStringLiteral("早孕选择框"))->isChecked());
        QVERIFY(!uterus->isChecked());
        QCOMPARE(textColour(uterus), kBlack);

        // Ticking a group member closes the list of another member.
        host.rightClick(QStringLiteral("右附件选择框"));
        host.setItem(0, true);
        // Ticking 排卵, a member of the same group, closes 右附件's open list and turns 右附件 black.
        host.leftClick(QStringLiteral("排卵选择框"));
        QVERIFY(!host.frame()->isVisible());
        QCOMPARE(textColour(host.box(QStringLiteral("右附件选择框"))), kBlack);
    }

    void composeButtonsEmitNonEmptyTexts_data() { layouts(); }
    void composeButtonsEmitNonEmptyTexts()
    {
        QFETCH(LayoutKind, layout);
        Host host(layout);
        QSignalSpy findings(host.panel.get(), &QuickTemplatePanel::findingsComposed);
        QSignalSpy conclusion(host.panel.get(), &QuickTemplatePanel::conclusionComposed);
        QSignalSpy notes(host.panel.get(), &QuickTemplatePanel::notesComposed);

        // With nothing ticked, the description and conclusion buttons emit nothing.
        host.press(QStringLiteral("快速描述按钮"));
        host.press(QStringLiteral("快速结论按钮"));
        QCOMPARE(findings.count(), 0);
        QCOMPARE(conclusion.count(), 0);

        host.leftClick(QStringLiteral("肝脏选择框"));
        host.press(QStringLiteral("快速描述按钮"));
        QCOMPARE(findings.count(), 1);
        // `at(0).at(0)` is the first argument of the first emission; with colour Doppler on, the
        // CDFI sentence follows the organ text.
        QCOMPARE(findings.at(0).at(0).toString(),
            QStringLiteral("肝脏形态大小正常，被膜光滑连续，实质回声均匀，肝脏管状结构无扩张。CDFI：上述脏器"
                           "未探及异常血流信号。"));
        // Turning colour Doppler off drops the CDFI sentence from the next description.
        host.panel->setColourDoppler(false);
        host.press(QStringLiteral("快速描述按钮"));
        QCOMPARE(findings.at(1).at(0).toString(),
            QStringLiteral("肝脏形态大小正常，被膜光滑连续，实质回声均匀，肝脏管状结构无扩张。"));

        host.press(QStringLiteral("快速结论按钮"));
        QCOMPARE(conclusion.count(), 1);
        QCOMPARE(conclusion.at(0).at(0).toString(), QStringLiteral("肝未见明显异常声像。"));

        // The notes text is checked here while the liver box is still ticked.
        host.press(QStringLiteral("快速备注按钮"));
        QCOMPARE(notes.count(), 1);
        QCOMPARE(notes.at(0).at(0).toString(),
            QStringLiteral(
                "肥胖者及部分老年人组织透声性差可能明显影响图象清晰度。消瘦、畸形、胃肠胀气、腹肌紧张、"
                "行动不便、不配合等可增加超声扫查盲区。某些脏器如胆囊管、输尿管、输卵管、阑尾通常不能显示，"
                "仅明显肿大扩张时方可能显示。含气空腔脏器如胃肠多不能显示，填充液体排空气体后方可显示。"
                "胆囊、胰腺建议空腹检查。膀胱、前列腺、子宫附件建议充盈膀胱后检查。"));
    }

    void pageButtonsDoNothingWhileTheListIsOpen()
    {
        Host host(LayoutKind::Small);
        auto* tabs = host.find<QTabWidget>(QStringLiteral("模板高级选择夹"));
        QCOMPARE(tabs->geometry(), QRect(67, 7, 388, 136));
        QCOMPARE(host.box(QStringLiteral("肝脏选择框"))->geometry(), QRect(24, 12, 48, 24));
        QCOMPARE(host.box(QStringLiteral("中晚孕选择框"))->geometry(), QRect(213, 112, 48, 24));
        QCOMPARE(host.find<QPushButton>(QStringLiteral("快速备注按钮"))->geometry(), QRect(14, 119, 60, 26));

        host.rightClick(QStringLiteral("肝脏选择框"));
        // While a list is open, the page button leaves the tab on index 0; after confirming, the
        // same press reaches index 1, and 图形按钮2 goes back to 0.
        host.press(QStringLiteral("图形按钮1"));
        QCOMPARE(tabs->currentIndex(), 0);
        host.press(QStringLiteral("确认并退出按钮"));
        host.press(QStringLiteral("图形按钮1"));
        QCOMPARE(tabs->currentIndex(), 1);
        QVERIFY(host.box(QStringLiteral("体表选择框"))->isVisible());
        host.press(QStringLiteral("图形按钮2"));
        QCOMPARE(tabs->currentIndex(), 0);
    }

    void largeLayoutHasTheQuickTemplatePage()
    {
        Host host(LayoutKind::Large);
        auto* tabs = host.find<QTabWidget>(QStringLiteral("模板高级选择夹"));
        // Laid over the inside of the group, beside it, and following it.
        QCOMPARE(tabs->parentWidget(), host.group->parentWidget());
        // The tab control sits inside the group, inset by 6, 18, −6, −6, as the group's sibling.
        QCOMPARE(tabs->geometry(), host.group->geometry().adjusted(6, 18, -6, -6));
        // Moving the group moves the tabs with it: 5 + 6 = 11, 380 + 18 = 398, 640 − 12 = 628, 400
        // − 24 = 376.
        host.group->setGeometry(5, 380, 640, 400);
        QCOMPARE(tabs->geometry(), QRect(11, 398, 628, 376));
        host.group->hide();
        QVERIFY(!tabs->isVisible());
        host.group->show();
        QCOMPARE(tabs->tabText(0), QStringLiteral("快捷模板"));
        // Every box and button stands on that page, inside it.
        const QWidget* page = tabs->widget(0);
        // Every button below the first page counts, including nested ones, and each has to fit
        // inside the page's rectangle and be visible.
        const auto children = page->findChildren<QAbstractButton*>();
        QCOMPARE(children.size(), 34 + 4);
        for (const QAbstractButton* button : children) {
            QVERIFY2(page->rect().contains(button->geometry()), qPrintable(button->objectName()));
            QVERIFY(button->isVisible());
        }
    }

private:
    // The column is named "layout" to match the name each test passes to QFETCH.
    static void layouts()
    {
        QTest::addColumn<LayoutKind>("layout");
        QTest::newRow("small") << LayoutKind::Small;
        QTest::newRow("large") << LayoutKind::Large;
    }
};

QTEST_MAIN(QuickTemplatePanelTest)
#include "quick_template_panel_test.moc"
