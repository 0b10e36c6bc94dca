/*
 * Non-modal dialog for choosing the report logo. Two radio buttons choose between the built-in
 * logo and a user picture, and the browse button copies a chosen image to the logo picture file.
 * Four rows of edit box, spinner and buttons adjust the logo's shift and added size. Every text
 * change in a row is written to the settings at once through storeRow. After any change of choice,
 * showChoice rereads the mode from the settings, sets both radio buttons and reloads the preview;
 * logoShown lets LogoSetting tick its box.
 */
#include "ui/logo_window.h"

#include "app/program_session.h"
#include "app/settings.h"
#include "report/logo.h"
#include "report/logo_placement.h"
#include "ui/prompter.h"
#include "ui/qt_text.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <filesystem>

namespace hc::ui {

namespace {

constexpr int kClientWidth = 382;
constexpr int kClientHeight = 256;
// The frame is 4 pixels larger than the preview, which sits inside it at (2, 2).
constexpr int kPreviewSide = 66;

} // namespace

LogoWindow::LogoWindow(app::ProgramSession& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("选择医疗标志"));
    setWindowTitle(QStringLiteral("选择医疗标志"));
    setModal(false);
    // The client area is 256 pixels high; the platform adds the frame.
    setFixedSize(kClientWidth, kClientHeight);

    m_default = new QRadioButton(QStringLiteral("使用默认标志"), this);
    m_default->setObjectName(QStringLiteral("默认标志单选框"));
    m_default->setGeometry(12, 10, 130, 22);
    m_own = new QRadioButton(QStringLiteral("使用自选标志"), this);
    m_own->setObjectName(QStringLiteral("自选标志单选框"));
    m_own->setGeometry(12, 36, 130, 22);
    // Both can be cleared ("不显"), so they do not exclude each other by themselves.
    m_default->setAutoExclusive(false);
    m_own->setAutoExclusive(false);
    auto* browseButton = new QPushButton(QStringLiteral("浏览自选标志"), this);
    browseButton->setObjectName(QStringLiteral("浏览标志"));
    browseButton->setGeometry(12, 64, 130, 28);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("标志外形框"));
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(290, 8, kPreviewSide + 4, kPreviewSide + 4);
    m_preview = new QLabel(frame);
    m_preview->setObjectName(QStringLiteral("标志图片框"));
    m_preview->setGeometry(2, 2, kPreviewSide, kPreviewSide);
    m_preview->setAlignment(Qt::AlignCenter);
    // The preview takes the focus (see the end of the constructor) so no edit box starts out
    // selected.
    m_preview->setFocusPolicy(Qt::StrongFocus);

    m_rows = new QGroupBox(QStringLiteral("自选标志位置与大小"), this);
    m_rows->setObjectName(QStringLiteral("分组框1"));
    m_rows->setGeometry(6, 98, 370, 128);
    buildRow(0, 20, QStringLiteral("横移量"), QStringLiteral("横移编辑框"), QStringLiteral("左移按钮"),
        QStringLiteral("左移"), QStringLiteral("默认左边按钮"), QStringLiteral("默认左边"), QStringLiteral("右移按钮"),
        QStringLiteral("右移"));
    buildRow(1, 46, QStringLiteral("纵移量"), QStringLiteral("纵移编辑框"), QStringLiteral("上移按钮"),
        QStringLiteral("上移"), QStringLiteral("默认上边按钮"), QStringLiteral("默认上边"), QStringLiteral("下移按钮"),
        QStringLiteral("下移"));
    buildRow(2, 72, QStringLiteral("增宽量"), QStringLiteral("增宽编辑框"), QStringLiteral("减宽按钮"),
        QStringLiteral("减小"), QStringLiteral("默认宽度按钮"), QStringLiteral("默认宽度"), QStringLiteral("增宽按钮"),
        QStringLiteral("增大"));
    buildRow(3, 98, QStringLiteral("增高量"), QStringLiteral("增高编辑框"), QStringLiteral("减高按钮1"),
        QStringLiteral("减小"), QStringLiteral("默认高度按钮"), QStringLiteral("默认高度"), QStringLiteral("增高按钮"),
        QStringLiteral("增大"));

    auto* advice = new QLabel(QStringLiteral("标志图片要求：bmp、jpg、gif格式，正方形图片。"), this);
    advice->setObjectName(QStringLiteral("标签1"));
    advice->setGeometry(8, 230, 366, 22);

    connect(m_default, &QRadioButton::clicked, this, &LogoWindow::useDefault);
    connect(m_own, &QRadioButton::clicked, this, &LogoWindow::useOwn);
    connect(browseButton, &QPushButton::clicked, this, [this] {
        browse();
    });

    // The texts are set before textChanged is connected, so filling the boxes does not write the
    // values back.
    showChoice();
    const app::LogoPlacement& p = m_session.settings().logoPlacement();
    const int values[4] = { p.horizontalShift, p.verticalShift, p.addedWidth, p.addedHeight };
    for (int i = 0; i < 4; ++i) {
        m_row[static_cast<std::size_t>(i)].edit->setText(qtText(report::textOfHundredths(values[i])));
        connect(m_row[static_cast<std::size_t>(i)].edit, &QLineEdit::textChanged, this, [this, i] { storeRow(i); });
    }
    m_preview->setFocus();
}

void LogoWindow::buildRow(int row, int y, const QString& caption, const QString& stem, const QString& minusStem,
    const QString& minusText, const QString& defaultStem, const QString& defaultText, const QString& plusStem,
    const QString& plusText)
{
    auto* label = new QLabel(caption, m_rows);
    label->setGeometry(8, y + 2, 46, 20);
    Row& r = m_row[static_cast<std::size_t>(row)];
    r.edit = new QLineEdit(m_rows);
    r.edit->setObjectName(stem);
    r.edit->setGeometry(56, y, 52, 24);
    // The spinner: its up arrow adds 0.1, its down arrow takes 0.1 away.
    r.spinner = new QScrollBar(Qt::Vertical, m_rows);
    r.spinner->setObjectName(stem + QStringLiteral("微调"));
    r.spinner->setGeometry(108, y, 16, 24);
    // With a range of -1 to 1 and the position reset to 0 after each action, both arrows can
    // always step again.
    r.spinner->setRange(-1, 1);
    connect(r.spinner, &QScrollBar::actionTriggered, this, [this, row](int action) {
        QLineEdit* edit = m_row[static_cast<std::size_t>(row)].edit;
        if (action == QAbstractSlider::SliderSingleStepSub)
            edit->setText(qtText(report::steppedText(edit->text().toStdString(), 0.1)));
        else if (action == QAbstractSlider::SliderSingleStepAdd)
            edit->setText(qtText(report::steppedText(edit->text().toStdString(), -0.1)));
        m_row[static_cast<std::size_t>(row)].spinner->setSliderPosition(0);
    });
    auto* unit = new QLabel(QStringLiteral("毫米"), m_rows);
    unit->setGeometry(128, y + 2, 30, 20);
    struct Button {
        const QString& stem;
        const QString& caption;
        int x, width;
        double step; // 0: back to "0"
    };
    // Minus and plus change the value by -1 and +1 through steppedText; the default button sets
    // the text to "0".
    for (const Button& b : { Button { minusStem, minusText, 160, 56, -1 }, Button { defaultStem, defaultText, 218, 80, 0 },
             Button { plusStem, plusText, 300, 56, 1 } }) {
        auto* button = new QPushButton(b.caption, m_rows);
        button->setObjectName(b.stem);
        button->setGeometry(b.x, y - 1, b.width, 26);
        const double step = b.step;
        // setText emits textChanged, so every button click is stored through storeRow.
        connect(button, &QPushButton::clicked, this, [this, row, step] {
            QLineEdit* edit = m_row[static_cast<std::size_t>(row)].edit;
            edit->setText(step == 0 ? QStringLiteral("0")
                                    : qtText(report::steppedText(edit->text().toStdString(), step)));
        });
    }
}

void LogoWindow::storeRow(int row)
{
    app::Settings& settings = m_session.settings();
    app::LogoPlacement p = settings.logoPlacement();
    // The whole placement is read, one field is replaced by the row's value and the whole
    // placement is written back; the other three values are kept.
    const int value = report::hundredthsIn(m_row[static_cast<std::size_t>(row)].edit->text().toStdString());
    int* fields[4] = { &p.horizontalShift, &p.verticalShift, &p.addedWidth, &p.addedHeight };
    *fields[row] = value;
    settings.setLogoPlacement(p);
}

void LogoWindow::showPreview(const QImage& logo)
{
    if (logo.isNull()) {
        m_preview->clear();
        return;
    }
    m_preview->setPixmap(QPixmap::fromImage(
        logo.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void LogoWindow::showChoice()
{
    // In the hidden mode neither radio button is checked, because both are compared with other
    // choices.
    const report::LogoChoice choice = report::logoChoiceOf(m_session.settings().logoMode());
    m_default->setChecked(choice == report::LogoChoice::BuiltIn);
    m_own->setChecked(choice == report::LogoChoice::UserPicture);
    // When loadLogo gives a null image, the preview is cleared.
    showPreview(report::loadLogo(choice, m_session.paths().logoPictureFile()));
}

void LogoWindow::useDefault()
{
    m_session.settings().setLogoMode(std::string(app::kLogoBuiltIn));
    showChoice();
    emit logoShown();
    m_preview->setFocus();
}

void LogoWindow::useOwn()
{
    std::error_code ec;
    // A picture already in place is used directly; only without one does the user have to browse.
    // A failed check counts as no file.
    if (std::filesystem::exists(m_session.paths().logoPictureFile(), ec)) {
        m_session.settings().setLogoMode(std::string(app::kLogoUserPicture));
        showChoice();
        emit logoShown();
    } else if (!browse()) {
        showChoice(); // cancelled: the radio buttons show the choice as it was
    }
    m_preview->setFocus();
}

bool LogoWindow::browse()
{
    // The desktop path is handed over as UTF-8 bytes so that non-ASCII folder names survive the
    // conversion to QString.
    const std::u8string desktop = m_session.machine().desktop().u8string();
    const QString folder
        = QString::fromUtf8(reinterpret_cast<const char*>(desktop.data()), qsizetype(desktop.size()));
    const QString chosen = m_prompter.openFileName(this, QStringLiteral("浏览自选标志"), folder,
        QStringLiteral("标志图片（*.bmp、*.jpg、*.gif） (*.bmp *.jpg *.gif *.jpeg)"));
    if (chosen.isEmpty())
        return false;
    // The chosen file's bytes, whatever they are, become 标志图片.bmp.
    const std::filesystem::path target = m_session.paths().logoPictureFile();
    std::error_code ec;
    // overwrite_existing replaces a picture chosen earlier.
    std::filesystem::copy_file(chosen.toStdString(), target, std::filesystem::copy_options::overwrite_existing, ec);
    m_session.settings().setLogoMode(std::string(app::kLogoUserPicture));
    showChoice();
    emit logoShown();
    return true;
}

} // namespace hc::ui
