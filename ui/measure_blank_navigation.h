#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QPlainTextEdit;

namespace hc::app {
class Settings;
}

namespace hc::ui {

class DiagnosisPage;
class Prompter;

// Filling in the measurement blanks ("大小约mmXmm") of 超声所见编辑框 and
// 超声提示编辑框: Tab or F3 puts the cursor just before the next blank,
// Shift+Tab (Shift+F3) before the previous one, so a number typed goes before
// its "mm". Without blanks Tab moves the focus as before. The hint line tells
// how many blanks are left, and 记录备案 asks once when some are (unless the
// 设置 page turned the question off). The text itself is never changed here.
// UI thread only.
class MeasureBlankNavigation : public QObject {
    Q_OBJECT
public:
    using HintWriter = std::function<void(const QString&)>;

    MeasureBlankNavigation(DiagnosisPage& page, app::Settings& settings, Prompter& prompter,
        HintWriter showHint, QObject* parent = nullptr);

    // Blanks left in both boxes.
    int openBlanks() const;
    // Before 记录备案: true to go on saving.
    bool confirmSave();

    static QString leftHint(int blanks);
    static QString doneHint() { return QStringLiteral("尺寸已全部填写"); }
    static QString question(int blanks);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool moveToBlank(QPlainTextEdit* box, bool forward);
    void onTextChanged(QPlainTextEdit* box);

    DiagnosisPage& m_page;
    app::Settings& m_settings;
    Prompter& m_prompter;
    HintWriter m_showHint;
    QPlainTextEdit* m_findings;
    QPlainTextEdit* m_impression;
    int m_lastCount = 0;
};

} // namespace hc::ui
