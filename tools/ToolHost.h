#pragma once
// What the tools (printing, image tools, mark commands) need of the program besides
// the target their command is handed: the application's printer and the error
// report. The shell implements it; tools/ never sees a view or a document. The
// tools' dialogs run through the program's DialogRunner, which they are handed
// beside the host.

#include "tools/ToolTarget.h"

#include <memory>

class QPrinter;
class QWidget;

namespace zelvora {

class ToolHost {
public:
    virtual ~ToolHost();

    // Shows the Error Report with the image library's error stack, over window (the
    // command's window; nullptr when it has none).
    virtual void reportErrors(QWidget* window) = 0;
    // A printer set up from the application's printer settings; nullptr when there
    // is no printer.
    [[nodiscard]] virtual std::unique_ptr<QPrinter> createPrinter() = 0;
};

}  // namespace zelvora
