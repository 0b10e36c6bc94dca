#include "ui/message_box_prompter.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace hc::ui {

namespace {

QMessageBox::Icon boxIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information:
        return QMessageBox::Information;
    case Prompter::Icon::Question:
        return QMessageBox::Question;
    case Prompter::Icon::Warning:
        return QMessageBox::Warning;
    case Prompter::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The text goes in exactly as written, CR LF line ends included (the label breaks the
// line at CR LF just as at LF), and as plain text: a "<" in a message is not markup.
void setUpText(QMessageBox& box, const QString& text)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
}

} // namespace

void MessageBoxPrompter::inform(QWidget* parent, const QString& title, const QString& text, Icon icon)
{
    QMessageBox box(boxIcon(icon), title, QString(), QMessageBox::Ok, parent);
    setUpText(box, text);
    box.exec();
}

bool MessageBoxPrompter::askYesNo(QWidget* parent, const QString& title, const QString& text, bool defaultYes)
{
    QMessageBox box(QMessageBox::Question, title, QString(), QMessageBox::Yes | QMessageBox::No, parent);
    setUpText(box, text);
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString MessageBoxPrompter::saveFileName(
    QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    // The dialog asks before an existing file is named: creating a database replaces the
    // file, and every examination in it would be lost without a word.
    return QFileDialog::getSaveFileName(
        parent, title, folder, filter, nullptr, QFileDialog::HideNameFilterDetails);
}

QString MessageBoxPrompter::folderName(QWidget* parent, const QString& title, const QString& folder)
{
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

QString MessageBoxPrompter::openFileName(
    QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(
        parent, title, folder, filter, nullptr, QFileDialog::HideNameFilterDetails);
}

QString MessageBoxPrompter::saveFileNameOfType(QWidget* parent, const QString& title, const QString& folder,
    const QStringList& filters, QString* chosenFilter)
{
    QFileDialog dialog(parent, title, folder);
    dialog.setObjectName(QStringLiteral("另存为对话框"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // The dialog itself adds the extension, so that the question before replacing a
    // file is asked about the name that will really be written.
    const auto suffixOf = [](const QString& filter) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(R"(\*\.(\w+))")).match(filter);
        return m.hasMatch() ? m.captured(1) : QString();
    };
    dialog.setDefaultSuffix(suffixOf(filters.value(0)));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, suffixOf](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (chosenFilter)
        *chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

int MessageBoxPrompter::runDialog(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace hc::ui
