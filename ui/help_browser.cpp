#include "ui/help_browser.h"

#include "help/chm_archive.h"

#include <QStringDecoder>
#include <QTextDocument>

namespace hc::ui {

namespace {

const QString kPageSeparator = QStringLiteral("::");

// The object path a reference from a page leads to: relative references are resolved
// against the page's folder inside the help file.
QString resolvedPath(const QString& fromPage, const QString& reference)
{
    QUrl base;
    base.setScheme(QStringLiteral("chm"));
    base.setPath(fromPage.isEmpty() ? QStringLiteral("/") : fromPage);
    return base.resolved(QUrl(reference, QUrl::TolerantMode)).path();
}

} // namespace

HelpBrowser::HelpBrowser(ArchiveOpener opener, QString helpFilePath, QWidget* parent)
    : QTextBrowser(parent)
    , m_opener(std::move(opener))
    , m_helpFilePath(std::move(helpFilePath))
{
    // Links are followed here: inside the help file only, never handed to another program.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
}

HelpBrowser::~HelpBrowser() = default;

void HelpBrowser::showPage(const QString& page)
{
    const qsizetype hash = page.indexOf(QLatin1Char('#'));
    m_page = hash < 0 ? page : page.left(hash);
    m_archive = m_opener ? m_opener() : nullptr;
    QUrl address;
    address.setScheme(QStringLiteral("its"));
    address.setPath(m_helpFilePath + kPageSeparator + m_page, QUrl::DecodedMode);
    if (hash >= 0)
        address.setFragment(page.mid(hash + 1));
    // The same page again is read anew: the file may have been restored since.
    if (source().adjusted(QUrl::RemoveFragment) == address.adjusted(QUrl::RemoveFragment)) {
        reload();
        if (hash >= 0)
            scrollToAnchor(address.fragment());
    } else {
        setSource(address, QTextDocument::HtmlResource);
    }
}

void HelpBrowser::followLink(const QUrl& link)
{
    // The viewer hands links over resolved against the page's address, whose folder
    // lies inside the help file ("its:<file>::/<folder>/"); bare references are resolved here.
    QString target;
    if (link.scheme() == QLatin1String("its")) {
        const QString path = link.path(QUrl::FullyDecoded);
        const qsizetype at = path.lastIndexOf(kPageSeparator);
        if (at < 0)
            return;
        target = path.mid(at + kPageSeparator.size());
    } else if (link.scheme().isEmpty()) {
        target = link.path().isEmpty() ? m_page : resolve(link.path(QUrl::FullyDecoded));
    } else {
        return; // nothing outside the help file is opened
    }
    if (link.hasFragment()) {
        if (target == m_page) {
            scrollToAnchor(link.fragment(QUrl::FullyDecoded));
            return;
        }
        target += QLatin1Char('#') + link.fragment(QUrl::FullyDecoded);
    }
    showPage(target);
}

QString HelpBrowser::resolve(const QString& reference) const
{
    return resolvedPath(m_page, reference);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    if (!m_archive)
        return {};
    QString object;
    if (name.scheme() == QLatin1String("its")) {
        const QString path = name.path(QUrl::FullyDecoded);
        const qsizetype at = path.lastIndexOf(kPageSeparator);
        object = at < 0 ? QString() : path.mid(at + kPageSeparator.size());
    } else if (name.scheme().isEmpty()) {
        object = resolve(name.path(QUrl::FullyDecoded));
    }
    if (object.isEmpty())
        return {};
    const std::optional<QByteArray> bytes = m_archive->read(object);
    if (!bytes)
        return {};
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) {
        QStringDecoder decoder = QStringDecoder::decoderForHtml(*bytes);
        if (!decoder.isValid())
            decoder = QStringDecoder(QStringDecoder::Utf8);
        return QString(decoder(*bytes));
    }
    return *bytes;
}

} // namespace hc::ui
