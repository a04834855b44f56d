#pragma once
// What the tools (printing, image tools, mark commands) need of the program: the
// target of a command, the window their dialogs belong to, the application's
// printer and the error report. The shell implements it; tools/ never sees a view
// or a document. The tools' dialogs run through the program's DialogRunner, which
// they are handed beside the host.

#include "tools/ToolTarget.h"

#include <memory>

class QPrinter;
class QWidget;

namespace zelvora {

class ToolHost {
public:
    virtual ~ToolHost();

    // The target of a command starting now: the active view's document image with
    // its path, analysis copy and views; no image when no view is active. A command
    // asks once, when it starts, and keeps the value (a modeless window for as long
    // as it lives): the active view may be another one by the time it acts.
    [[nodiscard]] virtual ToolTarget target() = 0;
    // The window the tools' dialogs belong to.
    [[nodiscard]] virtual QWidget* dialogParent() = 0;
    // Shows the Error Report with the image library's error stack.
    virtual void reportErrors() = 0;
    // A printer set up from the application's printer settings; nullptr when there
    // is no printer.
    [[nodiscard]] virtual std::unique_ptr<QPrinter> createPrinter() = 0;
};

}  // namespace zelvora
