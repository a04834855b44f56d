#pragma once
// The icons and type names the file dialogs list files with, taken from the names
// alone. Qt's own provider reads the start of every file whose name does not tell
// its type, so a folder holding a file whose read never ends (/proc/kmsg, a pipe)
// would hang the dialog, and the program with it, for good.

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace zelvora {

class NameTypedIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    [[nodiscard]] QIcon icon(const QFileInfo& info) const override;
    // "Folder", "Drive", the name's type ("TIFF image"), else the extension in
    // capitals ("ZLV File"), or "File" without one.
    [[nodiscard]] QString type(const QFileInfo& info) const override;

    // The one provider every file dialog of the program lists with; it outlives them.
    [[nodiscard]] static NameTypedIconProvider& shared();

private:
    QMimeDatabase types_;
};

}  // namespace zelvora
