#pragma once

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace hc::app {
class ProgramSession;
}

namespace hc::ui {

class Prompter;

// The logo window "选择医疗标志": the logo choice (the built-in emblem or the
// hospital's own picture) and the four placement rows of the user's logo, each
// change stored at once. Not modal; closing it changes nothing.
class LogoWindow : public QDialog {
    Q_OBJECT
public:
    LogoWindow(app::ProgramSession& session, Prompter& prompter, QWidget* parent = nullptr);

    // Runs the file dialog, which starts on the desktop; true when a picture file
    // was chosen (and copied).
    bool browse();

signals:
    // A logo is chosen: the check box 显示标志选择框 is ticked.
    void logoShown();

private:
    struct Row {
        QLineEdit* edit = nullptr;
        QScrollBar* spinner = nullptr;
    };
    void useDefault();
    void useOwn();
    void showChoice();
    void showPreview(const QImage& logo);
    void storeRow(int row);
    void buildRow(int row, int y, const QString& caption, const QString& stem, const QString& minusStem,
        const QString& minusText, const QString& defaultStem, const QString& defaultText, const QString& plusStem,
        const QString& plusText);

    app::ProgramSession& m_session;
    Prompter& m_prompter;
    QRadioButton* m_default;
    QRadioButton* m_own;
    QLabel* m_preview;
    QGroupBox* m_rows;
    std::array<Row, 4> m_row;
};

} // namespace hc::ui
