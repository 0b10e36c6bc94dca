// The quick template area of the real main window, driven the way a physician
// drives it in both layouts: organ boxes ticked with the mouse, disease lists opened
// by a right click just above their box, items checked in the list, and the exact
// texts that 快速描述, 快速结论 and 快速备注 leave in the report boxes.

#include "ui_test_support.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QToolButton>

#include <vector>

using namespace hc::ui;
using namespace hc::ui::test;
using namespace Qt::StringLiterals;

namespace {

// Texts of the system, each copied whole from its definition.
const QString kLiverNormal
    = QStringLiteral("肝脏形态大小正常，被膜光滑连续，实质回声均匀，肝脏管状结构无扩张。");
const QString kGallbladderNormal
    = QStringLiteral("胆囊形态大小正常，壁薄光滑，胆汁透声性好，囊腔内未见异常回声。");
const QString kKidneysNormal = QStringLiteral(
    "双肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。双输尿管无扩张。");
const QString kLeftKidneyNormal = QStringLiteral(
    "左肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。左输尿管无扩张。");
// Ends the findings in the colour Doppler rows that tick 肝脏, 右附件 or 子宫 boxes, and in no row that
// runs with colour Doppler off; the rows for the heart, the kidney cyst, the appendix and the legs
// end without it.
const QString kSummary = QStringLiteral("CDFI：上述脏器未探及异常血流信号。");
const QString kHeartNormal = QStringLiteral(
    "心脏各房室不大，心室壁不厚，室间隔与左室后壁运动协调，各瓣膜形态运动未见明显异常，心包腔未见异常");
// Follows kHeartNormal only with colour Doppler on; no row shows the heart with it off.
const QString kHeartClause = QStringLiteral("，CDFI各瓣口未探及异常血流信号。");
const QString kMidLateFetus = QStringLiteral(
    "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，后颅窝池未见增宽"
    "，无脐带绕颈，脊柱连续整齐，股骨长mm，四腔心切面可见，心率次/"
    "分，律齐，双侧胎肺呈均匀中等回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘位于子宫壁，厚mm，成熟"
    "度级，下缘距宫颈内口mm，羊水深径mm，羊水指数mm，脐带可见2根脐动脉及1根脐静脉");
// Joins the fetal text to kMidLateLimits with colour Doppler on; with it off the two are joined by
// a bare "。" instead.
const QString kMidLateClause = QStringLiteral("，脐动脉血流S/D=。");
const QString kMidLateLimits = QStringLiteral("受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。");
const QString kAppendixNormal = QStringLiteral("右下腹扫查未见典型阑尾肿大声像，肠管未见扩张，肠蠕动可。");
const QString kOvulation
    = QStringLiteral("双侧卵巢可见大小不等的卵泡回声，右侧卵巢最大卵泡mmXmm，左侧卵巢最大卵泡mmXmm。");
const QString kRightAdnexaNormal = QStringLiteral("右侧附件区未见明显异常回声。");
const QString kEarlyPregnancyNormal
    = QStringLiteral("子宫增大，大小mmXmmXmm，宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵黄囊，顶臀长mm（"
                     "相当于孕周天），可见胎心搏动。");
const QString kPleural = QStringLiteral(
    "胸腔/肺底/肋膈角探及片状无回声区，范围mmXmmXmm，内部透声好。标记穿刺点进针深度不宜超过皮下mm。");
const QString kAscites = QStringLiteral(
    "腹部探及片状无回声区，范围mmXmmXmm，内部透声好，可见肠管飘浮其间。标记穿刺点进针深度不宜超过皮下mm。");
const QString kLegArteries = QStringLiteral(
    "股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管"
    "腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。");
const QString kLegVeins
    = QStringLiteral("股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示"
                     "清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI"
                     "示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。");
const QString kRightKidneyCyst
    = QStringLiteral("右肾大小正常，皮质髓质结构清晰，实质内见一类圆形无回声区凸出肾表面，大小mmXmmXmm，壁薄"
                     "光滑，后方回声增强，CDFI其内未见血流信号，肾窦未见分离，右输尿管无扩张。");
const QString kLiverCystBMode = QStringLiteral(
    "肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝叶实质内探及一类圆形薄壁囊"
    "肿，大小mmXmmXmm，内透声好，后方回声增强，肝脏管状结构无扩张，门静脉主干内径mm，肝外胆管内径mm。");
const QString kGallbladderNotShown = QStringLiteral("餐后胆囊未显示。");
const QString kConclusionCyst1 = QStringLiteral("1、右肾囊肿。");
const QString kConclusionCyst2 = QStringLiteral("2、左肾双输尿管未见明显异常声像。");
// Used as `ok` with a closing "。", after the run of organ names that makes up a normal impression.
const QString kNotSeen = QStringLiteral("未见明显异常声像");
const QString kMidLatePending = QStringLiteral("单活胎头位中晚孕。");
const QString kEarlyPending = QStringLiteral("宫内早孕。");
const QString kAppendixNotSeen = QStringLiteral("右下腹未见典型阑尾肿大声像");
const QString kRightLegNormal = QStringLiteral("右下肢血管扫查未见明显异常声像。");
const QString kOvulationConclusion = QStringLiteral("侧卵巢见发展/优势/成熟卵泡。");
const QString kPregnancyNotes = QStringLiteral(
    "胎方位、胎心、脐带绕颈、羊水量仅反映探查时的情况。受胎儿体位、透声条件等因素限制未能完全探查到胎儿颅内细"
    "微结构及五官（双眼、双耳、鼻、口唇）、手指、脚指等小器官细微结构情况。胆脾胰尚未能清楚显示。双肾受体位、"
    "遮挡等因素影响不能保证同时探及。孕18周后因各种影响因素不能保证所检查项目均能完整检查到。孕30周后因宫内拥"
    "挤等因素，未能保证完整探查到四肢情况。心脏畸形不能完全排出。");
const QString kGeneralNotes
    = QStringLiteral("肥胖者及部分老年人组织透声性差可能明显影响图象清晰度。消瘦、畸形、胃肠胀气、腹肌紧张、"
                     "行动不便、不配合等可增加超声扫查盲区。某些脏器如胆囊管、输尿管、输卵管、阑尾通常不能显"
                     "示，仅明显肿大扩张时方可能显示。含气空腔脏器如胃肠多不能显示，填充液体排空气体后方可显"
                     "示。胆囊、胰腺建议空腹检查。膀胱、前列腺、子宫附件建议充盈膀胱后检查。");
const QString kPancreasNormal
    = QStringLiteral("胰腺形态大小正常，轮廓规整，实质回声均匀，主胰管无扩张，胰周动静脉走行正常。");
const QString kSpleenNormal = QStringLiteral("脾脏形态大小正常，实质回声均匀，脾门处脾静脉内径未见增宽。");
const QString kEarlyMidFetus
    = QStringLiteral("宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脊柱排列规整，顶臀长mm，股骨"
                     "长mm，可见胎心博动及胎动，心率次/分，律齐，胎盘0级附着于壁，厚mm，羊水深径mm。");
const QString kEarlyMidPending = QStringLiteral("单活胎头位中孕（相当于孕周天）。");
const QString kUpperAbdomenConclusion = QStringLiteral("肝胆胰脾双肾双输尿管未见明显异常声像。");
const QString kFattyLiverWithCyst = QStringLiteral(
    "肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声细密增强，深部肝组织回声衰减，肝叶"
    "实质内探及一类圆形薄壁囊肿，大小mmXmmXmm，内透声好，后方回声增强，CDFI囊肿内无彩色血流信号，肝脏管状结构"
    "无扩张/不欠清晰，门静脉主干内径mm，肝外胆管内径mm。");
// The names below are joined without separators into an impression, such as 肝胆双肾双输尿管 followed by
// `ok` for the worked example.
const QString kNameLiver = QStringLiteral("肝");
const QString kNameGallbladder = QStringLiteral("胆");
const QString kNameKidneys = QStringLiteral("双肾双输尿管");
const QString kNameHeart = QStringLiteral("心脏");
const QString kMaternal = QStringLiteral("母体");
const QString kNameRightAdnexa = QStringLiteral("右附件");
const QString kItemPleural = QStringLiteral("胸腔积液。");
const QString kItemAscites = QStringLiteral("腹腔积液。");
const QString kItemSeparator = QStringLiteral("、");
const QString kPhraseFattyLiver = QStringLiteral("脂肪肝");
const QString kPhraseLiverCyst = QStringLiteral("肝囊肿");
const QString kAccompanied = QStringLiteral("伴");
// With 中晚孕 ticked, the findings open with this heading, then the fetal text, then
// kMaternalHeading, then the maternal organs; the impression likewise puts kMaternal between the
// pregnancy result and the organ names.
const QString kFetalHeading = QStringLiteral("胎儿：\r\n");
const QString kMaternalHeading = QStringLiteral("\r\n\r\n母体：\r\n");
const QString kRightSide = QStringLiteral("右侧");
const QString kBothSides = QStringLiteral("双侧");
const QString kBothLegsNormal = QStringLiteral("双下肢血管扫查未见明显异常声像。");

const QString kFourBlanks = QStringLiteral("    ");
const QString kCrLf = QStringLiteral("\r\n");
// The only two text colours the boxes are checked against: blue marks a box with checked list
// items or a ticked effusion box, black everything else.
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

// The leg normal text for a side word.
QString legNormal(const QString& side)
{
    // Gives two indented paragraphs, arteries then veins, each led by the same side word;
    // legNormal(kRightSide) yields four blanks, "右侧", kLegArteries, CR LF, four blanks, "右侧",
    // kLegVeins.
    return kFourBlanks + side + kLegArteries + kCrLf + kFourBlanks + side + kLegVeins;
}

// A numbered impression line ending in CR LF; item(1, kItemPleural) gives "1", "、", the text and
// CR LF, and item(2, ...) follows it directly.
QString item(int number, const QString& text)
{
    return QString::number(number) + kItemSeparator + text + kCrLf;
}

// A report box holds CR LF as a paragraph break.
QString asShown(QString text)
{
    // Every CR LF pair becomes a single "\n", so an expectation written with CR LF equals what
    // toPlainText() returns; the notes are compared without it since their texts hold no CR LF.
    return text.replace(kCrLf, QStringLiteral("\n"));
}

// The small layout's grid: columns and rows of the two pages, boxes by row.
constexpr int kColumns[] = { 24, 87, 150, 213, 276, 339 };
constexpr int kRows[] = { 12, 46, 79, 112 };
using Grid = std::vector<std::vector<const char16_t*>>;
// Row 3 of page 1 has four boxes only; the two pages together hold 22 + 12 = 34 boxes, the same 34
// that kCaptions lists.
const Grid kPage1 {
    { u"肝脏选择框", u"胆囊选择框", u"胰腺选择框", u"脾脏选择框", u"右肾选择框", u"左肾选择框" },
    { u"膀胱选择框", u"前列腺选择框", u"胃选择框", u"阑尾选择框", u"甲状腺选择框", u"心脏选择框" },
    { u"子宫选择框", u"右附件选择框", u"左附件选择框", u"排卵选择框", u"右乳房选择框", u"左乳房选择框" },
    { u"早早孕选择框", u"早孕选择框", u"早中孕选择框", u"中晚孕选择框" },
};
const Grid kPage2 {
    { u"肠选择框", u"精囊选择框", u"右睾丸选择框", u"左睾丸选择框", u"右眼选择框", u"左眼选择框" },
    { u"颈动脉选择框", u"右腿选择框", u"左腿选择框", u"体表选择框", u"胸水选择框", u"腹水选择框" },
};

// Pairs a box's object name with its visible text; most captions are the name without 选择框, but 排卵,
// the legs, 体表 and the effusions differ.
struct Caption {
    const char16_t* stem;
    const char16_t* caption;
};
const Caption kCaptions[] = {
    { u"右眼选择框", u"右眼" },
    { u"左眼选择框", u"左眼" },
    { u"颈动脉选择框", u"颈动脉" },
    { u"甲状腺选择框", u"甲状腺" },
    { u"右乳房选择框", u"右乳房" },
    { u"左乳房选择框", u"左乳房" },
    { u"心脏选择框", u"心脏" },
    { u"肝脏选择框", u"肝脏" },
    { u"胆囊选择框", u"胆囊" },
    { u"胰腺选择框", u"胰腺" },
    { u"脾脏选择框", u"脾脏" },
    { u"右肾选择框", u"右肾" },
    { u"左肾选择框", u"左肾" },
    { u"膀胱选择框", u"膀胱" },
    { u"前列腺选择框", u"前列腺" },
    { u"精囊选择框", u"精囊" },
    { u"右睾丸选择框", u"右睾丸" },
    { u"左睾丸选择框", u"左睾丸" },
    { u"胃选择框", u"胃" },
    { u"肠选择框", u"肠" },
    { u"阑尾选择框", u"阑尾" },
    { u"子宫选择框", u"子宫" },
    { u"右附件选择框", u"右附件" },
    { u"左附件选择框", u"左附件" },
    { u"排卵选择框", u"测排卵" },
    { u"早早孕选择框", u"早早孕" },
    { u"早孕选择框", u"早孕" },
    { u"早中孕选择框", u"早中孕" },
    { u"中晚孕选择框", u"中晚孕" },
    { u"右腿选择框", u"右腿血管" },
    { u"左腿选择框", u"左腿血管" },
    { u"体表选择框", u"体表检查" },
    { u"胸水选择框", u"胸腔积液" },
    { u"腹水选择框", u"腹腔积液" },
};

// Turns a UTF-16 literal of the tables above into a QString for lookups and comparisons.
QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// The palette's WindowText entry is what every colour check of a box reads, so a box's colour is
// asserted through its palette rather than its painted pixels.
QColor colourOf(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

// Maps a widget to screen coordinates, so widgets under different parents, such as the list frame
// and an organ box, can be compared.
QRect globalRect(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The main window after login, on page "诊断".
class Room {
public:
    // Writes the colour Doppler setting, builds an empty database and opens the window, in that
    // order, and then logs in by clicking "确定登录按钮"; tests assert onDiagnosisPage() right after
    // construction.
    explicit Room(LayoutKind kind, bool colourDoppler = true)
        : ws(kind)
    {
        ws.settings->setColourDoppler(colourDoppler);
        ws.makeDatabase({});
        ws.open();
        QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
    }

    bool onDiagnosisPage() const
    {
        // Requires both the login and the "诊断" tab, since a window still on the login step has no
        // quick template to drive.
        return ws.window->isLoggedIn() && ws.window->pages()->currentIndex() == MainWindow::DiagnosisTab;
    }

    QCheckBox* box(const QString& stem) const { return ws.find<QCheckBox>(stem); }
    QWidget* frame() const { return ws.find<QWidget>(QStringLiteral("疾病选择外形框")); }
    QListWidget* list() const { return ws.find<QListWidget>(QStringLiteral("疾病选择列表框")); }
    QTabWidget* templateTabs() const { return ws.find<QTabWidget>(QStringLiteral("模板高级选择夹")); }
    QPlainTextEdit* edit(const QString& stem) const { return ws.find<QPlainTextEdit>(stem); }

    // The small layout keeps the organs on two pages; a user turns to the box's page first.
    void reveal(QCheckBox* check) const
    {
        // Already visible covers the large layout, where every box is shown, and a small-layout
        // box on the current page.
        if (check->isVisible())
            return;
        // Each page button is a child of its own page, so only the current page's button is
        // visible, and clicking it turns to the other page; while a list is open the page buttons
        // do nothing, so a box on the other page stays hidden.
        for (const QString& stem : { QStringLiteral("图形按钮1"), QStringLiteral("图形按钮2") }) {
            auto* pageButton = ws.find<QToolButton>(stem);
            if (pageButton && pageButton->isVisible()) {
                QTest::mouseClick(pageButton, Qt::LeftButton);
                return;
            }
        }
    }
    void leftClick(const QString& stem) const
    {
        QCheckBox* check = box(stem);
        reveal(check);
        QTest::mouseClick(check, Qt::LeftButton);
    }
    // Opens the box's disease list when it has one and no list is already open; the box's tick is
    // not changed.
    void rightClick(const QString& stem) const
    {
        QCheckBox* check = box(stem);
        reveal(check);
        QTest::mouseClick(check, Qt::RightButton);
    }
    void press(const QString& stem) const
    {
        // Found as QAbstractButton, so the same call presses push buttons and the page tool
        // buttons.
        QTest::mouseClick(ws.find<QAbstractButton>(stem), Qt::LeftButton);
    }

    // Clicks the check mark of list item `row` (0-based); false when it did not toggle.
    bool toggleItem(int row) const
    {
        // A missing row, such as row -1 from a bad number in run(), returns false without
        // clicking.
        QListWidget* view = list();
        QListWidgetItem* entry = view->item(row);
        if (!entry)
            return false;
        // Lists longer than the visible rows, such as the 25 items of 肝脏 in a 206-pixel list,
        // would otherwise give a rect outside the viewport for late rows.
        view->scrollToItem(entry);
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.rect = view->visualItemRect(entry);
        // Describing a checkable text item the way the view paints it lets the style return the
        // check indicator's rect in viewport coordinates, where the click is then sent.
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = entry->text();
        option.checkState = entry->checkState();
        const QRect mark
            = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
        const Qt::CheckState before = entry->checkState();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, mark.center());
        // Comparing with the state before the click reports false when the click landed beside the
        // mark and toggled nothing.
        return entry->checkState() != before;
    }
    QList<bool> checks() const
    {
        QList<bool> marks;
        for (int row = 0; row < list()->count(); ++row)
            marks.append(list()->item(row)->checkState() == Qt::Checked);
        return marks;
    }

    // One user action: "肝脏选择框" a left click; "右肾选择框:8,3" a right click, the
    // items 8 then 3 (1-based, list order) checked, then "确认并退出"; "清空选择按钮" a press.
    bool run(const QString& action) const
    {
        // Exactly one colon marks the right-click form; "胆囊选择框:14,6" opens the list, toggles rows
        // 13 then 5 (0-based), then confirms.
        const QStringList parts = action.split(u':');
        if (parts.size() == 2) {
            rightClick(parts[0]);
            // A box without a list, or a list already open for another box, leaves the frame
            // hidden here, and the action fails.
            if (!frame()->isVisible())
                return false;
            for (const QString& number : parts[1].split(u','))
                if (!toggleItem(number.toInt() - 1))
                    return false;
            press(QStringLiteral("确认并退出按钮"));
            // Success also needs "确认并退出" to have closed the frame.
            return !frame()->isVisible();
        }
        // Any other action ending in "按钮" is a plain press; every remaining action is a left click
        // on a box and always reports success.
        if (action.endsWith(QStringLiteral("按钮")))
            press(action);
        else
            leftClick(action);
        return true;
    }

    // Public so tests reach the window, the settings and the name lookup directly.
    Workstation ws;
};

} // namespace

class QuickTemplateWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Each test fed by layouts() runs once per layout, as rows "small" and "large".
    void boxesAndButtonsWhereTheUserFindsThem_data() { layouts(); }
    void boxesAndButtonsWhereTheUserFindsThem();
    void listOpensJustAboveItsBox_data();
    void listOpensJustAboveItsBox();
    void checkedItemsAreLiveAndRemembered_data() { layouts(); }
    void checkedItemsAreLiveAndRemembered();
    void clearingAndBoxesWithoutAList_data() { layouts(); }
    void clearingAndBoxesWithoutAList();
    void exclusionGroups_data() { layouts(); }
    void exclusionGroups();
    void pageButtonsDoNothingWhileTheListIsOpen();
    void composedTextsReachTheReportBoxes_data();
    void composedTextsReachTheReportBoxes();
    void everyPressAppendsAgain_data() { layouts(); }
    void everyPressAppendsAgain();

private:
    static void layouts()
    {
        QTest::addColumn<LayoutKind>("kind");
        QTest::newRow("small") << LayoutKind::Small;
        QTest::newRow("large") << LayoutKind::Large;
    }
};

void QuickTemplateWindowTest::boxesAndButtonsWhereTheUserFindsThem()
{
    QFETCH(LayoutKind, kind);
    Room room(kind);
    QVERIFY(room.onDiagnosisPage());
    auto* group = room.ws.find<QWidget>(QStringLiteral("快捷分组框"));
    QVERIFY(group);
    QTabWidget* tabs = room.templateTabs();
    QVERIFY(tabs);

    // Every organ box by its name, with its caption, black and unticked at the start.
    for (const Caption& c : kCaptions) {
        QCheckBox* check = room.box(text(c.stem));
        QVERIFY2(check, qPrintable(text(c.stem)));
        QCOMPARE(check->text(), text(c.caption));
        QVERIFY(!check->isChecked());
        // A fresh login starts with no box ticked and none coloured, which later tests build on.
        QCOMPARE(colourOf(check), kBlack);
    }
    QVERIFY(!room.frame()->isVisible());

    struct Button {
        const char16_t* stem;
        const char16_t* caption;
        // Position inside 快捷分组框, checked in the small layout only; the large layout checks only
        // the parent page.
        QPoint smallAt;
    };
    const Button buttons[] = {
        { u"清空选择按钮", u"清空选择", { 14, 18 } },
        { u"快速描述按钮", u"快速描述", { 14, 51 } },
        { u"快速结论按钮", u"快速结论", { 14, 85 } },
        { u"快速备注按钮", u"快速备注", { 14, 119 } },
    };
    for (const Button& b : buttons) {
        auto* button = room.ws.find<QPushButton>(text(b.stem));
        QVERIFY2(button, qPrintable(text(b.stem)));
        QCOMPARE(button->text(), text(b.caption));
        // Both layouts give the four buttons the same 60 by 26 size.
        QCOMPARE(button->size(), QSize(60, 26));
        QVERIFY(button->isVisible());
        if (kind == LayoutKind::Small) {
            QCOMPARE(button->parentWidget(), group);
            QCOMPARE(button->pos(), b.smallAt);
        } else {
            QCOMPARE(button->parentWidget(), tabs->widget(0));
        }
    }

    if (kind == LayoutKind::Small) {
        QCOMPARE(tabs->parentWidget(), group);
        QCOMPARE(tabs->geometry(), QRect(67, 7, 388, 136));
        for (int page = 0; page < 2; ++page) {
            const Grid& grid = page == 0 ? kPage1 : kPage2;
            for (std::size_t row = 0; row < grid.size(); ++row)
                for (std::size_t column = 0; column < grid[row].size(); ++column) {
                    QCheckBox* check = room.box(text(grid[row][column]));
                    // Each box's parent is a page of the template tabs, and that page's index must
                    // be the grid page the box is listed on.
                    QCOMPARE(tabs->indexOf(check->parentWidget()), page);
                    QCOMPARE(check->pos(), QPoint(kColumns[column], kRows[row]));
                    QCOMPARE(check->height(), 24);
                    // Four-character captions widen their box within the column pitch.
                    if (check->text().size() < 4)
                        QCOMPARE(check->width(), 48);
                    else
                        QVERIFY(check->width() >= 48 && check->width() < 63);
                }
            const QString stem = QStringLiteral("图形按钮%1").arg(page + 1);
            auto* pageButton = room.ws.find<QToolButton>(stem);
            QVERIFY2(pageButton, qPrintable(stem));
            QCOMPARE(tabs->indexOf(pageButton->parentWidget()), page);
            // Both page buttons sit at the same spot, each on its own page, so the user finds the
            // page turn in one place.
            QCOMPARE(pageButton->geometry(), QRect(362, 118, 18, 18));
        }
        // The boxes of page 2 show after 图形按钮1.
        QVERIFY(!room.box(QStringLiteral("体表选择框"))->isVisible());
        room.press(QStringLiteral("图形按钮1"));
        QVERIFY(room.box(QStringLiteral("体表选择框"))->isVisible());
        QVERIFY(!room.box(QStringLiteral("肝脏选择框"))->isVisible());
        room.press(QStringLiteral("图形按钮2"));
        QVERIFY(room.box(QStringLiteral("肝脏选择框"))->isVisible());
    } else {
        // One page "快捷模板" holds every box, each whole and visible, none over another.
        QCOMPARE(tabs->tabText(0), QStringLiteral("快捷模板"));
        QWidget* page = tabs->widget(0);
        QCOMPARE(tabs->currentWidget(), page);
        QVERIFY(globalRect(group).contains(globalRect(tabs)));
        const auto controls = page->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
        // The 34 organ boxes plus the four quick buttons are the page's only direct button
        // children, so no page buttons exist in this layout.
        QCOMPARE(controls.size(), 34 + 4);
        for (const QAbstractButton* control : controls) {
            QVERIFY2(control->isVisible() && page->rect().contains(control->geometry()),
                qPrintable(control->objectName()));
            // Every pair is compared both ways, skipping a control against itself.
            for (const QAbstractButton* other : controls)
                QVERIFY2(control == other || !control->geometry().intersects(other->geometry()),
                    qPrintable(control->objectName() + QStringLiteral(" / ") + other->objectName()));
        }
    }
}

void QuickTemplateWindowTest::listOpensJustAboveItsBox_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<QString>("stem");
    QTest::addColumn<int>("items");
    struct Row {
        const char16_t* stem;
        int items;
    };
    // Corners and middle of the grid, and boxes of the small layout's second page.
    const Row rows[] = {
        { u"肝脏选择框", 25 },
        { u"左肾选择框", 24 },
        { u"心脏选择框", 1 },
        { u"中晚孕选择框", 23 },
        { u"左乳房选择框", 13 },
        { u"左眼选择框", 13 },
        { u"体表选择框", 29 },
    };
    // Rows are named by layout and box, such as "small 肝脏选择框", so a failure names the pair.
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large })
        for (const Row& row : rows)
            QTest::addRow("%s %s", kind == LayoutKind::Small ? "small" : "large", qPrintable(text(row.stem)))
                << kind << text(row.stem) << row.items;
}

void QuickTemplateWindowTest::listOpensJustAboveItsBox()
{
    QFETCH(LayoutKind, kind);
    QFETCH(QString, stem);
    QFETCH(int, items);
    Room room(kind);
    QCheckBox* check = room.box(stem);
    QWidget* frame = room.frame();
    room.rightClick(stem);
    QVERIFY(frame->isVisible());
    // Opening the list leaves the box unticked, and a fresh list has no item checked.
    QVERIFY(!check->isChecked());
    QCOMPARE(room.list()->count(), items);
    QCOMPARE(room.checks(), QList<bool>(items, false));

    // The arrangement: the list on top, "清空所有项" bottom left, "确认并退出" bottom right.
    QCOMPARE(frame->size(), QSize(216, 240));
    QCOMPARE(room.list()->parentWidget(), frame);
    // The list is inset by one pixel inside the 216 by 240 frame, leaving the bottom strip for the
    // two buttons at y 211.
    QCOMPARE(room.list()->geometry(), QRect(1, 1, 214, 206));
    auto* clearItems = room.ws.find<QPushButton>(QStringLiteral("清空所有项按钮"));
    auto* confirm = room.ws.find<QPushButton>(QStringLiteral("确认并退出按钮"));
    QCOMPARE(clearItems->text(), QStringLiteral("清空所有项"));
    QCOMPARE(confirm->text(), QStringLiteral("确认并退出"));
    QCOMPARE(clearItems->geometry(), QRect(6, 211, 80, 24));
    QCOMPARE(confirm->geometry(), QRect(130, 211, 80, 24));

    // The placement rule, from each control's position in its parent.
    QTabWidget* tabs = room.templateTabs();
    if (kind == LayoutKind::Small) {
        QWidget* group = room.ws.find<QWidget>(QStringLiteral("快捷分组框"));
        QCOMPARE(frame->parentWidget(), room.ws.find<QWidget>(QStringLiteral("主高级选择夹")));
        // Small layout: the frame's parent is 主高级选择夹, x adds the group, tabs and box offsets less
        // 10, and y puts the frame's bottom just above the box; for 肝脏 at (24, 12), y is
        // group->y() + 12 - 240 + 5.
        QCOMPARE(frame->pos(),
            QPoint(group->x() + tabs->x() + check->x() - 10, group->y() + check->y() - frame->height() + 5));
    } else {
        // Large layout: x is the tabs' x plus the box's x, and y is 4 pixels lower than the box
        // top minus the frame height.
        QCOMPARE(frame->pos(), QPoint(tabs->x() + check->x(), tabs->y() + check->y() - frame->height() + 4));
    }
    // What the user sees: the whole frame, above the box and beside it, over everything.
    QVERIFY(frame->parentWidget()->rect().contains(frame->geometry()));
    const QRect frameOnScreen = globalRect(frame);
    const QRect boxOnScreen = globalRect(check);
    // QRect::bottom() is top + height - 1, so the frame's last row must sit strictly above the box
    // and no more than 40 pixels above it.
    QVERIFY2(frameOnScreen.bottom() < boxOnScreen.top() && frameOnScreen.bottom() > boxOnScreen.top() - 40,
        qPrintable(QStringLiteral("frame bottom %1, box top %2")
                       .arg(frameOnScreen.bottom())
                       .arg(boxOnScreen.top())));
    QVERIFY(qAbs(frameOnScreen.left() - boxOnScreen.left()) <= 20);
    // The widget under the frame's centre must be the list's viewport, so nothing sits on top of
    // the open list.
    QCOMPARE(room.ws.window->childAt(room.ws.window->mapFromGlobal(frameOnScreen.center())),
        room.list()->viewport());

    // While it is open, right clicks on boxes are ignored, its own box's included.
    const QStringList before = [&] {
        QStringList texts;
        for (int row = 0; row < room.list()->count(); ++row)
            texts << room.list()->item(row)->text();
        return texts;
    }();
    const QPoint placed = frame->pos();
    for (const QString& other : { QStringLiteral("胆囊选择框"), QStringLiteral("肠选择框"), stem }) {
        // In the small layout, 胆囊 and 肠 are on different pages, so only the one on the current
        // page can take a click.
        if (room.box(other)->isVisible())
            QTest::mouseClick(room.box(other), Qt::RightButton);
    }
    QCOMPARE(room.list()->count(), items);
    QCOMPARE(room.list()->item(0)->text(), before.first());
    // An unchanged count, first item and position show that no right click reopened or moved the
    // list.
    QCOMPARE(frame->pos(), placed);

    // It leaves with the page "诊断" and comes back with it, still open.
    QTabWidget* pages = room.ws.find<QTabWidget>(QStringLiteral("主高级选择夹"));
    pages->setCurrentIndex(MainWindow::RecordTab);
    // The frame hides when another main page is shown and shows again at the same place on return,
    // without being reopened.
    QVERIFY(!frame->isVisible());
    pages->setCurrentIndex(MainWindow::DiagnosisTab);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->pos(), placed);

    // "确认并退出" with nothing checked only closes the list.
    room.press(QStringLiteral("确认并退出按钮"));
    QVERIFY(!frame->isVisible());
    QVERIFY(!check->isChecked());
    QCOMPARE(colourOf(check), kBlack);
}

void QuickTemplateWindowTest::checkedItemsAreLiveAndRemembered()
{
    QFETCH(LayoutKind, kind);
    Room room(kind);
    QCheckBox* liver = room.box(QStringLiteral("肝脏选择框"));

    // Right-click 肝脏, check "脂肪肝" and "肝囊肿", confirm: ticked and blue.
    room.rightClick(QStringLiteral("肝脏选择框"));
    // Rows are 0-based here; run() notation for the same two items is "肝脏选择框:5,2".
    QCOMPARE(room.list()->item(1)->text(), kPhraseFattyLiver);
    QCOMPARE(room.list()->item(4)->text(), kPhraseLiverCyst);
    QVERIFY(room.toggleItem(1));
    // The selection is live: the box turns blue before "确认并退出", still unticked.
    QCOMPARE(colourOf(liver), kBlue);
    QVERIFY(!liver->isChecked());
    QVERIFY(room.toggleItem(4));
    room.press(QStringLiteral("确认并退出按钮"));
    QVERIFY(!room.frame()->isVisible());
    QVERIFY(liver->isChecked());
    QCOMPARE(colourOf(liver), kBlue);

    // Opened again, the list shows exactly those two items checked.
    room.rightClick(QStringLiteral("肝脏选择框"));
    // The 肝脏 list has 25 items; only rows 1 and 4 should be checked.
    QList<bool> expected(25, false);
    expected[1] = expected[4] = true;
    QCOMPARE(room.checks(), expected);

    // Unchecking both turns the box black; the tick stays.
    QVERIFY(room.toggleItem(4));
    // Blue lasts while any item stays checked; the box turns black only when the last one is
    // unchecked, and its tick is independent of the items.
    QCOMPARE(colourOf(liver), kBlue);
    QVERIFY(room.toggleItem(1));
    QCOMPARE(colourOf(liver), kBlack);
    QVERIFY(liver->isChecked());

    // Both items are checked again so "清空所有项" has something to clear.
    QVERIFY(room.toggleItem(4));
    QVERIFY(room.toggleItem(1));
    // "清空所有项" on a ticked organ: items unchecked, black, still ticked, list open.
    room.press(QStringLiteral("清空所有项按钮"));
    QCOMPARE(room.checks(), QList<bool>(25, false));
    QCOMPARE(colourOf(liver), kBlack);
    QVERIFY(liver->isChecked());
    QVERIFY(room.frame()->isVisible());

    // Unticking the shown organ unchecks its items and leaves the list open.
    QVERIFY(room.toggleItem(4));
    room.leftClick(QStringLiteral("肝脏选择框"));
    QVERIFY(!liver->isChecked());
    QCOMPARE(colourOf(liver), kBlack);
    QCOMPARE(room.checks(), QList<bool>(25, false));
    QVERIFY(room.frame()->isVisible());

    // Ticked again with the list still open: what is checked counts before "确认并退出".
    room.leftClick(QStringLiteral("肝脏选择框"));
    QVERIFY(room.frame()->isVisible());
    QVERIFY(room.toggleItem(4));
    // The quick conclusion reads the live selection, so a single checked 肝囊肿 gives item 1 although
    // the list was never confirmed since the re-tick; the fresh room's impression box was empty
    // before.
    room.press(QStringLiteral("快速结论按钮"));
    QCOMPARE(room.edit(QStringLiteral("超声提示编辑框"))->toPlainText(),
        asShown(item(1, kPhraseLiverCyst + QStringLiteral("。"))));
    room.press(QStringLiteral("确认并退出按钮"));
    QVERIFY(liver->isChecked());
    QCOMPARE(colourOf(liver), kBlue);
}

void QuickTemplateWindowTest::clearingAndBoxesWithoutAList()
{
    QFETCH(LayoutKind, kind);
    Room room(kind);
    // Boxes without a list open nothing on a right click.
    for (const QString& stem :
        { QStringLiteral("排卵选择框"), QStringLiteral("胸水选择框"), QStringLiteral("腹水选择框") }) {
        room.rightClick(stem);
        QVERIFY2(!room.frame()->isVisible(), qPrintable(stem));
        QVERIFY(!room.box(stem)->isChecked());
    }

    // The effusion boxes are blue while ticked.
    for (const QString& stem : { QStringLiteral("胸水选择框"), QStringLiteral("腹水选择框") }) {
        room.leftClick(stem);
        QVERIFY(room.box(stem)->isChecked());
        QCOMPARE(colourOf(room.box(stem)), kBlue);
    }
    // Unticking turns 腹水 black; the second click ticks it again, so 清空选择 below meets two ticked
    // effusion boxes.
    room.leftClick(QStringLiteral("腹水选择框"));
    QCOMPARE(colourOf(room.box(QStringLiteral("腹水选择框"))), kBlack);
    room.leftClick(QStringLiteral("腹水选择框"));

    // A box ticked as normal stays black.
    room.leftClick(QStringLiteral("胆囊选择框"));
    QCOMPARE(colourOf(room.box(QStringLiteral("胆囊选择框"))), kBlack);
    // Row 8 of 右肾 is the item the composed-text rows use for a right kidney cyst.
    QVERIFY(room.run(QStringLiteral("右肾选择框:8")));
    // The 左眼 list is left open with item 0 checked, so 清空选择 must also close an open list.
    room.rightClick(QStringLiteral("左眼选择框"));
    QVERIFY(room.toggleItem(0));
    QCOMPARE(colourOf(room.box(QStringLiteral("左眼选择框"))), kBlue);

    // 清空选择 with a list open: the list closes, every box unticked and black.
    room.press(QStringLiteral("清空选择按钮"));
    QVERIFY(!room.frame()->isVisible());
    for (const Caption& c : kCaptions) {
        QCheckBox* check = room.box(text(c.stem));
        QVERIFY2(!check->isChecked() && colourOf(check) == kBlack, qPrintable(text(c.stem)));
    }
    // Every selection went with it.
    room.rightClick(QStringLiteral("右肾选择框"));
    // The 右肾 list has 24 items and the row 8 confirmed earlier is gone.
    QCOMPARE(room.checks(), QList<bool>(24, false));
    room.press(QStringLiteral("确认并退出按钮"));
    room.press(QStringLiteral("快速描述按钮"));
    // Quick description after a clear adds nothing to the empty findings box.
    QCOMPARE(room.edit(QStringLiteral("超声所见编辑框"))->toPlainText(), QString());

    // 新建 clears the quick template the same way.
    room.leftClick(QStringLiteral("肝脏选择框"));
    QVERIFY(room.run(QStringLiteral("胆囊选择框:2")));
    // A list is left open so 新建 is shown to close it as well.
    room.rightClick(QStringLiteral("脾脏选择框"));
    room.press(QStringLiteral("新建按钮"));
    QVERIFY(!room.frame()->isVisible());
    for (const QString& stem : { QStringLiteral("肝脏选择框"), QStringLiteral("胆囊选择框") })
        QVERIFY2(!room.box(stem)->isChecked() && colourOf(room.box(stem)) == kBlack, qPrintable(stem));
    room.press(QStringLiteral("快速描述按钮"));
    QCOMPARE(room.edit(QStringLiteral("超声所见编辑框"))->toPlainText(), QString());
}

void QuickTemplateWindowTest::exclusionGroups()
{
    QFETCH(LayoutKind, kind);
    Room room(kind);
    QCheckBox* uterus = room.box(QStringLiteral("子宫选择框"));
    QCheckBox* early = room.box(QStringLiteral("早孕选择框"));

    // 早孕 confirmed from its list while 子宫 is ticked with diseases: 子宫 loses
    // its tick, its colour and its selection.
    QVERIFY(room.run(QStringLiteral("子宫选择框:1,2")));
    QVERIFY(uterus->isChecked());
    QCOMPARE(colourOf(uterus), kBlue);
    QVERIFY(room.run(QStringLiteral("早孕选择框:1")));
    QVERIFY(early->isChecked());
    QCOMPARE(colourOf(early), kBlue);
    QVERIFY(!uterus->isChecked());
    QCOMPARE(colourOf(uterus), kBlack);
    // Reopening shows all 25 items unchecked, so the exclusion dropped the selection; this list
    // stays open for the next step.
    room.rightClick(QStringLiteral("子宫选择框"));
    QCOMPARE(room.checks(), QList<bool>(25, false));

    // With 子宫's list open, ticking a pregnancy box closes it; each left click
    // leaves one member of the group ticked.
    room.leftClick(QStringLiteral("早早孕选择框"));
    QVERIFY(!room.frame()->isVisible());
    QVERIFY(!early->isChecked());
    QCOMPARE(colourOf(early), kBlack);
    // The loop ends on 子宫 itself; after each click exactly one of the five members is ticked, the
    // one just clicked.
    for (const QString& stem :
        { QStringLiteral("早中孕选择框"), QStringLiteral("中晚孕选择框"), QStringLiteral("子宫选择框") }) {
        room.leftClick(stem);
        int ticked = 0;
        for (const QString& member :
            { QStringLiteral("子宫选择框"), QStringLiteral("早早孕选择框"), QStringLiteral("早孕选择框"),
                QStringLiteral("早中孕选择框"), QStringLiteral("中晚孕选择框") })
            ticked += room.box(member)->isChecked() ? 1 : 0;
        QCOMPARE(ticked, 1);
        QVERIFY(room.box(stem)->isChecked());
    }

    // A list open for another member stays open when a box outside the group is ticked.
    room.rightClick(QStringLiteral("右附件选择框"));
    // The 右附件 list stays open with item 0 checked and unconfirmed while 左附件 is ticked.
    QVERIFY(room.toggleItem(0));
    room.leftClick(QStringLiteral("左附件选择框"));
    QVERIFY(room.frame()->isVisible());
    // 测排卵 unticks both adnexa and closes the list that shows one of them.
    room.leftClick(QStringLiteral("排卵选择框"));
    QVERIFY(!room.frame()->isVisible());
    for (const QString& stem : { QStringLiteral("右附件选择框"), QStringLiteral("左附件选择框") }) {
        QVERIFY(!room.box(stem)->isChecked());
        QCOMPARE(colourOf(room.box(stem)), kBlack);
    }
    // Confirming an adnexa list unticks 测排卵; the two adnexa do not exclude each other.
    QVERIFY(room.run(QStringLiteral("左附件选择框:2")));
    QVERIFY(!room.box(QStringLiteral("排卵选择框"))->isChecked());
    room.leftClick(QStringLiteral("右附件选择框"));
    QVERIFY(room.box(QStringLiteral("左附件选择框"))->isChecked());
    QCOMPARE(colourOf(room.box(QStringLiteral("左附件选择框"))), kBlue);
}

void QuickTemplateWindowTest::pageButtonsDoNothingWhileTheListIsOpen()
{
    // Small layout only, since the large layout has no page buttons.
    Room room(LayoutKind::Small);
    QTabWidget* tabs = room.templateTabs();
    room.rightClick(QStringLiteral("肝脏选择框"));
    // With a list open, 图形按钮1 leaves page 0 current; after the list closes, the same press turns
    // to page 1.
    room.press(QStringLiteral("图形按钮1"));
    QCOMPARE(tabs->currentIndex(), 0);
    room.press(QStringLiteral("确认并退出按钮"));
    room.press(QStringLiteral("图形按钮1"));
    QCOMPARE(tabs->currentIndex(), 1);
    // 肠 is on page 1, which is now current, so no page turn is needed before the right click.
    room.rightClick(QStringLiteral("肠选择框"));
    room.press(QStringLiteral("图形按钮2"));
    QCOMPARE(tabs->currentIndex(), 1);
    // 清空选择 closes the list, which frees 图形按钮2 to turn back to page 0.
    room.press(QStringLiteral("清空选择按钮"));
    room.press(QStringLiteral("图形按钮2"));
    QCOMPARE(tabs->currentIndex(), 0);
}

void QuickTemplateWindowTest::composedTextsReachTheReportBoxes_data()
{
    QTest::addColumn<LayoutKind>("kind");
    QTest::addColumn<bool>("colourDoppler");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("findings");
    QTest::addColumn<QString>("impression");
    QTest::addColumn<QString>("notes");

    // Liver, gallbladder and kidneys in that order; ticking both kidney boxes gives the joint
    // kKidneysNormal paragraph, not two separate ones.
    const QString upperAbdomen = kLiverNormal + kGallbladderNormal + kKidneysNormal;
    const QString upperAbdomenNames = kNameLiver + kNameGallbladder + kNameKidneys;
    const QString midLate = kMidLateFetus + kMidLateClause + kMidLateLimits;
    const QString heart = kHeartNormal + kHeartClause;
    // Closes every normal impression: the organ names, then kNotSeen, then "。".
    const QString ok = kNotSeen + QStringLiteral("。");
    struct Row {
        const char* name;
        bool colourDoppler;
        QStringList actions;
        QString findings;
        QString impression;
        QString notes;
    };
    // Each row holds the actions in run() notation and the exact texts expected after the three
    // quick presses; for example, 肝脏 with items 5 then 2 gives kFattyLiverWithCyst and the single
    // line 脂肪肝伴肝囊肿 followed by "。".
    const Row rows[] = {
        { "worked example", true, { u"肝脏选择框"_s, u"胆囊选择框"_s, u"右肾选择框"_s, u"左肾选择框"_s },
            upperAbdomen + kSummary, upperAbdomenNames + ok, kGeneralNotes },
        { "worked example, B超报告", false,
            { u"肝脏选择框"_s, u"胆囊选择框"_s, u"右肾选择框"_s, u"左肾选择框"_s }, upperAbdomen,
            upperAbdomenNames + ok, kGeneralNotes },
        { "worked example with the heart", true,
            { u"肝脏选择框"_s, u"胆囊选择框"_s, u"右肾选择框"_s, u"左肾选择框"_s, u"心脏选择框"_s },
            heart + upperAbdomen, kNameHeart + upperAbdomenNames + ok, kGeneralNotes },
        { "worked example with the heart and 中晚孕", true,
            { u"肝脏选择框"_s, u"胆囊选择框"_s, u"右肾选择框"_s, u"左肾选择框"_s, u"心脏选择框"_s,
                u"中晚孕选择框"_s },
            kFetalHeading + midLate + kMaternalHeading + heart + upperAbdomen,
            kMidLatePending + kMaternal + kNameHeart + upperAbdomenNames + ok, kPregnancyNotes },
        { "中晚孕 alone, B超报告", false, { u"中晚孕选择框"_s },
            kMidLateFetus + QStringLiteral("。") + kMidLateLimits, kMidLatePending, kPregnancyNotes },
        { "早中孕 alone", true, { u"早中孕选择框"_s }, kEarlyMidFetus, kEarlyMidPending, kPregnancyNotes },
        { "the upper abdomen", true,
            { u"肝脏选择框"_s, u"胆囊选择框"_s, u"胰腺选择框"_s, u"脾脏选择框"_s, u"右肾选择框"_s,
                u"左肾选择框"_s },
            kLiverNormal + kGallbladderNormal + kPancreasNormal + kSpleenNormal + kKidneysNormal + kSummary,
            kUpperAbdomenConclusion, kGeneralNotes },
        { "right kidney cyst from the list", true, { u"右肾选择框:8"_s, u"左肾选择框"_s },
            kRightKidneyCyst + kLeftKidneyNormal, kConclusionCyst1 + kCrLf + kConclusionCyst2,
            kGeneralNotes },
        { "liver cyst, B超报告", false, { u"肝脏选择框:5"_s }, kLiverCystBMode,
            item(1, kPhraseLiverCyst + QStringLiteral("。")), kGeneralNotes },
        { "fatty liver and cyst checked in either order", true, { u"肝脏选择框:5,2"_s }, kFattyLiverWithCyst,
            item(1, kPhraseFattyLiver + kAccompanied + kPhraseLiverCyst + QStringLiteral("。")),
            kGeneralNotes },
        { "gallbladder not shown, B超报告", false, { u"胆囊选择框:14,6"_s }, kGallbladderNotShown,
            kGallbladderNotShown, kGeneralNotes },
        { "appendix alone asks for no summary", true, { u"阑尾选择框"_s }, kAppendixNormal,
            kAppendixNotSeen + QStringLiteral("。"), kGeneralNotes },
        { "ovulation alone", true, { u"排卵选择框"_s }, kOvulation, kOvulationConclusion, kGeneralNotes },
        { "right adnexa after ovulation", true, { u"排卵选择框"_s, u"右附件选择框"_s },
            kRightAdnexaNormal + kSummary, kNameRightAdnexa + ok, kGeneralNotes },
        { "ovulation after right adnexa", true, { u"右附件选择框"_s, u"排卵选择框"_s }, kOvulation,
            kOvulationConclusion, kGeneralNotes },
        { "早孕 after 子宫", true, { u"子宫选择框"_s, u"早孕选择框"_s }, kEarlyPregnancyNormal + kSummary,
            kEarlyPending, kGeneralNotes },
        { "right leg alone", true, { u"右腿选择框"_s }, legNormal(kRightSide), kRightLegNormal,
            kGeneralNotes },
        { "liver and right leg", true, { u"肝脏选择框"_s, u"右腿选择框"_s },
            kLiverNormal + kSummary + kCrLf + legNormal(kRightSide), kNameLiver + ok + kRightLegNormal,
            kGeneralNotes },
        { "both legs", false, { u"左腿选择框"_s, u"右腿选择框"_s }, legNormal(kBothSides), kBothLegsNormal,
            kGeneralNotes },
        { "both effusions", true, { u"胸水选择框"_s, u"腹水选择框"_s }, kPleural + kAscites,
            item(1, kItemPleural) + item(2, kItemAscites), kGeneralNotes },
        { "unticking empties the selection", true, { u"肝脏选择框:2"_s, u"肝脏选择框"_s }, QString(),
            QString(), kGeneralNotes },
        { "清空选择", true, { u"心脏选择框"_s, u"中晚孕选择框"_s, u"右肾选择框:8"_s, u"清空选择按钮"_s },
            QString(), QString(), kGeneralNotes },
    };
    // Every row runs in both layouts, named such as "small: worked example", so the composed texts
    // must not depend on the layout.
    for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large })
        for (const Row& row : rows)
            QTest::addRow("%s: %s", kind == LayoutKind::Small ? "small" : "large", row.name)
                << kind << row.colourDoppler << row.actions << row.findings << row.impression << row.notes;
}

void QuickTemplateWindowTest::composedTextsReachTheReportBoxes()
{
    QFETCH(LayoutKind, kind);
    QFETCH(bool, colourDoppler);
    QFETCH(QStringList, actions);
    QFETCH(QString, findings);
    QFETCH(QString, impression);
    QFETCH(QString, notes);
    Room room(kind, colourDoppler);
    QVERIFY(room.onDiagnosisPage());
    QPlainTextEdit* findingsBox = room.edit(QStringLiteral("超声所见编辑框"));
    QPlainTextEdit* impressionBox = room.edit(QStringLiteral("超声提示编辑框"));
    QPlainTextEdit* notesBox = room.edit(QStringLiteral("备注编辑框"));
    const QString typedFindings = QStringLiteral("已写所见");
    const QString typedImpression = QStringLiteral("已写提示");
    // Typed text is placed first, so the checks below can tell appending from replacing.
    findingsBox->setPlainText(typedFindings);
    impressionBox->setPlainText(typedImpression);
    notesBox->setPlainText(QStringLiteral("已写备注"));

    for (const QString& action : actions)
        QVERIFY2(room.run(action), qPrintable(action));
    room.press(QStringLiteral("快速描述按钮"));
    room.press(QStringLiteral("快速结论按钮"));
    room.press(QStringLiteral("快速备注按钮"));

    // Appended right after what was there; the notes are replaced.
    QCOMPARE(findingsBox->toPlainText(), typedFindings + asShown(findings));
    QCOMPARE(impressionBox->toPlainText(), typedImpression + asShown(impression));
    // The notes box holds only the template's notes; the typed "已写备注" is gone.
    QCOMPARE(notesBox->toPlainText(), notes);
}

void QuickTemplateWindowTest::everyPressAppendsAgain()
{
    QFETCH(LayoutKind, kind);
    Room room(kind);
    QPlainTextEdit* findingsBox = room.edit(QStringLiteral("超声所见编辑框"));
    QPlainTextEdit* impressionBox = room.edit(QStringLiteral("超声提示编辑框"));
    QPlainTextEdit* notesBox = room.edit(QStringLiteral("备注编辑框"));

    // Nothing ticked: the findings and impression stay as they are, the notes get the general caveat.
    room.press(QStringLiteral("快速描述按钮"));
    room.press(QStringLiteral("快速结论按钮"));
    room.press(QStringLiteral("快速备注按钮"));
    // Nothing ticked leaves the empty findings and impression boxes empty, while the notes still
    // receive kGeneralNotes.
    QCOMPARE(findingsBox->toPlainText(), QString());
    QCOMPARE(impressionBox->toPlainText(), QString());
    QCOMPARE(notesBox->toPlainText(), kGeneralNotes);

    room.leftClick(QStringLiteral("阑尾选择框"));
    // Two full rounds of the three presses test repeated composition from an unchanged selection.
    for (int press = 0; press < 2; ++press) {
        room.press(QStringLiteral("快速描述按钮"));
        room.press(QStringLiteral("快速结论按钮"));
        room.press(QStringLiteral("快速备注按钮"));
    }
    // Findings and impression appear twice with nothing between them, while the notes are replaced
    // each time and appear once.
    QCOMPARE(findingsBox->toPlainText(), kAppendixNormal + kAppendixNormal);
    const QString impression = kAppendixNotSeen + QStringLiteral("。");
    QCOMPARE(impressionBox->toPlainText(), impression + impression);
    QCOMPARE(notesBox->toPlainText(), kGeneralNotes);
    // Composing changed nothing of the state.
    QVERIFY(room.box(QStringLiteral("阑尾选择框"))->isChecked());
}

// Creates the application object and runs each private slot, once per data row where a _data slot
// exists.
QTEST_MAIN(QuickTemplateWindowTest)
#include "quick_template_window_test.moc"
