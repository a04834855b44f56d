#pragma once
// The fuzz input as a file, for the parsers that read files: written afresh into one
// temporary folder for the whole run.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace zelvora::fuzz {

// The path of the file now holding data, or "" when it could not be written.
inline QString writeFuzzFile(const QString& name, const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.path() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        return QString();
    return path;
}

}  // namespace zelvora::fuzz
