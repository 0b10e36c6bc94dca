#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace hc::ui {

// Everything that waits for the user in a modal loop goes through here, so that
// tests can answer messages, questions, file dialogs and small dialogs themselves.
class Prompter {
public:
    enum class Icon { None, Information, Question, Warning };

    virtual ~Prompter() = default;

    // A message with an OK button.
    virtual void inform(QWidget* parent, const QString& title, const QString& text, Icon icon) = 0;
    // A Yes/No question; true on Yes.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& text, bool defaultYes) = 0;
    // File dialogs; an empty result means the user cancelled. The filter is in Qt's form.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    // A save dialog offering several file types ("EXCEL (*.xls)"), shown with their
    // extensions; a name typed without an extension gets the chosen type's. The
    // chosen filter is stored in *chosenFilter.
    virtual QString saveFileNameOfType(QWidget* parent, const QString& title, const QString& folder,
        const QStringList& filters, QString* chosenFilter)
    {
        if (chosenFilter)
            *chosenFilter = filters.value(0);
        return saveFileName(parent, title, folder, filters.join(QStringLiteral(";;")));
    }
    // A folder dialog; empty when cancelled.
    virtual QString folderName(QWidget* parent, const QString& title, const QString& folder)
    {
        (void)parent;
        (void)title;
        (void)folder;
        return {};
    }
    // Runs a dialog modally and returns its result code.
    virtual int runDialog(QDialog& dialog) = 0;
};

} // namespace hc::ui
