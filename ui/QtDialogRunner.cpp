#include "ui/QtDialogRunner.h"

#include "ui/FileDialog.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace zelvora {

// Every kind of dialog ends here, so a test can stand in for the user on the real
// dialogs.
int QtDialogRunner::execModal(QDialog& dialog)
{
    return dialog.exec();
}

FileDialogAnswer QtDialogRunner::askForFile(QWidget* parent, const FileDialogRequest& request)
{
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(parent, request);
    FileDialogAnswer answer;
    answer.accepted = execModal(*dialog) == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    if (answer.accepted)
        answer.path = dialog->selectedFiles().constFirst();
    answer.filterIndex = static_cast<int>(request.filters.indexOf(dialog->selectedNameFilter())) + 1;
    if (answer.filterIndex < 1)
        answer.filterIndex = 1;
    return answer;
}

std::optional<QString> QtDialogRunner::askForLogPath(QWidget* owner, const QString& folder)
{
    FileDialogRequest request;
    request.save = true;
    request.filters = QStringList{QStringLiteral("Log File (*.log)")};
    request.filterIndex = 1;
    request.folder = folder;
    // The log is appended to, never replaced, so an existing file needs no warning.
    request.confirmOverwrite = false;
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(owner, request);
    if (execModal(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

int QtDialogRunner::runPrintDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    return execModal(dialog);
}

}  // namespace zelvora
