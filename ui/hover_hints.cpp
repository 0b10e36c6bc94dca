/*
 * Holds the hover hint table and turns a row plus the current window state into hint text. Each
 * row names a control stem, the views it belongs to as HintView bits, a rule and, for fixed rules,
 * its text. findHoverHint picks the first row whose bits include the view and whose stem matches.
 * hoverHintText then returns the fixed text or assembles one from HintState, and some wordings
 * differ in the template window. An empty result clears the hint area.
 */
#include "ui/hover_hints.h"

#include <algorithm>

namespace hc::ui {

namespace {

// Texts shared by several rows; the rows keep the pointers, and string literals last for the whole
// program.
constexpr const char16_t* kOrganHint = u"器官正常单击勾选；器官异常右击弹出疾病列表框，勾选疾病项后点击确定并退出。";
constexpr const char16_t* kSearchBoxHint = u"双击搜索内容输入框可清空其文字。";
constexpr const char16_t* kAgeHint = u"右击<年龄>标签，年龄单位可选择岁/月/天。";
constexpr const char16_t* kDepartmentHint = u"每个送检科室只需输入一次，之后可在下拉列表中选择。";
constexpr const char16_t* kFindingsClearHint = u"双击<超声所见>标签可清空超声所见输入框中的内容。";
constexpr const char16_t* kTemplateButtonHint = u"单击个人模板按钮可弹出个人模板窗口。";

// findHoverHint returns the first match, so order matters only when two rows share a stem and a
// view bit. 模板高级选择夹 is listed twice, but its kLarge and kSmall bits never overlap, so each layout
// gets its own row. Rows with a state rule carry an empty text that hoverHintText never reads.
// kPanes rows serve both the large layout's tabs and the template window, which hoverHintText
// tells apart by view. Stems are stored without the view prefix.
const HoverHintRow kRows[] = {
    // Controls whose hint is the empty text: moving over them clears the hint area.
    { u"主高级选择夹", kMain, HintRule::Fixed, u"" },
    { u"诊断分组框", kMain, HintRule::Fixed, u"" },
    { u"快捷分组框", kMain, HintRule::Fixed, u"" },
    { u"姓名标签", kMain, HintRule::Fixed, u"" },
    { u"姓名编辑框", kMain, HintRule::Fixed, u"" },
    { u"搜索结果超级列表框", kMain, HintRule::Fixed, u"" },
    { u"模板高级选择夹", kLarge, HintRule::Fixed, u"" },
    { u"个人模板器官标签", kPanes, HintRule::Fixed, u"" },
    { u"个人模板疾病标签", kPanes, HintRule::Fixed, u"" },
    { u"个人模板描述标签", kPanes, HintRule::Fixed, u"" },
    { u"个人模板结论标签", kPanes, HintRule::Fixed, u"" },
    { u"个人备注名称标签", kPanes, HintRule::Fixed, u"" },
    { u"个人备注内容标签", kPanes, HintRule::Fixed, u"" },

    // Hints chosen by the state.
    { u"关键字标签", kMain, HintRule::ScopeLabel, u"" },
    { u"关键字编辑框", kMain, HintRule::ScopeKeywordBox, u"" },
    { u"排除字编辑框", kMain, HintRule::ScopeExclusionBox, u"" },
    { u"排除标签", kMain, HintRule::ScopeExclusionLabel, u"" },
    { u"打印诊断报告按钮", kMain, HintRule::Paper, u"" },
    { u"打印记录报告按钮", kMain, HintRule::Paper, u"" },
    { u"地址标签", kMain, HintRule::Address, u"" },
    { u"地址编辑框", kMain, HintRule::Address, u"" },
    { u"超声所见透明标签", kMain, HintRule::FindingsLabel, u"" },
    { u"个人模板器官编辑框", kPanes, HintRule::TemplateOrganBox, u"" },
    { u"个人模板疾病编辑框", kPanes, HintRule::TemplateDiseaseBox, u"" },
    { u"个人模板描述编辑框", kPanes, HintRule::TemplateDescriptionBox, u"" },
    { u"个人模板结论编辑框", kPanes, HintRule::TemplateConclusionBox, u"" },
    { u"个人模板确认按钮", kPanes, HintRule::TemplateConfirmButton, u"" },
    { u"个人备注名称编辑框", kPanes, HintRule::NoteNameBox, u"" },
    { u"个人备注内容编辑框", kPanes, HintRule::NoteContentBox, u"" },
    { u"个人备注确认按钮", kPanes, HintRule::NoteConfirmButton, u"" },
    { u"截图超级列表框", kMain, HintRule::PictureList, u"" },

    // Fixed hints.
    { u"个人备注树型框", kPanes, HintRule::Fixed, u"单击个人备注树某项可显示其备注内容，右击某项可弹出菜单进行指定操作。" },
    { u"个人备注编辑选择框", kPanes, HintRule::Fixed, u"勾选用于修改或添加个人备注。取消勾选即恢复到个人备注日常调用状态。" },
    { u"个人备注还原按钮", kPanes, HintRule::Fixed, u"恢复到原备注内容" },
    { u"个人模板按钮", kMain, HintRule::Fixed, u"单击个人模板按钮可弹出个人模板窗口。" },
    { u"个人模板树型框", kPanes, HintRule::Fixed, u"单击个人模板树某项可显示其模板内容，右击某项可弹出菜单进行指定操作。" },
    { u"个人模板编辑选择框", kPanes, HintRule::Fixed, u"勾选用于修改或添加个人模板。取消勾选即恢复到个人模板日常调用状态。" },
    { u"个人模板还原按钮", kPanes, HintRule::Fixed, u"恢复到器官、疾病原模板内容" },
    { u"中晚孕选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"体表选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"前列腺选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"右乳房选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"右眼选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"右睾丸选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"右肾选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"右腿选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"右附件选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"子宫选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"左乳房选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"左眼选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"左睾丸选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"左肾选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"左腿选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"左附件选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"心脏选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"早中孕选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"早孕选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"早早孕选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"甲状腺选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"精囊选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"肝脏选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"肠选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"胃选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"胆囊选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"胰腺选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"脾脏选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"膀胱选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"阑尾选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"颈动脉选择框", kMain, HintRule::Fixed, kOrganHint },
    { u"模板高级选择夹", kSmall, HintRule::Fixed, kOrganHint },
    { u"关键字调节器", kMain, HintRule::Fixed, u"单击调节钮可使关键字搜索范围在全部项目、诊断内容、描述内容之间切换。" },
    { u"启动视频按钮", kMain, HintRule::Fixed, u"鼠标左键单击<启动/停止>按钮可启动视频采集卡，鼠标右键单击<启动/停止>按钮可关闭视频采集卡。" },
    { u"图形按钮1", kSmall, HintRule::Fixed, u"点击翻到下一页。" },
    { u"图形按钮2", kSmall, HintRule::Fixed, u"点击回到上一页。" },
    { u"备注编辑框", kMain, HintRule::Fixed, u"右击<备注输入框>可设置输入字体大小，或选择清空其内容。" },
    { u"备注透明标签", kMain, HintRule::Fixed, u"双击<备注>标签可清空备注输入框中的内容。" },
    { u"导出按钮", kMain, HintRule::Fixed, u"点击旁边的切换钮可切换导出的内容。" },
    { u"导出调节标签", kSmall, HintRule::Fixed, u"点击切换钮可切换导出的内容。" },
    { u"岁标签", kMain, HintRule::Fixed, kAgeHint },
    { u"年龄标签", kMain, HintRule::Fixed, kAgeHint },
    { u"年龄编辑框", kMain, HintRule::Fixed, kAgeHint },
    { u"开单人标签", kMain, HintRule::Fixed, kSearchBoxHint },
    { u"开单人编辑框", kMain, HintRule::Fixed, kSearchBoxHint },
    { u"报告人标签", kMain, HintRule::Fixed, kSearchBoxHint },
    { u"报告人编辑框", kMain, HintRule::Fixed, kSearchBoxHint },
    { u"搜姓名标签", kMain, HintRule::Fixed, kSearchBoxHint },
    { u"搜姓名编辑框", kMain, HintRule::Fixed, kSearchBoxHint },
    { u"快速备注按钮", kMain, HintRule::Fixed, u"勾选完所有正常和异常选项后，快捷模板据此生成备注。" },
    { u"快速描述按钮", kMain, HintRule::Fixed, u"勾选完所有正常和异常选项后，快捷模板据此生成超声所见。" },
    { u"快速结论按钮", kMain, HintRule::Fixed, u"勾选完所有正常和异常选项后，快捷模板据此生成超声提示。" },
    { u"性别标签", kMain, HintRule::Fixed, u"单击<性别>标签，性别输入框内容在男/女之间互换，双击<性别>标签只显示“女”。" },
    { u"性别编辑框", kMain, HintRule::Fixed, u"单击性别输入框，性别输入框内容在男/女之间互换，双击性别输入框只显示“女”。" },
    { u"患者文件夹按钮", kMain, HintRule::Fixed, u"如不能及时发报告，点击<移至患者文件夹>按钮可把列表图片移至桌面<超声检查图片>文件夹内指定患者文件夹中。" },
    { u"排卵选择框", kMain, HintRule::Fixed, u"勾选择测排卵选择框后描述双侧卵巢情况，故不用再勾选左右附件选择框。" },
    { u"搜索按钮", kMain, HintRule::Fixed, u"搜索符合上述条件的超声报告单。" },
    { u"新建按钮", kMain, HintRule::Fixed, u"左键单击<新建>按钮只初始化不截图，右键单击<新建>按钮则初始化并截图。" },
    { u"显示标志选择框", kMain, HintRule::Fixed, u"勾选或右击<显示医疗标志>选择框均可弹出医疗标志设置窗口。" },
    { u"检查医师组合框", kMain, HintRule::Fixed, u"每个检查医师姓名只需输入一次，之后可在下拉列表中选择。" },
    { u"清空不删除按钮", kMain, HintRule::Fixed, u"点击<清空不删除图片>按钮可清空图片列表项目但不册除桌面<超声检查图片>文件夹中的相应图片文件。" },
    { u"清空且删除按钮", kMain, HintRule::Fixed, u"点击<清空且删除图片>按钮可清空图片列表项目同时册除桌面<超声检查图片>文件夹中的相应图片文件。" },
    { u"清空搜索按钮", kMain, HintRule::Fixed, u"清空搜索列表框中的搜索结果。" },
    { u"清空选择按钮", kMain, HintRule::Fixed, u"清空快捷模板当前所有选项。" },
    { u"科室标签", kMain, HintRule::Fixed, kDepartmentHint },
    { u"送检科室组合框", kMain, HintRule::Fixed, kDepartmentHint },
    { u"胸水选择框", kMain, HintRule::Fixed, u"有胸腔积液直接勾选。" },
    { u"腹水选择框", kMain, HintRule::Fixed, u"有腹腔积液直接勾选。" },
    { u"视频格式按钮", kMain, HintRule::Fixed, u"单击<视频格式>按钮可设置视频图象分辨率、色彩、压缩等。" },
    { u"视频设备按钮", kMain, HintRule::Fixed, u"单击<视频设备>按钮可选择视频设备、视频采集端口及视频效果等。" },
    { u"记录备案按钮", kMain, HintRule::Fixed, u"当<记录备案>按钮标题为“记录成功！”或“记录失败！”时，右击可把标题恢复为“记录备案”。" },
    { u"诊断画板", kMain, HintRule::Fixed, u"诊断图片为一幅时双击可清除，诊断图片为两幅时，其中一幅图片被双击，可将其清除。" },
    { u"超声所见编辑框", kMain, HintRule::Fixed, u"右击<超声所见输入框>可设置输入字体大小，或选择清空其内容。" },
    { u"超声提示编辑框", kMain, HintRule::Fixed, u"右击<超声提示输入框>可设置输入字体大小，或选择清空其内容。" },
    { u"超声提示透明标签", kMain, HintRule::Fixed, u"双击<超声提示>标签可清空超声提示输入框中的内容。" },
    { u"送检医师组合框", kMain, HintRule::Fixed, u"指定送检科室后，科室中医师名单自动呈现在下拉列表中，新名单只需输入一次。" },
    { u"采集区域按钮", kMain, HintRule::Fixed, u"单击<采集区域>按钮可设置视频中的截图区域。" },
    { u"采集图像按钮", kMain, HintRule::Fixed, u"单击<采集图像>按钮将当前图象保存到桌面<超声检查图片>文件夹，显示在图片列表框中。右击可选择采集方式。" },
};

// The search scope as the caption of 关键字标签 names it.
QString scopeName(const QString& caption)
{
    // Example: caption 诊断 gives 诊断内容 and 描述 gives 描述内容. The default caption 关键字 from HintState,
    // like any other text, falls through to 全部项目.
    if (caption == QStringLiteral("诊断"))
        return QStringLiteral("诊断内容");
    if (caption == QStringLiteral("描述"))
        return QStringLiteral("描述内容");
    return QStringLiteral("全部项目");
}

// editText is chosen when the matching edit box is ticked and callText otherwise; both are
// zero-terminated UTF-16 literals.
QString byMode(bool edit, const char16_t* editText, const char16_t* callText)
{
    return QString::fromUtf16(edit ? editText : callText);
}

} // namespace

std::span<const HoverHintRow> hoverHintTable()
{
    // The span covers every row of kRows, empty-text rows included, and points into static
    // storage.
    return kRows;
}

const HoverHintRow* findHoverHint(HintView view, const QString& stem)
{
    // A linear scan over the whole table, run once per mouse move over a control.
    const auto it = std::find_if(std::begin(kRows), std::end(kRows), [&](const HoverHintRow& row) {
        // The bit test lets one row serve several views. kLarge (2) & kMain (3) is 2, a match,
        // while kWindow (4) & kMain (3) is 0, so main-window rows never match in the template
        // window. QStringView reads the stem up to its terminating zero.
        return (row.views & view) != 0 && stem == QStringView(row.stem);
    });
    // Null when no row matches, which hover turns into an empty hint.
    return it == std::end(kRows) ? nullptr : &*it;
}

int templateButtonReach(HintView view)
{
    // kSmall gets 438, and kLarge and every other view get 570. hoverHintText and the filter's
    // button update both compare this value with findingsLabelX, so the hint and the button switch
    // at the same x.
    return view == kSmall ? 438 : 570;
}

QString hoverHintText(const HoverHintRow& row, HintView view, const HintState& s)
{
    // Selects the template-window wordings below, which differ from the pane's only in some
    // call-mode texts.
    const bool window = view == kWindow;
    switch (row.rule) {
    // row.text may be empty, which clears the hint area.
    case HintRule::Fixed:
        return QString::fromUtf16(row.text);
    case HintRule::ScopeLabel:
        // The scope rules share scopeName but differ in the text around it. For caption 诊断 this
        // one reads 当前搜索范围为诊断内容，可点击调节钮切换搜索范围。
        return QStringLiteral("当前搜索范围为") + scopeName(s.scopeCaption) + QStringLiteral("，可点击调节钮切换搜索范围。");
    case HintRule::ScopeKeywordBox:
        return QStringLiteral("搜索范围为") + scopeName(s.scopeCaption) + QStringLiteral("，双击搜索内容输入框可清空其文字。");
    case HintRule::ScopeExclusionBox:
        return QStringLiteral("当前搜索范围为") + scopeName(s.scopeCaption) + QStringLiteral("，双击搜索内容输入框可清空其文字。");
    case HintRule::ScopeExclusionLabel:
        return QStringLiteral("搜索不含有后面关键字的报告单，当前搜索范围为") + scopeName(s.scopeCaption) + QStringLiteral("。");
    case HintRule::Paper:
        // paperA4 stays false without settings, so the 16开 wording is the fallback.
        return (s.paperA4 ? QStringLiteral("当前按A4纸规格打印，") : QStringLiteral("当前按16开纸规格打印，"))
            + QStringLiteral("右击<打印报告>按钮可以设置打印纸张大小。");
    case HintRule::Address:
        // The caption is inserted as shown, so a retitled label gets its own title in the hint;
        // when no label is found it stays 地址.
        return QStringLiteral("右击<") + s.addressCaption + QStringLiteral(">标签，可选择“地址/住院号/门诊号/床号/部位”等标题。");
    case HintRule::FindingsLabel:
        // Worked example in the small layout with the button not always shown: x 440 reaches 438
        // and gives the template button hint, while x 437 gives the double-click clear hint. With
        // the button always shown, the clear hint comes at every x.
        if (!s.templateButtonAlwaysShown && s.findingsLabelX >= templateButtonReach(view))
            return QString::fromUtf16(kTemplateButtonHint);
        return QString::fromUtf16(kFindingsClearHint);
    case HintRule::TemplateOrganBox:
        // templateEditMode comes from the check state of 个人模板编辑选择框; unticked, the window gets a
        // shorter wording than the large layout's pane.
        return byMode(s.templateEditMode, u"每个模板保存后，模板树没有的项目会自动添加，同名的项目将覆盖更新。",
            window ? u"当前调用状态下修改文字不影响原模板。双击可清空其内容。"
                   : u"当前调用状态下修改文字不影响原模板。双击器官输入框可清空其内容。");
    case HintRule::TemplateDiseaseBox:
        return byMode(s.templateEditMode, u"每个模板保存后，模板树没有的项目会自动添加，同名的项目将覆盖更新。",
            window ? u"当前调用状态下修改文字不影响原模板。双击可清空其内容。"
                   : u"当前调用状态下修改文字不影响原模板。双击疾病输入框可清空其内容。");
    case HintRule::TemplateDescriptionBox:
        // In call mode the window's wording also mentions the right-click menu, and the pane's
        // does not.
        return byMode(s.templateEditMode, u"双击描述输入框可清空其内容，右击描述输入框可弹出菜单。",
            window ? u"当前调用状态下修改文字不影响原模板。双击可清空其内容，右击描述输入框可弹出菜单。"
                   : u"当前调用状态下修改文字不影响原模板。双击描述输入框可清空其内容。");
    case HintRule::TemplateConclusionBox:
        return byMode(s.templateEditMode, u"双击结论输入框可清空其内容，右击结论输入框可弹出菜单。",
            window ? u"当前调用状态下修改文字不影响原模板。双击可清空其内容，右击结论输入框可弹出菜单。"
                   : u"当前调用状态下修改文字不影响原模板。双击结论输入框可清空其内容。");
    case HintRule::TemplateConfirmButton:
        return byMode(s.templateEditMode, u"保存上述模板",
            window ? u"点击<调用>按钮把当前描述和结论分别加到主界面超声所见及超声提示中"
                   : u"点击<调用>按钮把当前描述和结论分别加到超声所见及超声提示中");
    case HintRule::NoteNameBox:
        // Note rules use noteEditMode and share each wording between the pane and the window.
        return byMode(s.noteEditMode, u"每个备注保存后，备注树没有的项目会自动添加，同名的项目将覆盖更新。",
            u"当前调用状态下修改文字不影响原备注。双击可清空其内容。");
    case HintRule::NoteContentBox:
        return byMode(s.noteEditMode, u"双击备注输入框可清空其内容，右击备注输入框可弹出菜单。",
            u"当前调用状态下修改文字不影响原备注。右击备注输入框可弹出菜单。");
    case HintRule::NoteConfirmButton:
        return byMode(s.noteEditMode, u"保存上述备注", u"点击<调用>按钮把当前备注加到主界面备注中");
    case HintRule::PictureList:
        // Off every item the result is empty, which clears the hint even while the mouse is over
        // the list.
        return s.overListItem
            ? QStringLiteral("图片列表中的图片可以直接拖放到诊断图片框中。双击图片列表框中某图片，可展开查看该图片。")
            : QString();
    }
    // Reached only for a rule value outside the enumerators, and then the hint is empty.
    return {};
}

} // namespace hc::ui
