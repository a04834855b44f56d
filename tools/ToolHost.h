#pragma once
// What the tools (printing, image tools, window capture) need of the program: the
// image of the active view, the application's printer, a repaint and the error
// report. The shell implements it; tools/ never sees a view or a document.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "platform/imaging/ImageLibrary.h"

class QDialog;
class QPrinter;
class QWidget;

namespace zelvora {

// A file dialog of the tools. Filter indexes are 1-based; 0 shows the first filter.
struct ToolFileRequest {
    bool save = false;
    QStringList filters;  // "Name (*.ext)" each
    int filterIndex = 0;
    // A save dialog asks before an existing file is chosen.
    bool confirmOverwrite = true;
};

struct ToolFileAnswer {
    bool accepted = false;
    QString path;
    int filterIndex = 1;  // the filter the dialog ended with
};

class ToolHost {
public:
    virtual ~ToolHost();

    // The document image of the active view; 0 when no view is active.
    [[nodiscard]] virtual imaging::ImageHandle currentImage() = 0;
    // The window the tools' dialogs belong to.
    [[nodiscard]] virtual QWidget* dialogParent() = 0;
    // Redraws every view of the current image (after its pixels or size changed).
    virtual void repaintImage() = 0;
    // A change a tool made to the current image (a flip, a turn, a crop, written
    // pixels, a palette), given again so that the untouched copy of the image's
    // pixels that the analysis reads makes it too. By default there is no copy.
    using ImageChange = std::function<int(imaging::ImageHandle image)>;
    virtual void repeatOnAnalysisCopy(const ImageChange& change);
    // Shows the Error Report with the image library's error stack.
    virtual void reportErrors() = 0;
    // A printer set up from the application's printer settings; nullptr when there
    // is no printer.
    [[nodiscard]] virtual std::unique_ptr<QPrinter> createPrinter() = 0;
    // Runs a modal dialog of the tools (message boxes included) to its end and
    // returns its result; by default QDialog::exec().
    virtual int runModal(QDialog& dialog);
    // The open or save dialog of a tool; by default a QFileDialog on dialogParent().
    virtual ToolFileAnswer chooseFile(const ToolFileRequest& request);
    // The print dialog on printer, which takes the user's choices; QDialog's result.
    // By default a QPrintDialog on dialogParent(), run through runModal().
    virtual int runPrintDialog(QPrinter& printer);
    // The path of the active view's document image; "" when there is none.
    [[nodiscard]] virtual QString currentImagePath();
};

}  // namespace zelvora
