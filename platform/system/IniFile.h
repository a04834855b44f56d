#pragma once
// A small reader and writer of ini files ("[Section]" lines and "key=value" lines),
// with section and key names written exactly as the program names them. Names are
// matched without regard to case; values are text. Every write rereads the file,
// changes one line and replaces the file through a temporary file, so a failed
// write never leaves half a file behind. Lines the reader does not understand are
// kept as they are, and every line a write does not change keeps its bytes (a
// value in another encoding, a carriage return) even where it is not UTF-8 text.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace zelvora {

class IniFile {
public:
    explicit IniFile(QString path);

    // The files of the configuration folder.
    [[nodiscard]] static QString toolkitPath();  // "Toolkit.ini"
    [[nodiscard]] static QString programPath();  // "Zelvora.ini", the program's own

    [[nodiscard]] const QString& path() const { return path_; }

    // The value of key in section, trimmed of surrounding blanks; nullopt when the
    // file, the section or the key is missing or the file cannot be read.
    [[nodiscard]] std::optional<QString> value(const QString& section, const QString& key) const;
    [[nodiscard]] QString readString(const QString& section, const QString& key,
                                     const QString& defaultValue) const;
    // A whole decimal number (optional sign, blanks around it allowed); a missing
    // key or anything else gives defaultValue.
    [[nodiscard]] std::int64_t readInteger(const QString& section, const QString& key,
                                           std::int64_t defaultValue) const;

    // Sets key in section, adding the section and the key where they are missing.
    // False when the file could not be written (the old file is then unchanged).
    [[nodiscard]] bool writeString(const QString& section, const QString& key, const QString& value);

    // Parses a whole decimal number as readInteger does; nullopt when malformed.
    [[nodiscard]] static std::optional<std::int64_t> parseInteger(const QString& text);

private:
    // The file's lines as stored, without their line feeds; empty when the file
    // cannot be read.
    [[nodiscard]] QList<QByteArray> readRawLines() const;
    [[nodiscard]] QStringList readLines() const;

    QString path_;
};

}  // namespace zelvora
