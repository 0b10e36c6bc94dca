/*
 * Answers every Prompter call with a modal Qt message box or file dialog, each of which returns
 * only when the user has answered or closed it.
 */
#pragma once

#include "ui/prompter.h"

namespace hc::ui {

// The prompter of the running program: Qt message boxes and file dialogs.
class MessageBoxPrompter final : public Prompter {
public:
    // One OK button; the icon is mapped to Qt's, None to no icon.
    void inform(QWidget* parent, const QString& title, const QString& text, Icon icon) override;
    // True only when Yes is pressed; any other end gives false.
    bool askYesNo(QWidget* parent, const QString& title, const QString& text, bool defaultYes) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override;
    QString folderName(QWidget* parent, const QString& title, const QString& folder) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override;
    // Empty text when cancelled; chosenFilter may be null.
    QString saveFileNameOfType(QWidget* parent, const QString& title, const QString& folder,
        const QStringList& filters, QString* chosenFilter) override;
    int runDialog(QDialog& dialog) override;
};

} // namespace hc::ui
