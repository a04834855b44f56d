#include "platform/system/ConfigFolder.h"

#include <QDir>

namespace zelvora {

QString ConfigFolder()
{
    const QString own = qEnvironmentVariable("ZELVORA_CONFIG_DIR");
    if (!own.isEmpty())
        return own;
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty())
        return xdg + QStringLiteral("/zelvora");
    return QDir::homePath() + QStringLiteral("/.config/zelvora");
}

}  // namespace zelvora
