#pragma once
// The file dialog the program's runner shows for a FileDialogRequest: not the
// desktop's own, so that "*.tif" also lists "IMG.TIF" and "*.*" lists a file named
// without a dot.

#include "ui/DialogRunner.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QFileDialog;
class QWidget;

namespace zelvora {

// The 1-based filter a dialog shows for a remembered index: nothing remembered
// (0), or an index the filters do not have, shows the first one.
[[nodiscard]] int ShownFilterIndex(std::int64_t stored, qsizetype count);

// The patterns a filter's text lists files by, as the file dialog shows them: those
// in its last parentheses (the whole text when it has none), with "*.*" meaning
// every file, a name without a dot included.
[[nodiscard]] QStringList ListedPatterns(const QString& filter);

// The dialog of request, application-modal, not yet shown. Every file dialog of the
// program is made here: its listing types files by name and never reads them.
[[nodiscard]] std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const FileDialogRequest& request);

}  // namespace zelvora
