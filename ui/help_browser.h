#pragma once

#include <QTextBrowser>

#include <functional>
#include <memory>

namespace hc::help {
class ChmArchive;
}

namespace hc::ui {

// The viewer of the 知识 and 帮助 tabs: shows pages of the compiled help file with
// their pictures and style sheet, and follows links between pages inside the file.
// Its address for a page is "its:" + help file path + "::" + page.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    // Opens the help file afresh for each page shown.
    using ArchiveOpener = std::function<std::unique_ptr<help::ChmArchive>()>;

    HelpBrowser(ArchiveOpener opener, QString helpFilePath, QWidget* parent = nullptr);
    ~HelpBrowser() override;

    void setHelpFilePath(const QString& path) { m_helpFilePath = path; }
    // Shows the page ("/参考值.htm", optionally with "#anchor") at once, read anew from the file.
    void showPage(const QString& page);
    // The page shown last, without its anchor; empty before the first.
    const QString& currentPage() const { return m_page; }

    QVariant loadResource(int type, const QUrl& name) override;

private:
    void followLink(const QUrl& link);
    QString resolve(const QString& reference) const;

    ArchiveOpener m_opener;
    QString m_helpFilePath;
    std::unique_ptr<help::ChmArchive> m_archive;
    QString m_page;
};

} // namespace hc::ui
