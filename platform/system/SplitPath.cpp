#include "platform/system/SplitPath.h"

#include <QFileInfo>

namespace zelvora {

void SplitPath(const QString& path, QString& folder, QString& fileName, QString& shortName)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        folder.clear();
        fileName = path;
    } else {
        folder = path.left(slash + 1);
        fileName = path.mid(slash + 1);
    }
    // Linux has no alternate short names: an existing file goes by its own name,
    // kept to the 13 characters the short-name field holds.
    constexpr qsizetype kShortNameLength = 13;
    const QFileInfo info(path);
    shortName = !fileName.isEmpty() && info.exists() && info.isFile() ? fileName.left(kShortNameLength) : QString();
}

QString RememberedFolder(const QString& path)
{
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    if (nameStart <= 1)
        return {};
    return path.left(nameStart - 1);
}

}  // namespace zelvora
