#pragma once

#include "report/report_sheet.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QWidget;

namespace hc::app {
class ProgramSession;
}

namespace hc::ui {

class ControlFactory;
class DiagnosisPage;
class RecordPage;
class ReportPrintQueue;

// The report sheet's controls and flows: the print buttons of the 诊断 and 记录
// pages (打印诊断报告按钮, 打印记录报告按钮), their menu 打印右键 (export to the
// desktop, the paper, print preview, PDF), printing on a worker thread and the
// export as a JPEG picture. The page sources are read from the pages' public
// accessors and the session on the user-interface thread; the print job gets
// them by value. User-interface thread only.
class ReportSheetController : public QObject {
    Q_OBJECT
public:
    enum class Source { Diagnosis, Record };

    ReportSheetController(const ControlFactory& factory, app::ProgramSession& session, DiagnosisPage& diagnosis,
        RecordPage& record, std::function<void(const QString&)> showHint, QWidget* window);
    ~ReportSheetController() override;

    QPushButton* diagnosisPrintButton() const { return m_diagnosisButton; }
    QPushButton* recordPrintButton() const { return m_recordButton; }
    QMenu* printMenu() const { return m_menu; }
    QAction* exportAction() const { return m_export; }
    QAction* paper16kAction() const { return m_paper16k; }
    QAction* paperA4Action() const { return m_paperA4; }
    QAction* previewAction() const { return m_preview; }
    QAction* pdfAction() const { return m_pdf; }
    ReportPrintQueue& printQueue() const { return *m_queue; }

    // The sheet as it would be printed (or exported) right now.
    report::ReportSheet snapshot(Source source, report::PageForm form) const;
    report::PageForm paperForm() const;

    void print(Source source);
    // Writes the export picture to the desktop; the file written, or empty.
    std::filesystem::path exportToDesktop();
    void setPaper(bool a4);
    void showMenu(Source source, const QPoint& globalPos);

    // What prints (the default printer unless set) and where the PDF goes (asked
    // unless set). Exports go to the machine's desktop.
    using PrintFunction = std::function<QString(const report::ReportSheet&, report::PageForm)>;
    void setPrintFunction(PrintFunction print) { m_printFunction = std::move(print); }
    void setPdfPathAsker(std::function<QString()> ask) { m_askPdfPath = std::move(ask); }

signals:
    // After Set paper, for the paper combo box of the 设置 page.
    void paperChanged(bool a4);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // With storedJpeg, the record page's stored picture is handed over undecoded.
    report::ReportSheet snapshot(Source source, report::PageForm form, std::vector<std::uint8_t>* storedJpeg) const;
    void previewSheet();
    void exportPdf();
    // The 记录 page with no examination shown prints nothing and says why.
    bool refusesEmptyRecord(Source source);
    // The hint about a sheet about to be printed: characters no face has.
    void tellAbout(const report::ReportSheet& sheet, report::PageForm form);
    std::filesystem::path desktopFolder() const;

    app::ProgramSession& m_session;
    DiagnosisPage& m_diagnosis;
    RecordPage& m_record;
    std::function<void(const QString&)> m_showHint;
    QWidget* m_window;
    QPushButton* m_diagnosisButton;
    QPushButton* m_recordButton;
    QMenu* m_menu;
    QAction* m_export;
    QAction* m_paper16k;
    QAction* m_paperA4;
    QAction* m_preview;
    QAction* m_pdf;
    Source m_menuSource = Source::Diagnosis;
    ReportPrintQueue* m_queue;
    PrintFunction m_printFunction;
    std::function<QString()> m_askPdfPath;
};

} // namespace hc::ui
