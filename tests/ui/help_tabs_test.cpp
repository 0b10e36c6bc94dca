// The 知识 and 帮助 tabs: the help file beside the program is checked and restored when
// a tab is shown, each radio button shows its page, and links and pictures inside
// the help file work.

#include "help/help_file.h"
#include "ui/help_browser.h"
#include "ui_test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>

using namespace hc::ui;
using namespace hc::ui::test;

namespace {

// Returns an empty array when the file cannot be opened, so a deleted help file reads as empty
// here instead of failing inside the helper.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate makes the altered bytes replace the old file whole. A failed QVERIFY here returns only
// from this helper, and the calling test then goes on.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Where the link with this target is drawn in the viewer, in viewport coordinates.
QPoint linkPosition(QTextBrowser& browser, const QString& href)
{
    // Walks every fragment of every block and stops at the first fragment whose anchor target
    // equals href exactly, so the relative form written in the page is what must be passed.
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href)
                continue;
            // The cursor goes one character into the fragment, inside the link, rather than onto
            // its first position, which borders the text before it.
            QTextCursor cursor(browser.document());
            cursor.setPosition(fragment.position() + 1);
            // Scrolling the cursor into view matters: a link below the fold would give a point
            // outside the viewport, and the click would land on nothing.
            browser.setTextCursor(cursor);
            browser.ensureCursorVisible();
            return browser.cursorRect(cursor).center();
        }
    }
    // (-1, -1) means no such link; callers check x() >= 0 before clicking.
    return { -1, -1 };
}

} // namespace

class HelpTabsTest : public QObject {
    Q_OBJECT

private:
    // A workstation whose help file lives in its own folder.
    struct Fixture {
        // The window pointer comes from open(), so the help path can only be set after it. Every
        // test then deletes or rewrites that file without touching any other copy.
        explicit Fixture(LayoutKind kind)
            : ws(kind)
        {
            window = &ws.open();
            window->helpFile().setPath(ws.path(QStringLiteral("泓澈超声工作站使用帮助.chm")));
        }
        QString helpPath() const { return window->helpFile().path(); }
        HelpBrowser* browser(const QString& stem) const { return ws.find<HelpBrowser>(stem); }
        Workstation ws;
        // Points into ws, which owns the window; ws is declared first, so it is built before this
        // pointer is taken.
        MainWindow* window;
    };

    // Data rows for the tests whose only parameter is the layout.
    static void layouts()
    {
        QTest::addColumn<LayoutKind>("kind");
        QTest::newRow("small") << LayoutKind::Small;
        QTest::newRow("large") << LayoutKind::Large;
    }

private slots:
    // Six rows: each layout with a deleted file and with a one-byte change on 帮助, plus a deleted
    // file on 知识. Each row also gives the browser and the page that tab opens on.
    void showingATabRestoresTheHelpFile_data()
    {
        QTest::addColumn<LayoutKind>("kind");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("deleted"); // else one byte is changed
        QTest::addColumn<QString>("browserStem");
        QTest::addColumn<QString>("page");
        for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
            const char* name = kind == LayoutKind::Small ? "small" : "large";
            QTest::addRow("%s deleted, 帮助", name) << kind << int(MainWindow::HelpTab) << true
                                                  << QStringLiteral("帮助超文本浏览框") << QStringLiteral("/帮助首页.htm");
            QTest::addRow("%s one byte, 帮助", name) << kind << int(MainWindow::HelpTab) << false
                                                   << QStringLiteral("帮助超文本浏览框") << QStringLiteral("/帮助首页.htm");
            QTest::addRow("%s deleted, 知识", name) << kind << int(MainWindow::KnowledgeTab) << true
                                                  << QStringLiteral("知识超文本浏览框") << QStringLiteral("/参考值.htm");
        }
    }
    void showingATabRestoresTheHelpFile()
    {
        QFETCH(LayoutKind, kind);
        QFETCH(int, tab);
        QFETCH(bool, deleted);
        QFETCH(QString, browserStem);
        QFETCH(QString, page);
        Fixture f(kind);
        // The bytes the program carries; the file on disk must equal these once a tab has been
        // shown.
        const QByteArray carried = hc::help::carriedHelpFile();
        if (deleted) {
            QFile::remove(f.helpPath());
        } else {
            QByteArray altered = carried;
            // XOR with 0x20 changes one byte and keeps the size, for example 0x41 becomes 0x61.
            // Restoring must therefore compare content, not just existence or length. Needs at
            // least 1001 carried bytes.
            altered[1000] = char(altered[1000] ^ 0x20);
            writeAll(f.helpPath(), altered);
        }
        // 知识 opens only after login; the lock is not what is tested here.
        f.window->pages()->setTabEnabled(MainWindow::KnowledgeTab, true);
        // Showing the tab is the only step between spoiling the file and the checks, so this
        // switch must check and restore the file.
        f.window->pages()->setCurrentIndex(tab);
        // Byte-for-byte equality covers both cases: the deleted file was recreated, and the
        // changed byte was put back.
        QCOMPARE(readAll(f.helpPath()), carried);
        HelpBrowser* browser = f.browser(browserStem);
        QVERIFY(browser);
        QCOMPARE(browser->currentPage(), page);
        // The page must be read from the restored file at this very path, in the its:<path>::
        // form.
        QVERIFY(browser->source().toString().startsWith(QStringLiteral("its:") + f.helpPath() + QStringLiteral("::")));
        // More than 100 characters shows real page text was loaded, not an empty or error page.
        QVERIFY(browser->toPlainText().size() > 100);
    }

    // Per layout there are ten 知识 rows and three 帮助 rows, 26 in all. Each row is named by its
    // caption and carries the heading its page must contain.
    void eachRadioButtonShowsItsPageAtOnce_data()
    {
        QTest::addColumn<LayoutKind>("kind");
        QTest::addColumn<QString>("radioStem");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("browserStem");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("heading");
        // The literals are UTF-16 so the Chinese text passes through QString::fromUtf16 unchanged.
        struct Row {
            const char16_t* stem;
            const char16_t* caption;
            const char16_t* page;
            const char16_t* heading;
        };
        const Row knowledge[] = {
            { u"参考值单选框", u"参考值", u"/参考值.htm", u"超声正常参考值" },
            { u"头颅单选框", u"头颅", u"/头颅.htm", u"新生儿颅脑" },
            { u"颈部单选框", u"颈部", u"/颈部.htm", u"甲状腺" },
            { u"胸部单选框", u"胸部", u"/胸部.htm", u"乳腺" },
            { u"腹部单选框", u"腹部", u"/腹部.htm", u"胆囊与胆管" },
            { u"外阴单选框", u"外阴", u"/外阴.htm", u"阴囊与睾丸" },
            { u"四肢单选框", u"四肢", u"/四肢.htm", u"下肢动脉" },
            { u"体表单选框", u"体表", u"/体表.htm", u"脂肪瘤" },
            { u"妇科单选框", u"妇科", u"/妇科.htm", u"排卵监测" },
            { u"孕产单选框", u"孕产", u"/孕产.htm", u"早孕期" },
        };
        const Row help[] = {
            { u"欢迎使用单选框", u"欢迎使用", u"/帮助首页.htm", u"欢迎使用泓澈超声工作站" },
            { u"设备连接单选框", u"设备连接", u"/物理连接.htm", u"连接视频采集设备" },
            { u"使用方法单选框", u"软件使用", u"/软件使用.htm", u"一次检查的全过程" },
        };
        for (LayoutKind kind : { LayoutKind::Small, LayoutKind::Large }) {
            const char* name = kind == LayoutKind::Small ? "small" : "large";
            for (const Row& r : knowledge)
                QTest::addRow("%s %s", name, qPrintable(QString::fromUtf16(r.caption)))
                    << kind << QString::fromUtf16(r.stem) << QString::fromUtf16(r.caption)
                    << QStringLiteral("知识超文本浏览框") << QString::fromUtf16(r.page) << QString::fromUtf16(r.heading);
            for (const Row& r : help)
                QTest::addRow("%s %s", name, qPrintable(QString::fromUtf16(r.caption)))
                    << kind << QString::fromUtf16(r.stem) << QString::fromUtf16(r.caption)
                    << QStringLiteral("帮助超文本浏览框") << QString::fromUtf16(r.page) << QString::fromUtf16(r.heading);
        }
    }
    void eachRadioButtonShowsItsPageAtOnce()
    {
        QFETCH(LayoutKind, kind);
        QFETCH(QString, radioStem);
        QFETCH(QString, caption);
        QFETCH(QString, browserStem);
        QFETCH(QString, page);
        QFETCH(QString, heading);
        Fixture f(kind);
        f.window->pages()->setTabEnabled(MainWindow::KnowledgeTab, true);
        // The tab that owns the browser is chosen from the browser's stem, so that the page switch
        // that restores the file happens before the file is spoiled.
        f.window->pages()->setCurrentIndex(browserStem.startsWith(QStringLiteral("知识")) ? MainWindow::KnowledgeTab
                                                                                      : MainWindow::HelpTab);
        // Altered since the tab was shown: the click shows the page all the same and
        // leaves the file to the next tab switch.
        QByteArray altered = hc::help::carriedHelpFile();
        // Flips the lowest bit of the middle byte; for a 2000-byte file that is index 1000.
        altered[altered.size() / 2] = char(altered[altered.size() / 2] ^ 0x01);
        writeAll(f.helpPath(), altered);

        auto* radio = f.ws.find<QRadioButton>(radioStem);
        QVERIFY(radio);
        QCOMPARE(radio->text(), caption);
        // Pressed 8 pixels from the left at half height, on the button itself, as a user clicks
        // it, rather than a programmatic click().
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
        QVERIFY(radio->isChecked());
        HelpBrowser* browser = f.browser(browserStem);
        QCOMPARE(browser->currentPage(), page);
        QVERIFY2(browser->toPlainText().contains(heading), qPrintable(browser->toPlainText().left(200)));
        // The click must leave the altered file as it is; only a tab switch restores it.
        QCOMPARE(readAll(f.helpPath()), altered);
    }

    void theTickedRadioButtonDecidesThePageOfTheTab_data() { layouts(); }
    // The checked radio button is remembered across tab switches, and a file deleted while away is
    // restored on return.
    void theTickedRadioButtonDecidesThePageOfTheTab()
    {
        QFETCH(LayoutKind, kind);
        Fixture f(kind);
        f.window->pages()->setCurrentIndex(MainWindow::HelpTab);
        QCOMPARE(f.browser(QStringLiteral("帮助超文本浏览框"))->currentPage(), QStringLiteral("/帮助首页.htm"));
        // Checked while 帮助 is shown, then the test leaves for 登录 and deletes the file behind the
        // tab's back.
        f.ws.find<QRadioButton>(QStringLiteral("设备连接单选框"))->click();
        f.window->pages()->setCurrentIndex(MainWindow::LoginTab);
        QFile::remove(f.helpPath());
        f.window->pages()->setCurrentIndex(MainWindow::HelpTab);
        // Back on 帮助 the page is the one checked before leaving, not the tab's first page, and the
        // file exists again.
        QCOMPARE(f.browser(QStringLiteral("帮助超文本浏览框"))->currentPage(), QStringLiteral("/物理连接.htm"));
        QVERIFY(QFile::exists(f.helpPath()));
    }

    void linksLeadBetweenPagesAndPicturesShow_data() { layouts(); }
    // Clicks a real link on the help start page and checks the target page's pictures. Then it
    // follows a link to an anchor on another 知识 page.
    void linksLeadBetweenPagesAndPicturesShow()
    {
        QFETCH(LayoutKind, kind);
        Fixture f(kind);
        f.window->pages()->setCurrentIndex(MainWindow::HelpTab);
        HelpBrowser* browser = f.browser(QStringLiteral("帮助超文本浏览框"));
        QCOMPARE(browser->currentPage(), QStringLiteral("/帮助首页.htm"));

        // The link target is written relative in the page, while currentPage() reports it with a
        // leading slash.
        const QPoint link = linkPosition(*browser, QStringLiteral("软件使用.htm"));
        QVERIFY(link.x() >= 0);
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, link);
        QCOMPARE(browser->currentPage(), QStringLiteral("/软件使用.htm"));

        // The workflow page shows its pictures of the workstation.
        int pictures = 0;
        // Every image fragment of the workflow page must load through the browser itself and
        // decode to a picture wider than 400 px; the name of a picture that fails is reported.
        for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) {
                    const QString name = it.fragment().charFormat().toImageFormat().name();
                    const QVariant image = browser->loadResource(QTextDocument::ImageResource, QUrl(name));
                    QImage decoded;
                    QVERIFY2(decoded.loadFromData(image.toByteArray()), qPrintable(name));
                    QVERIFY(decoded.width() > 400);
                    ++pictures;
                }
        // Exactly three pictures, so a page that silently dropped one still fails.
        QCOMPARE(pictures, 3);

        // A link with an anchor on another page.
        f.window->pages()->setTabEnabled(MainWindow::KnowledgeTab, true);
        f.window->pages()->setCurrentIndex(MainWindow::KnowledgeTab);
        f.ws.find<QRadioButton>(QStringLiteral("颈部单选框"))->click();
        HelpBrowser* knowledge = f.browser(QStringLiteral("知识超文本浏览框"));
        // A link whose target carries a #carotid fragment, found on the 颈部 page.
        const QPoint anchored = linkPosition(*knowledge, QStringLiteral("参考值.htm#carotid"));
        QVERIFY(anchored.x() >= 0);
        QTest::mouseClick(knowledge->viewport(), Qt::LeftButton, {}, anchored);
        QCOMPARE(knowledge->currentPage(), QStringLiteral("/参考值.htm"));
        // A scroll value above zero shows the browser jumped to the anchor rather than opening the
        // page at its top.
        QVERIFY(knowledge->verticalScrollBar()->value() > 0);
    }
};

QTEST_MAIN(HelpTabsTest)
#include "help_tabs_test.moc"
