#pragma once
// Every modal dialog the program shows goes through one runner, one method per kind
// of question: the program's runner shows the real dialogs, tests answer from a
// script and see what was asked. The application owns the runner and hands it by
// reference to whatever shows a dialog (the shell, the tools, the analysis prompts).

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QWidget;

namespace zelvora {

// What a file dialog is asked to show and what it answered. Filter indexes are
// 1-based; 0 (nothing remembered yet) shows the first filter.
struct FileDialogRequest {
    bool save = false;
    QStringList filters;
    int filterIndex = 0;
    QString folder;
    QString defaultSuffix;  // added to a typed name without one ("" none)
    QString fileName;       // the name offered in the folder ("" none)
    // A save dialog asks before an existing file is chosen; off where the file is
    // appended to, never replaced.
    bool confirmOverwrite = true;
};

struct FileDialogAnswer {
    bool accepted = false;
    QString path;
    int filterIndex = 1;  // the filter the dialog ended with, also after Cancel
};

class DialogRunner {
public:
    virtual ~DialogRunner() = default;

    // Shows dialog application-modal and returns its result (QDialog::Accepted...).
    int runModal(QDialog& dialog)
    {
        dialog.setWindowModality(Qt::ApplicationModal);
        return execModal(dialog);
    }
    // Every file dialog of the program ends in one of the two calls below. A chosen
    // file's folder becomes the process's current directory, as the system's file
    // dialogs do on Windows: a file saved later by name alone (an analysis file with
    // no folder of its own set) lands beside the file chosen last. Cancel changes
    // nothing.

    // The open or save dialog of an image or analysis file.
    FileDialogAnswer chooseFile(QWidget* parent, const FileDialogRequest& request);
    // The save dialog of the error log, starting in folder ("" the current one); the
    // chosen path, or nullopt for Cancel.
    std::optional<QString> chooseLogPath(QWidget* owner, const QString& folder);
    // The print dialog on printer, which takes the user's choices; QDialog's result.
    virtual int runPrintDialog(QPrinter& printer, QWidget* parent) = 0;

protected:
    // Runs the dialog, already application-modal, to its end.
    virtual int execModal(QDialog& dialog) = 0;
    // The file dialogs themselves, as chooseFile and chooseLogPath describe them.
    virtual FileDialogAnswer askForFile(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual std::optional<QString> askForLogPath(QWidget* owner, const QString& folder) = 0;
};

}  // namespace zelvora
