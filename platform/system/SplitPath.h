#pragma once
// Cutting a path ("/" separated, kept in its case) into the parts the document and
// the file dialogs keep.

#include <QString>

namespace zelvora {

// folder: the path up to and including its last "/" ("" without one); fileName:
// everything after it; shortName: the file name, cut to 13 characters, when the
// path names an existing file, else "".
void SplitPath(const QString& path, QString& folder, QString& fileName, QString& shortName);

// The folder a file dialog remembers for a chosen path: the path up to its file
// name less the separator before it, "" when the file name starts at position 0
// or 1 (a bare name, or a file in the root folder).
[[nodiscard]] QString RememberedFolder(const QString& path);

}  // namespace zelvora
