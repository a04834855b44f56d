#include "ui/FileDialog.h"

#include "ui/NameTypedIconProvider.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>

namespace zelvora {

int ShownFilterIndex(std::int64_t stored, qsizetype count)
{
    return stored >= 1 && stored <= count ? static_cast<int>(stored) : 1;
}

QStringList ListedPatterns(const QString& filter)
{
    QStringView inside(filter);
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    if (open >= 0 && filter.endsWith(QLatin1Char(')')))
        inside = inside.sliced(open + 1, filter.size() - open - 2);
    QStringList patterns;
    for (const QStringView part : inside.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        for (const QStringView pattern : part.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern.toString());
    }
    return patterns;
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const FileDialogRequest& request)
{
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Listing a folder types its files by their names and never reads them. Set
    // before any folder is shown: the listing asks the provider only once the
    // dialog's events run.
    dialog->setIconProvider(&NameTypedIconProvider::shared());
    dialog->setWindowModality(Qt::ApplicationModal);
    if (request.save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        if (!request.confirmOverwrite)
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    // Image files often carry upper-case extensions ("IMG.TIF").
    dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
    dialog->setNameFilters(request.filters);
    const int index = ShownFilterIndex(request.filterIndex, request.filters.size());
    if (index <= request.filters.size())
        dialog->selectNameFilter(request.filters.at(index - 1));
    // Qt's wildcard "*.*" wants a dot, so "All files (*.*)" would hide a file named
    // without an extension. The filters keep their texts; the listing takes the
    // patterns that mean what the texts say, also when the user picks another filter
    // (the dialog has applied its own patterns by the time it tells of the choice).
    if (auto* listing = dialog->findChild<QFileSystemModel*>()) {
        const auto listBy = [listing](const QString& filter) { listing->setNameFilters(ListedPatterns(filter)); };
        listBy(dialog->selectedNameFilter());
        QObject::connect(dialog.get(), &QFileDialog::filterSelected, listing, listBy);
    }
    // A dialog given no folder, or a folder that is gone, opens in the current
    // directory, which the last choice made; Qt's own memory of the folder it last
    // showed is not the program's.
    const bool folderGiven = !request.folder.isEmpty() && QDir(request.folder).exists();
    dialog->setDirectory(folderGiven ? request.folder : QDir::currentPath());
    if (!request.defaultSuffix.isEmpty())
        dialog->setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    return dialog;
}

}  // namespace zelvora
