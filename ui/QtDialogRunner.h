#pragma once
// The program's dialog runner: the real Qt dialogs, application-modal.

#include "ui/DialogRunner.h"

namespace zelvora {

class QtDialogRunner : public DialogRunner {
public:
    FileDialogAnswer chooseFile(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> chooseLogPath(QWidget* owner, const QString& folder) override;
    int runPrintDialog(QPrinter& printer, QWidget* parent) override;

protected:
    int execModal(QDialog& dialog) override;
};

}  // namespace zelvora
