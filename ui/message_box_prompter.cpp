#include "ui/message_box_prompter.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace hc::ui {

namespace {

// The messages are written with CR LF line ends; a Qt label wants plain LF.
QString displayText(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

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

} // namespace

void MessageBoxPrompter::inform(QWidget* parent, const QString& title, const QString& text, Icon icon)
{
    QMessageBox box(boxIcon(icon), title, displayText(text), QMessageBox::Ok, parent);
    box.exec();
}

bool MessageBoxPrompter::askYesNo(QWidget* parent, const QString& title, const QString& text, bool defaultYes)
{
    QMessageBox box(QMessageBox::Question, title, displayText(text), QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString MessageBoxPrompter::saveFileName(QWidget* parent, const QString& title, const QString& folder,
                                         const QString& filter)
{
    // The dialog asks before an existing file is named: creating a database replaces the
    // file, and every examination in it would be lost without a word.
    return QFileDialog::getSaveFileName(parent, title, folder, filter, nullptr, QFileDialog::HideNameFilterDetails);
}

QString MessageBoxPrompter::openFileName(QWidget* parent, const QString& title, const QString& folder,
                                         const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter, nullptr,
                                        QFileDialog::HideNameFilterDetails);
}

int MessageBoxPrompter::runDialog(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace hc::ui
