/*
 * Gives the file dialog's listing an icon and type text for each entry from its name alone. Roots
 * become Drive, folders become Folder, and files are matched by extension in the MIME database,
 * never by content. shared() returns one instance, built on first use.
 */
#include "ui/NameTypedIconProvider.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeType>

namespace zelvora {

QIcon NameTypedIconProvider::icon(const QFileInfo& info) const
{
    if (info.isRoot())
        return icon(Drive);
    if (info.isDir())
        return icon(Folder);
    const QMimeType byName = types_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    if (!byName.isDefault()) {
        // Falls back to the generic theme icon, and then to the plain file icon.
        const QIcon themed = QIcon::fromTheme(byName.iconName(), QIcon::fromTheme(byName.genericIconName()));
        if (!themed.isNull())
            return themed;
    }
    return icon(File);
}

QString NameTypedIconProvider::type(const QFileInfo& info) const
{
    if (info.isRoot())
        return QStringLiteral("Drive");
    if (info.isDir())
        return QStringLiteral("Folder");
    const QMimeType byName = types_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    if (!byName.isDefault())
        return byName.comment().isEmpty() ? byName.name() : byName.comment();
    const QString suffix = info.suffix();
    // For example, "scan.xyz" with an unknown type shows as "XYZ File".
    return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
}

NameTypedIconProvider& NameTypedIconProvider::shared()
{
    static NameTypedIconProvider provider;
    return provider;
}

}  // namespace zelvora
