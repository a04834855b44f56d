#pragma once
// The last analysis file opened (or the image whose analysis was saved): the parts
// of its path, and the windows its open left behind for the idle step.

#include <QPointer>
#include <QString>

namespace zelvora {

class ChildFrm;
class ZelvoraDoc;

struct OpenedAnalysisFile {
    // The parts of the path, as path splitting gives them.
    QString openedDirectory;
    QString openedFileName;
    QString openedShortName;
    // The document an analysis file was opened into from the recent-file list or the
    // command line: its window only carried the file, the image went to another one.
    QPointer<ZelvoraDoc> surplusDocument;
    // The window that was current when that file's image open ended: the one showing
    // the replayed nuclei (or, after a failed load, the window the open left).
    QPointer<ChildFrm> analysisWindow;
};

}  // namespace zelvora
