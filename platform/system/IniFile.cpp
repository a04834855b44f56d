/*
 * Reads and writes ini settings with no state but the path, so every call rereads the whole file
 * and sees what is on disk now. readRawLines splits the stored bytes at line feeds and readLines
 * decodes them. value scans those lines, tracking whether it stands inside the wanted section;
 * readString and readInteger put a default over it, the latter through parseInteger. writeString
 * keeps the bytes and their decoded text side by side, finds the place by text, edits or inserts
 * in the bytes, and writes them all back through QSaveFile.
 */
#include "platform/system/IniFile.h"

#include "platform/system/ConfigFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

namespace zelvora {

namespace {

// The section a "[name]" line opens, or nullopt for any other line.
std::optional<QString> sectionOf(const QString& line)
{
    // A header may carry blanks and trailing text: "  [ Colors ] ;x" gives "Colors", since only
    // the text between "[" and the first "]" is kept, trimmed. "[]" gives an empty name, and a "["
    // line without "]" is no header.
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

bool isComment(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

// The key of a "key=value" line, or nullopt.
std::optional<QString> keyOf(const QString& line)
{
    // Comment and header lines are never keys, even when they hold "=", as in "; a=b".
    if (isComment(line) || sectionOf(line))
        return std::nullopt;
    // Only the first "=" splits, so a value may itself contain "="; "=v" has an empty key and is
    // skipped.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    const QString key = line.left(eq).trimmed();
    if (key.isEmpty())
        return std::nullopt;
    return key;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A stored line as text, without the carriage return of a CR LF line end.
QString decodeLine(const QByteArray& raw)
{
    // Bytes that are not valid UTF-8 decode to replacement characters, so this text is used for
    // matching, while writeString writes untouched lines back from their bytes.
    QString line = QString::fromUtf8(raw);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::toolkitPath()
{
    return ConfigFolder() + QStringLiteral("/Toolkit.ini");
}

QString IniFile::programPath()
{
    return ConfigFolder() + QStringLiteral("/Zelvora.ini");
}

QList<QByteArray> IniFile::readRawLines() const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Splitting "a\nb\n" gives "a", "b", "": dropping one empty last piece gives two lines whether
    // or not the file ends in a line feed, and an empty file gives none. Only one piece is
    // dropped, so "a\n\n" keeps a blank line.
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList IniFile::readLines() const
{
    QStringList lines;
    for (const QByteArray& raw : readRawLines())
        lines << decodeLine(raw);
    return lines;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    // Keys above the first header are never matched, since inSection starts false. A repeated
    // section is searched at each occurrence, and the first matching key wins.
    bool inSection = false;
    for (const QString& line : readLines()) {
        if (const auto name = sectionOf(line)) {
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        const auto k = keyOf(line);
        if (k && sameName(*k, key))
            return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    }
    return std::nullopt;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

std::optional<std::int64_t> IniFile::parseInteger(const QString& text)
{
    // Traced: " -42 " trims to "-42", sets negative, reads 4 then 42 and returns -42. A lone sign
    // or empty text stops at the size check, and any character that is not an ASCII digit, a blank
    // inside included, gives nullopt.
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    if (i == t.size())
        return std::nullopt;
    std::int64_t number = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Anything this long is not a setting of ours.
        if (number > 100'000'000'000'000LL)
            return std::nullopt;
        // Because the bound is checked before each digit, number * 10 + 9 stays far below the
        // int64 limit, so this step cannot overflow.
        number = number * 10 + (c.unicode() - '0');
    }
    return negative ? -number : number;
}

std::int64_t IniFile::readInteger(const QString& section, const QString& key,
                                  std::int64_t defaultValue) const
{
    // A missing key and a malformed number both give defaultValue.
    const auto text = value(section, key);
    if (!text)
        return defaultValue;
    return parseInteger(*text).value_or(defaultValue);
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // The lines are read as text to find the place, but only the changed or added
    // line is written from text: every other line goes back as it was stored, so a
    // line that is not UTF-8 keeps its bytes.
    QList<QByteArray> raw = readRawLines();
    QStringList lines;
    for (const QByteArray& bytes : raw)
        lines << decodeLine(bytes);
    // An added line ends as the file's lines do.
    const QByteArray lineEnd = !raw.isEmpty() && raw.first().endsWith('\r') ? "\r" : "";
    // Every insertion goes through here, so lines[i] is always the decoding of raw[i] and an index
    // found in lines also addresses raw.
    const auto insertLine = [&](qsizetype at, const QString& line) {
        lines.insert(at, line);
        raw.insert(at, line.toUtf8() + lineEnd);
    };
    const QString entry = key + QLatin1Char('=') + value;

    // Only the first header naming the section is used; sectionEnd becomes the next header after
    // it, or stays at the end of the file.
    qsizetype sectionLine = -1;
    qsizetype sectionEnd = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionOf(lines[i]);
        if (!name)
            continue;
        if (sectionLine >= 0) {
            sectionEnd = i;
            break;
        }
        if (sameName(*name, section))
            sectionLine = i;
    }

    if (sectionLine < 0) {
        // A missing section is appended after a blank separator: "a=1" becomes "a=1", "", "[S]",
        // "k=v". No separator is added to an empty file or one already ending in a blank line.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            insertLine(lines.size(), QString());
        insertLine(lines.size(), QLatin1Char('[') + section + QLatin1Char(']'));
        insertLine(lines.size(), entry);
    } else {
        qsizetype found = -1;
        // lastFilled follows the last non-blank line of the section, comments included, so a new
        // key goes before the blanks that part it from the next section. With the header at 3,
        // "x=1" at 4, a blank at 5 and "[Next]" at 6, the key goes in at 5.
        qsizetype lastFilled = sectionLine;
        for (qsizetype i = sectionLine + 1; i < sectionEnd; ++i) {
            if (!lines[i].trimmed().isEmpty())
                lastFilled = i;
            const auto k = keyOf(lines[i]);
            if (k && sameName(*k, key)) {
                found = i;
                break;
            }
        }
        // An existing key is rewritten only when its text differs from entry, so "k = v" becomes
        // "k=v" and keeps its CR. lines is not updated, since nothing reads it afterwards.
        if (found < 0)
            insertLine(lastFilled + 1, entry);
        else if (lines[found] != entry)  // set to the text it holds, a line keeps its bytes too
            raw[found] = entry.toUtf8() + (raw[found].endsWith('\r') ? "\r" : "");
    }

    const QFileInfo info(path_);
    // Creates the folder, such as a fresh configuration folder, before saving. If that fails, open
    // fails below and false is returned.
    QDir().mkpath(info.absolutePath());
    // QSaveFile writes to a temporary file. Returning before commit discards it, so the old file
    // stays in place.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    // Every line, the last included, gets a line feed, so the file always ends in one.
    for (const QByteArray& line : raw)
        bytes += line + '\n';
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

}  // namespace zelvora
