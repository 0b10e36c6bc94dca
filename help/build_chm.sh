#!/usr/bin/env bash
# Builds resources/泓澈超声工作站使用帮助.chm from help/pages with chmcmd (Debian: fp-utils).
#   help/build_chm.sh            compile the pages as they are
#   help/build_chm.sh --shots    first retake the workstation pictures in help/pages/images
#                                (builds hcultws-help-shots into $HC_SHOTS_BUILD, default build-help-shots/)
# The compiled file is committed; the program carries it and checks it by its MD5 digest,
# which CMake takes from the file at the next configure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pages="$root/help/pages"
out="$root/resources/泓澈超声工作站使用帮助.chm"

if [[ "${1:-}" == "--shots" ]]; then
  shots_build="${HC_SHOTS_BUILD:-$root/build-help-shots}"
  cmake -S "$root" -B "$shots_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHC_HELP_SHOTS=ON >/dev/null
  cmake --build "$shots_build" -j2 --target hcultws-help-shots
  QT_QPA_PLATFORM=offscreen "$shots_build/hcultws-help-shots" "$pages/images"
fi

command -v chmcmd >/dev/null || { echo "chmcmd is missing: apt-get install fp-utils" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$pages"/. "$work/"
cd "$work"

# The file's language is Chinese (PRC), code page 936: its title, contents and index are
# GBK text, as the viewer reads them; so are the pages (charset=gbk), whose titles become
# the topic names the viewer lists.
gbk() { iconv -f UTF-8 -t GBK; }
sitemap_head='<html><head><meta http-equiv="Content-Type" content="text/html; charset=gb2312"></head><body>'

# Table of contents in the order of the tabs' radio buttons.
toc_pages=(帮助首页 物理连接 软件使用 鼠标操作 参考值 头颅 颈部 胸部 腹部 外阴 四肢 体表 妇科 孕产)
{
  echo "$sitemap_head"
  echo '<ul>'
  for p in "${toc_pages[@]}"; do
    echo "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"$p\"><param name=\"Local\" value=\"$p.htm\"></object>"
  done
  echo '</ul></body></html>'
} | gbk > toc.hhc

# Index: keyword and page. GB2312 orders its common characters by pinyin, so sorting the
# GBK lines bytewise gives the order a reader looks them up in.
index_entries=(
  登录:软件使用 新建数据库:软件使用 新建检查:软件使用 患者资料:软件使用 采集图像:软件使用
  F4键:鼠标操作 快捷模板:软件使用 快速描述:软件使用 快速结论:软件使用 快速备注:软件使用
  个人模板:软件使用 记录备案:软件使用 打印报告:软件使用 纸张:软件使用 记录树:软件使用
  搜索:软件使用 导出EXCEL:软件使用 鼠标操作:鼠标操作 右键菜单:鼠标操作 拖放图片:鼠标操作
  视频设备:物理连接 视频文件:物理连接 采集区域:物理连接 采集方式:物理连接 打印机:物理连接
  参考值:参考值 头颅:头颅 新生儿颅脑:头颅 眼部:头颅 颈部:颈部 甲状腺:颈部 甲状旁腺:颈部
  涎腺:颈部 颈部淋巴结:颈部 颈动脉:颈部 胸部:胸部 乳腺:胸部 胸腔:胸部 心脏:胸部
  腹部:腹部 肝脏:腹部 胆囊:腹部 胆管:腹部 胰腺:腹部 脾脏:腹部 肾脏:腹部 膀胱:腹部
  胃肠:腹部 阑尾:腹部 外阴:外阴 阴囊:外阴 睾丸:外阴 前列腺:外阴 精囊:外阴
  四肢:四肢 下肢动脉:四肢 下肢静脉:四肢 肌肉骨骼:四肢 体表:体表 妇科:妇科 标准切面:妇科
  排卵监测:妇科 孕产:孕产 早孕期:孕产 中晚孕期:孕产
)
{
  echo "$sitemap_head" | gbk
  echo '<ul>'
  for e in "${index_entries[@]}"; do
    echo "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"${e%%:*}\"><param name=\"Local\" value=\"${e#*:}.htm\"></object>"
  done | gbk | LC_ALL=C sort
  echo '</ul></body></html>'
} > index.hhk

# The options are GBK like the strings they become; the file list names the files as
# they lie on disk. The text index is kept as it is: chmcmd's binary index would look
# its GBK page names up among the UTF-8 file names and miss them.
{
  {
    echo '[OPTIONS]'
    echo 'Compatibility=1.1 or later'
    echo 'Compiled file=help.chm'
    echo 'Contents file=toc.hhc'
    echo 'Index file=index.hhk'
    echo 'Binary Index=No'
    echo 'Default topic=帮助首页.htm'
    echo 'Full-text search=Yes'
    echo 'Language=0x804 Chinese (PRC)'
    echo 'Title=泓澈超声工作站使用帮助'
    echo
  } | gbk
  echo '[FILES]'
  find . -type f ! -name '*.hhp' ! -name '*.hhc' ! -name '*.hhk' | sed 's|^\./||' | LC_ALL=C sort
} > project.hhp

chmcmd --no-html-scan project.hhp >chmcmd.log 2>&1 || { cat chmcmd.log >&2; exit 1; }
cp help.chm "$out"
echo "$out: $(stat -c %s "$out") bytes, md5 $(md5sum "$out" | cut -d' ' -f1)"
