#include "platform/system/ConfigFolder.h"

#include <QDir>

namespace zelvora {

namespace {

// The directory the process started in. A file dialog's choice moves the current
// directory, so a relative configuration folder is taken from here for the whole
// run: the settings written at exit are the ones read at start-up.
const QString& startDirectory()
{
    static const QString directory = QDir::currentPath();
    return directory;
}

// Taken while the program loads, before anything can move the current directory.
[[maybe_unused]] const QString& startedIn = startDirectory();

}  // namespace

QString ConfigFolder()
{
    const QString own = qEnvironmentVariable("ZELVORA_CONFIG_DIR");
    if (!own.isEmpty())
        return QDir::isAbsolutePath(own) ? own : QDir::cleanPath(QDir(startDirectory()).absoluteFilePath(own));
    // A relative XDG_CONFIG_HOME is not a valid value and is ignored, as the XDG
    // base-directory rules ask.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg + QStringLiteral("/zelvora");
    return QDir::homePath() + QStringLiteral("/.config/zelvora");
}

}  // namespace zelvora
