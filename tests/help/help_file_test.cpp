/*
 * Tests for the help file the program carries: its embedded bytes, what the archive holds, and how
 * the `HelpFile` check keeps a copy on disk. The `CarriedHelpFile` tests open the embedded bytes
 * with `ChmArchive`. They compare its objects with the page sources on disk, resolve every link,
 * and parse the `/#SYSTEM` entries, sitemaps and PNG chunks the way a viewer would. The
 * `HelpFileCheck` tests start each time from an empty temporary run directory. They damage or
 * block the file on disk, then check which result `check()` reports and what `open()` serves.
 */
#include "help/chm_archive.h"
#include "help/help_file.h"
#include "help/help_pages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtEndian>

#include <map>

namespace {

using hc::help::ChmArchive;
using hc::help::HelpFile;
using Result = HelpFile::CheckResult;

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// non-empty expected content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate makes shorter content fully replace a longer file. A failed `ASSERT_TRUE` here returns
// only from this helper, not from the calling test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Every file under the page sources, as object paths ("/参考值.htm", "/images/login.png").
QStringList pageSources()
{
    // Paths are relative to the page root with a leading `/` added, the form the archive uses for
    // object names.
    QStringList objects;
    const QDir root(QStringLiteral(HC_HELP_PAGES_DIR));
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        objects << QLatin1Char('/') + root.relativeFilePath(it.next());
    return objects;
}

// A page's text, decoded by the charset it declares.
QString htmlText(const QByteArray& bytes)
{
    // The decoder follows the charset the page declares. If it is invalid the text is empty, so
    // that page yields no references.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    return decoder.isValid() ? decoder.decode(bytes) : QString();
}

TEST(CarriedHelpFile, IsTheCommittedFileWithItsDigest)
{
    // The digest is compared as MD5 hex, which is why it must be exactly 32 characters.
    const QByteArray carried = hc::help::carriedHelpFile();
    ASSERT_FALSE(carried.isEmpty());
    EXPECT_EQ(carried, readAll(QStringLiteral(HC_HELP_FILE_SOURCE)));
    EXPECT_EQ(hc::help::md5Hex(carried), hc::help::carriedHelpFileDigest());
    EXPECT_EQ(hc::help::carriedHelpFileDigest().size(), 32);
}

// A page edited without rebuilding the help file (help/build_chm.sh) fails here.
TEST(CarriedHelpFile, HoldsEveryPageSourceAsItIs)
{
    // Beyond the page sources, every page offered by the knowledge and help choices must also
    // exist as an object.
    const auto archive = ChmArchive::openBytes(hc::help::carriedHelpFile());
    ASSERT_TRUE(archive);
    const QStringList sources = pageSources();
    ASSERT_FALSE(sources.isEmpty());
    for (const QString& object : sources) {
        const auto bytes = archive->read(object);
        ASSERT_TRUE(bytes) << object.toStdString() << " is missing";
        EXPECT_EQ(*bytes, readAll(QStringLiteral(HC_HELP_PAGES_DIR) + object)) << object.toStdString();
    }
    for (const auto& choices : { hc::help::knowledgeChoices(), hc::help::helpChoices() })
        for (const auto& choice : choices)
            EXPECT_TRUE(archive->read(QString::fromUtf16(choice.page))) << QString::fromUtf16(choice.page).toStdString();
}

// Links and pictures of every page lead to objects inside the file.
TEST(CarriedHelpFile, ReferencesOfEveryPageResolve)
{
    const auto archive = ChmArchive::openBytes(hc::help::carriedHelpFile());
    ASSERT_TRUE(archive);
    const QStringList objects = archive->objects();
    // Group 1 is the target up to any `#`, and group 2 the optional fragment. An empty group 1
    // means a link within the same page.
    const QRegularExpression reference(QStringLiteral(R"((?:href|src)="([^"#]*)(#[^"]*)?")"));
    int checked = 0;
    for (const QString& object : objects) {
        if (!object.endsWith(QStringLiteral(".htm")))
            continue;
        const QString html = htmlText(*archive->read(object));
        auto it = reference.globalMatch(html);
        while (it.hasNext()) {
            const QString target = it.next().captured(1);
            if (target.isEmpty())
                continue; // an anchor on the same page
            // Prepending `/` turns a target such as `images/login.png` into an object path like
            // `/images/login.png`.
            const QString path = QFileInfo(QStringLiteral("/") + target).filePath();
            EXPECT_TRUE(objects.contains(path)) << object.toStdString() << " -> " << target.toStdString();
            ++checked;
        }
    }
    // A floor on the matches, so a regex or decoding failure cannot pass by finding nothing.
    EXPECT_GT(checked, 20);
}

// ---- the file as a help viewer reads it

// The entries of the /#SYSTEM object by code: 0 contents file, 1 index file, 2 default
// topic, 3 title, 4 language and flags.
std::map<int, QByteArray> systemEntries(const ChmArchive& archive)
{
    // Skips a 4-byte header, then reads records of little-endian code (u16), length (u16) and
    // data. Example: a record at 4 with length 10 puts the next record at 18. The loop stops when
    // fewer than 4 bytes remain, `mid` clamps an overrunning length, and a repeated code keeps its
    // last value. A missing `/#SYSTEM` gives an empty map.
    std::map<int, QByteArray> entries;
    const auto system = archive.read(QStringLiteral("/#SYSTEM"));
    if (!system)
        return entries;
    const QByteArray& b = *system;
    for (qsizetype at = 4; at + 4 <= b.size();) {
        const int code = qFromLittleEndian<quint16>(b.constData() + at);
        const qsizetype length = qFromLittleEndian<quint16>(b.constData() + at + 2);
        entries[code] = b.mid(at + 4, length);
        at += 4 + length;
    }
    return entries;
}

QString fromGbk(const QByteArray& bytes)
{
    // Empty if no GBK codec exists, which is why the test first asserts that the codec is valid.
    QStringDecoder decoder("GBK");
    return decoder.isValid() ? decoder.decode(bytes) : QString();
}

// A string entry without its terminating NUL.
QByteArray text(const QByteArray& entry)
{
    // Removes at most one trailing NUL.
    return entry.endsWith('\0') ? entry.chopped(1) : entry;
}

// The "Name" and "Local" pairs of a sitemap (contents or index), as GBK text.
QList<std::pair<QString, QString>> sitemapItems(const QByteArray& gbk)
{
    // Only a Name param directly followed by a Local param in exactly this form is matched. Items
    // written in another order or spacing are skipped.
    QList<std::pair<QString, QString>> items;
    const QRegularExpression item(
        QStringLiteral(R"re(name="Name" value="([^"]*)"><param name="Local" value="([^"]*)")re"));
    auto it = item.globalMatch(fromGbk(gbk));
    while (it.hasNext()) {
        const auto m = it.next();
        items.append({ m.captured(1), m.captured(2) });
    }
    return items;
}

TEST(CarriedHelpFile, TitleContentsAndIndexAreGbkAsItsLanguageSays)
{
    const auto archive = ChmArchive::openBytes(hc::help::carriedHelpFile());
    ASSERT_TRUE(archive);
    ASSERT_TRUE(QStringDecoder("GBK").isValid());
    const auto system = systemEntries(*archive);
    ASSERT_TRUE(system.count(4));
    // The first u32 of entry 4 is the language id.
    EXPECT_EQ(qFromLittleEndian<quint32>(system.at(4).constData()), 0x0804u)
        << "Chinese (PRC), code page 936";
    const QByteArray title = text(system.at(3));
    EXPECT_EQ(fromGbk(title), QStringLiteral("泓澈超声工作站使用帮助"));
    // The title must not be stored as UTF-8 bytes, only as GBK.
    EXPECT_NE(title, QStringLiteral("泓澈超声工作站使用帮助").toUtf8());
    EXPECT_EQ(fromGbk(text(system.at(2))), QStringLiteral("帮助首页.htm"));

    const QStringList objects = archive->objects();
    // Entries 0 and 1 name the contents and index files in plain ASCII. Each sitemap must declare
    // gb2312, hold at least 14 items, and have each Local resolve to an object.
    for (const auto& [code, sitemap] : { std::pair { 0, "toc.hhc" }, std::pair { 1, "index.hhk" } }) {
        SCOPED_TRACE(sitemap);
        ASSERT_TRUE(system.count(code));
        EXPECT_EQ(text(system.at(code)), QByteArray(sitemap));
        const auto bytes = archive->read(QLatin1Char('/') + QLatin1String(sitemap));
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(bytes->contains("charset=gb2312"));
        EXPECT_FALSE(bytes->contains(QStringLiteral("软件使用").toUtf8())) << "not UTF-8";
        const auto items = sitemapItems(*bytes);
        EXPECT_GE(items.size(), 14);
        for (const auto& [name, local] : items)
            EXPECT_TRUE(objects.contains(QLatin1Char('/') + local))
                << name.toStdString() << " -> " << local.toStdString();
    }
    const auto contents = sitemapItems(*archive->read(QStringLiteral("/toc.hhc")));
    for (const auto& choices : { hc::help::knowledgeChoices(), hc::help::helpChoices() })
        for (const auto& choice : choices) {
            // Choice pages carry a leading `/`, and sitemap Locals do not.
            const QString page = QString::fromUtf16(choice.page).mid(1);
            EXPECT_TRUE(std::any_of(
                contents.begin(), contents.end(), [&](const auto& item) { return item.second == page; }))
                << page.toStdString() << " is in the contents";
        }
    // The pages are GBK as well: their titles are what the viewer lists as topics.
    for (const QString& object : objects) {
        if (!object.endsWith(QStringLiteral(".htm")))
            continue;
        const QByteArray page = *archive->read(object);
        EXPECT_TRUE(page.contains("charset=gbk")) << object.toStdString();
        // A fresh decoder for each page, so `hasError` reports only that page.
        QStringDecoder gbk("GBK");
        const QString decoded = gbk.decode(page);
        EXPECT_FALSE(gbk.hasError()) << object.toStdString();
        // The title must equal the file's base name, for example `参考值` for `/参考值.htm`.
        EXPECT_TRUE(decoded.contains(
            QStringLiteral("<title>") + QFileInfo(object).completeBaseName() + QStringLiteral("</title>")))
            << object.toStdString();
    }
    const auto index = sitemapItems(*archive->read(QStringLiteral("/index.hhk")));
    EXPECT_TRUE(index.contains(std::pair { QStringLiteral("登录"), QStringLiteral("软件使用.htm") }));
    EXPECT_TRUE(index.contains(std::pair { QStringLiteral("甲状腺"), QStringLiteral("颈部.htm") }));
}

TEST(CarriedHelpFile, HasAFullTextSearchIndex)
{
    const auto archive = ChmArchive::openBytes(hc::help::carriedHelpFile());
    ASSERT_TRUE(archive);
    const auto system = systemEntries(*archive);
    ASSERT_TRUE(system.count(4));
    ASSERT_GE(system.at(4).size(), 12);
    // With at least 12 bytes present, the u32 at offset 8 of entry 4 is the full-text search flag.
    EXPECT_EQ(qFromLittleEndian<quint32>(system.at(4).constData() + 8), 1u) << "full-text search on";
    const auto search = archive->read(QStringLiteral("/$FIftiMain"));
    ASSERT_TRUE(search);
    EXPECT_GT(search->size(), 1024);
}

// The guide names the controls by their captions: the login button reads "登录".
TEST(CarriedHelpFile, UsagePageNamesTheLoginButton)
{
    const auto archive = ChmArchive::openBytes(hc::help::carriedHelpFile());
    ASSERT_TRUE(archive);
    const QString page = htmlText(*archive->read(QStringLiteral("/软件使用.htm")));
    // The text between the first and second `<h2>`, the page's first section.
    const QString login = page.section(QStringLiteral("<h2>"), 1, 1);
    EXPECT_TRUE(login.contains(QStringLiteral("单击<span class=\"key\">登录</span>"))) << login.toStdString();
    EXPECT_FALSE(login.contains(QStringLiteral("<span class=\"key\">确定</span>"))) << login.toStdString();
}

// The pictures carry pixels only: no text chunk with a name or path of the machine
// they were taken on.
TEST(CarriedHelpFile, PicturesCarryNoText)
{
    const auto archive = ChmArchive::openBytes(hc::help::carriedHelpFile());
    ASSERT_TRUE(archive);
    int pictures = 0;
    for (const QString& object : archive->objects()) {
        if (!object.endsWith(QStringLiteral(".png")))
            continue;
        ++pictures;
        const QByteArray png = *archive->read(object);
        // Starts after the 8-byte PNG signature. Each chunk is a big-endian length, a 4-byte type,
        // the data and a 4-byte CRC, hence `12 + length`. Example: an IHDR chunk of length 13 at 8
        // puts the next chunk at 33.
        for (qsizetype at = 8; at + 8 <= png.size();) {
            const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
            const QByteArray type = png.mid(at + 4, 4);
            EXPECT_TRUE(type != "tEXt" && type != "iTXt" && type != "zTXt") << object.toStdString();
            at += 12 + length;
        }
    }
    EXPECT_GE(pictures, 4);
}

TEST(ChmArchive, RefusesWhatIsNotAHelpFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.chm"));
    // A header-like text, a missing file, all-zero bytes and the real file cut to 200 bytes must
    // all be refused.
    writeAll(path, QByteArray("ITSF not really a help file"));
    EXPECT_FALSE(ChmArchive::openFile(path));
    EXPECT_FALSE(ChmArchive::openFile(dir.filePath(QStringLiteral("missing.chm"))));
    EXPECT_FALSE(ChmArchive::openBytes(QByteArray(4096, '\0')));
    EXPECT_FALSE(ChmArchive::openBytes(hc::help::carriedHelpFile().left(200)));
}

// Members initialise in declaration order: `dir` exists before `file` takes its path, and
// `carried` is set before the damage lambdas use it. Each test gets a fresh empty directory.
class HelpFileCheck : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QByteArray carried = hc::help::carriedHelpFile();
    HelpFile file = HelpFile::inRunDirectory(dir.path());
};

TEST_F(HelpFileCheck, LivesInTheRunDirectoryUnderItsName)
{
    EXPECT_EQ(file.path(), dir.filePath(QStringLiteral("泓澈超声工作站使用帮助.chm")));
}

TEST_F(HelpFileCheck, RestoresAMissingOrAlteredFileByteForByte)
{
    // The cases run in sequence on one file, each starting from the copy the previous case
    // restored. On the first case the file does not exist yet, so the removal changes nothing.
    struct Case {
        const char* what;
        std::function<void(const QString&)> damage;
    };
    const Case cases[] = {
        { "deleted", [](const QString& p) { QFile::remove(p); } },
        { "one byte changed", [&](const QString& p) { QByteArray b = carried; b[b.size() / 2] = char(b[b.size() / 2] ^ 0x01); writeAll(p, b); } },
        { "truncated", [&](const QString& p) { writeAll(p, carried.left(carried.size() - 1)); } },
        { "one byte longer", [&](const QString& p) { writeAll(p, carried + 'x'); } },
        { "empty", [](const QString& p) { writeAll(p, {}); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage(file.path());
        // Damage must yield `Restored`, identical bytes, and then `Intact` on a second check.
        EXPECT_EQ(file.check(), Result::Restored);
        EXPECT_EQ(readAll(file.path()), carried);
        EXPECT_EQ(file.check(), Result::Intact);
    }
}

TEST_F(HelpFileCheck, LeavesAnIntactFileUntouched)
{
    // The fresh directory has no file, so the first check writes it.
    ASSERT_EQ(file.check(), Result::Restored);
    const QDateTime written = QFileInfo(file.path()).lastModified();
    // Read-only permissions plus an unchanged modification time show that an intact file is only
    // read, never rewritten.
    QFile::setPermissions(file.path(), QFile::ReadOwner | QFile::ReadUser);
    EXPECT_EQ(file.check(), Result::Intact);
    EXPECT_EQ(QFileInfo(file.path()).lastModified(), written);
}

TEST_F(HelpFileCheck, PagesShowFromTheCarriedCopyWhenTheFileCannotBeWritten)
{
    // A folder that is really a file: nothing can be written there, whoever runs the test.
    writeAll(dir.filePath(QStringLiteral("not-a-folder")), "x");
    file.setPath(dir.filePath(QStringLiteral("not-a-folder/泓澈超声工作站使用帮助.chm")));
    EXPECT_EQ(file.check(), Result::Unwritable);
    // Even after `Unwritable`, `open()` must still give an archive serving the carried pages.
    const auto archive = file.open();
    ASSERT_TRUE(archive);
    const auto page = archive->read(QStringLiteral("/参考值.htm"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(htmlText(*page).contains(QStringLiteral("超声正常参考值")));
}

TEST_F(HelpFileCheck, AnAlteredFileIsNeverReadButTheCarriedPagesAre)
{
    ASSERT_EQ(file.check(), Result::Restored);
    // Damage the middle of the file after the check, as between two radio clicks.
    QByteArray bytes = carried;
    // Overwrites bytes 0, 7, 14 and so on with `0xFF`, breaking the header as well as the middle.
    for (qsizetype i = 0; i < bytes.size(); i += 7)
        bytes[i] = char(0xFF);
    writeAll(file.path(), bytes);
    const auto archive = file.open();
    ASSERT_TRUE(archive);
    const auto page = archive->read(QStringLiteral("/颈部.htm"));
    ASSERT_TRUE(page);
    // The page served matches the source, even though the file on disk no longer holds it.
    EXPECT_EQ(*page, readAll(QStringLiteral(HC_HELP_PAGES_DIR "/颈部.htm")));
    // Reading leaves the file as it is: only showing a tab restores it.
    EXPECT_EQ(readAll(file.path()), bytes);
}

} // namespace
