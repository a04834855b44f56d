#include "ui/DialogRunner.h"

#include <QDir>
#include <QFileInfo>

namespace zelvora {

namespace {

void enterFolderOf(const QString& path)
{
    // Not looked at: a folder that cannot be entered (gone meanwhile, or a path
    // scripted without one) leaves the current directory where it was.
    (void)QDir::setCurrent(QFileInfo(path).absolutePath());
}

}  // namespace

FileDialogAnswer DialogRunner::chooseFile(QWidget* parent, const FileDialogRequest& request)
{
    FileDialogAnswer answer = askForFile(parent, request);
    if (answer.accepted && !answer.path.isEmpty())
        enterFolderOf(answer.path);
    return answer;
}

std::optional<QString> DialogRunner::chooseLogPath(QWidget* owner, const QString& folder)
{
    std::optional<QString> chosen = askForLogPath(owner, folder);
    if (chosen && !chosen->isEmpty())
        enterFolderOf(*chosen);
    return chosen;
}

}  // namespace zelvora
