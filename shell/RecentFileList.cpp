/*
 * Keeps the recent-file list in memory as a QStringList, newest first, and moves it to and from
 * the ini section through IniFile, one key per slot. load replaces the list from the ini file, add
 * and remove change it in memory, and save writes it back, so nothing reaches the file until save
 * runs.
 */
#include "shell/RecentFileList.h"

#include "platform/system/ConfigFolder.h"
#include "platform/system/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace zelvora {

namespace {
const QString kSection = QStringLiteral("Recent File List");

QString entryKey(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}
}  // namespace

RecentFileList::RecentFileList(QString iniPath, int size) : iniPath_(std::move(iniPath)), size_(size) {}

QString RecentFileList::profilePath()
{
    return ConfigFolder() + QStringLiteral("/Local AppWizard-Generated Applications/Zelvora.ini");
}

void RecentFileList::load()
{
    entries_.clear();
    const IniFile ini(iniPath_);
    // Empty slots and repeated paths are skipped, compared case-sensitively: File1 "a", File2 "",
    // File3 "a", File4 "b" loads as [a, b].
    for (int i = 0; i < size_; ++i) {
        const QString path = ini.readString(kSection, entryKey(i), QString());
        if (!path.isEmpty() && !entries_.contains(path))
            entries_.append(path);
    }
}

bool RecentFileList::save() const
{
    QDir().mkpath(QFileInfo(iniPath_).absolutePath());
    IniFile ini(iniPath_);
    bool ok = true;
    for (int i = 0; i < size_; ++i) {
        // ok is on the right of &&, so every later write is still tried after one fails.
        if (i < entries_.size())
            ok = ini.writeString(kSection, entryKey(i), entries_[i]) && ok;
        else if (ini.value(kSection, entryKey(i)).has_value())
            ok = ini.writeString(kSection, entryKey(i), QString()) && ok;  // an entry that fell off
    }
    return ok;
}

void RecentFileList::add(const QString& path)
{
    if (path.isEmpty())
        return;
    // Example with size 4 and list [A, B, C, D]: adding C gives [C, A, B, D]; adding E gives [E,
    // A, B, C, D], and the loop drops D.
    const QString full = QFileInfo(path).absoluteFilePath();
    entries_.removeAll(full);
    entries_.prepend(full);
    while (entries_.size() > size_)
        entries_.removeLast();
}

void RecentFileList::remove(int index)
{
    if (index >= 0 && index < entries_.size())
        entries_.removeAt(index);
}

QString RecentFileList::menuText(int index) const
{
    if (index < 0 || index >= entries_.size())
        return QString();
    QString shown = entries_[index];
    // Qt reads a single "&" as a mnemonic marker, so doubling it makes the path show as written;
    // "&1 " makes the digit the mnemonic.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 ").arg(index + 1) + shown;
}

}  // namespace zelvora
