/*
 * Provides the fixed geometry of the two main window layouts. A single table gives each control's
 * rectangle in its parent for both layouts. LayoutMetrics::of hands out one lazily built instance
 * per layout, whose constructor copies the matching column into a hash keyed by stem. rect looks a
 * stem up, and the address methods return hard-coded geometry chosen by the layout and a
 * threeCharacters flag.
 */
#include "ui/layout_metrics.h"

#include <QtGlobal>

namespace hc::ui {

namespace {

// One table row: the stem without a layout prefix and its rectangle in each layout.
struct Placement {
    const char16_t* stem;
    // Rectangles are in parent coordinates: 主高级选择夹 fills the client area, and 提示透明标签 ends at x 992
    // in the small layout and 1254 in the large one, inside the 1000 and 1262 widths.
    QRect small;
    // A stem listed twice would keep only its later rectangles, since QHash::insert replaces the
    // earlier value.
    QRect large;
};

// Each control's rectangle in its parent widget (x, y, width, height), small and large layout.
// Pages are the parent of the page-level controls; group boxes the parent of their content.
const Placement kPlacements[] = {
    // The window
    { u"主高级选择夹", { 0, 0, 1000, 687 }, { 0, 0, 1262, 822 } },
    { u"提示透明标签", { 372, 3, 620, 20 }, { 560, 3, 694, 20 } },

    // Page 0 登录
    { u"登录标志标签", { 300, 120, 456, 72 }, { 430, 170, 456, 72 } },
    { u"登录码标签", { 300, 222, 64, 22 }, { 430, 282, 64, 22 } },
    { u"登陆码编辑框", { 368, 220, 232, 26 }, { 498, 280, 232, 26 } },
    { u"确定登录按钮", { 608, 219, 72, 28 }, { 738, 279, 72, 28 } },
    { u"数据库标签", { 300, 264, 64, 22 }, { 430, 324, 64, 22 } },
    { u"数据库编辑框", { 368, 262, 232, 26 }, { 498, 322, 232, 26 } },
    { u"新建数据库按钮", { 608, 261, 72, 28 }, { 738, 321, 72, 28 } },
    { u"浏览数据库按钮", { 686, 261, 72, 28 }, { 816, 321, 72, 28 } },
    { u"首次使用提示标签", { 300, 304, 458, 44 }, { 430, 364, 458, 44 } },
    { u"升级提醒图片框", { 300, 358, 32, 32 }, { 430, 418, 32, 32 } },
    { u"升级数据库标签", { 336, 362, 420, 24 }, { 466, 422, 420, 24 } },

    // Page 1 诊断: the later groups keep their places and sizes
    { u"视频分组框", { 3, 26, 474, 365 }, { 3, 26, 534, 365 } },
    { u"视频标签", { 8, 16, 458, 343 }, { 38, 14, 458, 343 } },
    { u"快捷分组框", { 3, 394, 474, 152 }, { 3, 396, 630, 392 } },
    { u"诊断分组框", { 481, 2, 492, 612 }, { 638, 2, 612, 748 } },
    { u"新建按钮", { 481, 620, 100, 32 }, { 638, 755, 120, 30 } },
    { u"记录备案按钮", { 587, 620, 120, 32 }, { 764, 755, 140, 30 } },

    // 诊断分组框 content
    { u"诊断画板", { 10, 18, 472, 184 }, { 10, 18, 592, 231 } },
    { u"姓名标签", { 8, 212, 26, 20 }, { 8, 259, 26, 20 } },
    { u"姓名编辑框", { 36, 210, 62, 24 }, { 36, 257, 84, 24 } },
    { u"性别标签", { 104, 212, 26, 20 }, { 128, 259, 26, 20 } },
    { u"性别编辑框", { 132, 210, 28, 24 }, { 156, 257, 32, 24 } },
    { u"年龄标签", { 166, 212, 26, 20 }, { 196, 259, 26, 20 } },
    { u"年龄编辑框", { 194, 210, 34, 24 }, { 224, 257, 44, 24 } },
    { u"岁标签", { 230, 212, 20, 20 }, { 270, 259, 20, 20 } },
    { u"地址标签", { 254, 212, 26, 20 }, { 323, 259, 26, 20 } },
    { u"地址编辑框", { 282, 210, 90, 24 }, { 351, 257, 100, 24 } },
    { u"科室标签", { 378, 212, 26, 20 }, { 460, 259, 26, 20 } },
    { u"送检科室组合框", { 404, 210, 82, 24 }, { 488, 257, 114, 24 } },
    // The findings label spans the box: its right end shows the personal template button.
    { u"超声所见透明标签", { 8, 238, 478, 18 }, { 8, 285, 596, 18 } },
    { u"超声所见编辑框", { 8, 256, 478, 140 }, { 8, 303, 596, 196 } },
    { u"超声提示透明标签", { 8, 400, 160, 18 }, { 8, 503, 160, 18 } },
    { u"超声提示编辑框", { 8, 418, 478, 92 }, { 8, 521, 596, 122 } },
    { u"备注透明标签", { 8, 514, 160, 18 }, { 8, 647, 160, 18 } },
    // The notes box holds two whole lines of the default report font (the usual note).
    { u"备注编辑框", { 8, 532, 478, 46 }, { 8, 665, 596, 46 } },
    { u"检查日期标签", { 8, 586, 50, 20 }, { 8, 720, 56, 20 } },
    { u"检查日期框", { 58, 584, 140, 24 }, { 64, 718, 164, 24 } },
    { u"送检医师标签", { 202, 586, 50, 20 }, { 236, 720, 56, 20 } },
    { u"送检医师组合框", { 252, 584, 90, 24 }, { 292, 718, 122, 24 } },
    { u"检查医师标签", { 346, 586, 50, 20 }, { 424, 720, 56, 20 } },
    { u"检查医师组合框", { 396, 584, 90, 24 }, { 480, 718, 122, 24 } },

    // Pages 4 知识 and 5 帮助: the radio group and the viewer of the help pages
    { u"知识分组框", { 3, 2, 112, 316 }, { 3, 2, 132, 316 } },
    { u"知识超文本浏览框", { 120, 6, 874, 646 }, { 140, 6, 1115, 782 } },
    { u"帮助分组框", { 3, 2, 112, 116 }, { 3, 2, 132, 116 } },
    { u"帮助超文本浏览框", { 120, 6, 874, 646 }, { 140, 6, 1115, 782 } },

    // Page 2 记录
    { u"记录树型框", { 3, 3, 190, 648 }, { 3, 3, 210, 784 } },
    { u"记录诊断分组框", { 197, 2, 492, 612 }, { 217, 2, 612, 748 } },
    { u"搜索分组框", { 694, 2, 300, 650 }, { 833, 2, 422, 786 } },

    // 记录诊断分组框 content
    { u"记录画板", { 10, 18, 472, 184 }, { 10, 18, 592, 231 } },
    { u"记录姓名标签", { 8, 212, 26, 20 }, { 8, 259, 26, 20 } },
    { u"记录姓名编辑框", { 36, 210, 62, 24 }, { 36, 257, 84, 24 } },
    { u"记录性别标签", { 104, 212, 26, 20 }, { 128, 259, 26, 20 } },
    { u"记录性别编辑框", { 132, 210, 28, 24 }, { 156, 257, 32, 24 } },
    { u"记录年龄标签", { 166, 212, 26, 20 }, { 196, 259, 26, 20 } },
    { u"记录年龄编辑框", { 194, 210, 34, 24 }, { 224, 257, 44, 24 } },
    { u"记录岁标签", { 230, 212, 20, 20 }, { 270, 259, 20, 20 } },
    { u"记录地址标签", { 254, 212, 26, 20 }, { 323, 259, 26, 20 } },
    { u"记录地址编辑框", { 282, 210, 90, 24 }, { 351, 257, 106, 24 } },
    { u"记录科室标签", { 378, 212, 26, 20 }, { 466, 259, 26, 20 } },
    { u"记录科室编辑框", { 404, 210, 82, 24 }, { 494, 257, 108, 24 } },
    { u"记录描述标签", { 8, 238, 160, 18 }, { 8, 285, 160, 18 } },
    { u"记录描述编辑框", { 8, 256, 478, 140 }, { 8, 303, 596, 196 } },
    { u"记录结论标签", { 8, 400, 160, 18 }, { 8, 503, 160, 18 } },
    { u"记录结论编辑框", { 8, 418, 478, 92 }, { 8, 521, 596, 122 } },
    { u"记录备注标签", { 8, 514, 160, 18 }, { 8, 647, 160, 18 } },
    { u"记录备注编辑框", { 8, 532, 478, 46 }, { 8, 665, 596, 46 } },
    { u"记录日期标签", { 8, 586, 50, 20 }, { 8, 720, 56, 20 } },
    { u"记录日期框", { 58, 584, 140, 24 }, { 64, 718, 164, 24 } },
    { u"记录送检医师标签", { 202, 586, 50, 20 }, { 236, 720, 56, 20 } },
    { u"记录送检医师编辑框", { 252, 584, 90, 24 }, { 292, 718, 122, 24 } },
    { u"记录检查医师标签", { 346, 586, 50, 20 }, { 424, 720, 56, 20 } },
    { u"记录检查医师编辑框", { 396, 584, 90, 24 }, { 480, 718, 122, 24 } },
};

} // namespace

const LayoutMetrics& LayoutMetrics::of(LayoutKind kind)
{
    // Function-local statics are built once on first use, with thread-safe initialization, and
    // live until exit, so the returned reference never dangles.
    static const LayoutMetrics small(LayoutKind::Small);
    static const LayoutMetrics large(LayoutKind::Large);
    // Any value other than Small yields the large metrics.
    return kind == LayoutKind::Small ? small : large;
}

// The client size equals the 主高级选择夹 rectangle of the same layout; the large capture offset (38,
// 14) equals the large position of 视频标签.
LayoutMetrics::LayoutMetrics(LayoutKind kind)
    : m_kind(kind)
    , m_client(kind == LayoutKind::Small ? QSize(1000, 687) : QSize(1262, 822))
    , m_captureOffset(kind == LayoutKind::Small ? QPoint(11, 42) : QPoint(38, 14))
{
    // Copies one column of the table, converting each zero-terminated stem to a QString key.
    for (const Placement& p : kPlacements)
        m_rects.insert(QString::fromUtf16(p.stem), kind == LayoutKind::Small ? p.small : p.large);
}

QRect LayoutMetrics::rect(const QString& stem) const
{
    const auto it = m_rects.constFind(stem);
    // Debug builds stop here with the stem as the message; with QT_NO_DEBUG the assertion vanishes
    // and an unknown stem yields an empty QRect.
    Q_ASSERT_X(it != m_rects.constEnd(), "LayoutMetrics::rect", qPrintable(stem));
    return it == m_rects.constEnd() ? QRect() : *it;
}

AddressGeometry LayoutMetrics::entryAddress(bool threeCharacters) const
{
    // The small layout sets six fields and the large three, and fields left out take the struct's
    // defaults. With the flag set, every small value moves by 10: 26 to 36, 282 to 292, 378 to
    // 388, 404 to 414 and 82 to 72. The unflagged values match the table, e.g. 地址编辑框 x 282 and
    // 送检科室组合框 x 404, width 82.
    if (m_kind == LayoutKind::Small)
        return threeCharacters ? AddressGeometry { 36, 292, -1, 388, 414, 72 }
                               : AddressGeometry { 26, 282, -1, 378, 404, 82 };
    // 351 and 100 are the x and width of the large 地址编辑框; the flag adds 10 to x and takes 10 from
    // the width, keeping the right edge at 451.
    return threeCharacters ? AddressGeometry { 36, 361, 90 } : AddressGeometry { 26, 351, 100 };
}

AddressGeometry LayoutMetrics::recordAddress(bool threeCharacters) const
{
    // The table places the small record controls at the same rectangles as the entry controls, so
    // the entry geometry is reused.
    if (m_kind == LayoutKind::Small)
        return entryAddress(threeCharacters);
    // The large record values follow 记录地址编辑框 at x 351, width 106 and right edge 457; the flag
    // again trades 10 of width for x.
    return threeCharacters ? AddressGeometry { 36, 361, 96 } : AddressGeometry { 26, 351, 106 };
}

} // namespace hc::ui
