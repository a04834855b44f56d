#pragma once
// The program's dialog runner: the real Qt dialogs, application-modal.

#include "ui/DialogRunner.h"

namespace zelvora {

class QtDialogRunner : public DialogRunner {
public:
    int runPrintDialog(QPrinter& printer, QWidget* parent) override;

protected:
    int execModal(QDialog& dialog) override;
    FileDialogAnswer askForFile(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> askForLogPath(QWidget* owner, const QString& folder) override;
};

}  // namespace zelvora
