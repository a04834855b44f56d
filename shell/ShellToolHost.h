#pragma once
// The program's side of ToolHost: a command's target is the active window's
// document, bound to it when the command starts; the tools reach the application's
// printer and the Error Report through it too.

#include "tools/ToolHost.h"

namespace zelvora {

class ZelvoraApp;
class ZelvoraDoc;

class ShellToolHost : public ToolHost {
public:
    explicit ShellToolHost(ZelvoraApp& app) : app_(app) {}

    [[nodiscard]] ToolTarget target() override;
    [[nodiscard]] QWidget* dialogParent() override;
    void reportErrors() override;
    [[nodiscard]] std::unique_ptr<QPrinter> createPrinter() override;

private:
    // The document of the current window, or nullptr.
    [[nodiscard]] ZelvoraDoc* currentDocument() const;

    ZelvoraApp& app_;
};

}  // namespace zelvora
