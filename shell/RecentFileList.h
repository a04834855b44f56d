#pragma once
// The recent-file list of the File menu: the last four documents opened or saved,
// newest first, kept in the program's profile between runs.

#include <QString>
#include <QStringList>

namespace zelvora {

class RecentFileList {
public:
    // The list kept in the ini file at iniPath, section "Recent File List", keys
    // "File1" to "File<size>".
    explicit RecentFileList(QString iniPath, int size = 4);

    // The profile of the program: the ini file "Zelvora.ini" in the folder
    // "Local AppWizard-Generated Applications" of the configuration folder.
    [[nodiscard]] static QString profilePath();

    void load();
    // False when the profile could not be written.
    bool save() const;

    // Puts path at the top (made absolute, kept in its case); an entry for the same
    // path moves up instead of appearing twice; the oldest falls off a full list.
    void add(const QString& path);
    void remove(int index);

    [[nodiscard]] const QStringList& entries() const { return entries_; }
    [[nodiscard]] int size() const { return size_; }
    // "&1 /path/name.zlv" for index 0; an "&" in the path is shown as itself.
    [[nodiscard]] QString menuText(int index) const;

private:
    QString iniPath_;
    int size_;
    QStringList entries_;
};

}  // namespace zelvora
