/*
 * Fixed tables pair each radio button of the 知识 and 帮助 tabs with its caption and the absolute
 * help-file page it shows; they are handed out as spans over static arrays.
 */
#include "help/help_pages.h"

namespace hc::help {

namespace {

constexpr HelpPageChoice kKnowledge[] = {
    { u"参考值单选框", u"参考值", u"/参考值.htm" },
    { u"头颅单选框", u"头颅", u"/头颅.htm" },
    { u"颈部单选框", u"颈部", u"/颈部.htm" },
    { u"胸部单选框", u"胸部", u"/胸部.htm" },
    { u"腹部单选框", u"腹部", u"/腹部.htm" },
    { u"外阴单选框", u"外阴", u"/外阴.htm" },
    { u"四肢单选框", u"四肢", u"/四肢.htm" },
    { u"体表单选框", u"体表", u"/体表.htm" },
    { u"妇科单选框", u"妇科", u"/妇科.htm" },
    { u"孕产单选框", u"孕产", u"/孕产.htm" },
};

// Caption and page file name differ here, so a page path cannot be derived from its caption.
constexpr HelpPageChoice kHelp[] = {
    { u"欢迎使用单选框", u"欢迎使用", u"/帮助首页.htm" },
    { u"设备连接单选框", u"设备连接", u"/物理连接.htm" },
    { u"使用方法单选框", u"软件使用", u"/软件使用.htm" },
};

} // namespace

std::span<const HelpPageChoice> knowledgeChoices()
{
    return kKnowledge;
}

std::span<const HelpPageChoice> helpChoices()
{
    return kHelp;
}

} // namespace hc::help
