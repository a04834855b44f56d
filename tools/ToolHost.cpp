#include "tools/ToolHost.h"

#include <QDialog>
#include <QFileDialog>
#include <QPrintDialog>

namespace zelvora {

ToolHost::~ToolHost() = default;

void ToolHost::repeatOnAnalysisCopy(const ImageChange&) {}

int ToolHost::runModal(QDialog& dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    return dialog.exec();
}

ToolFileAnswer ToolHost::chooseFile(const ToolFileRequest& request)
{
    QFileDialog dialog(dialogParent());
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (request.save && !request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(request.filters);
    const int shown = request.filterIndex >= 1 && request.filterIndex <= request.filters.size() ? request.filterIndex : 1;
    if (!request.filters.isEmpty())
        dialog.selectNameFilter(request.filters.at(shown - 1));
    ToolFileAnswer answer;
    answer.accepted = runModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (answer.accepted)
        answer.path = dialog.selectedFiles().constFirst();
    answer.filterIndex = static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (answer.filterIndex < 1)
        answer.filterIndex = shown;
    return answer;
}

int ToolHost::runPrintDialog(QPrinter& printer)
{
    QPrintDialog dialog(&printer, dialogParent());
    return runModal(dialog);
}

QString ToolHost::currentImagePath()
{
    return {};
}

}  // namespace zelvora
