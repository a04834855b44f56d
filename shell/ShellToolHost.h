#pragma once
// The program's side of ToolHost: the tools reach the application's printer and the
// Error Report through it. A command's target is made from the view whose command
// runs, bound to it when the command starts.

#include "tools/ToolHost.h"

namespace zelvora {

class ZelvoraApp;
class ZelvoraView;

class ShellToolHost : public ToolHost {
public:
    explicit ShellToolHost(ZelvoraApp& app) : app_(app) {}

    // The target of a command of view: its document's image and path, repeated in
    // that document's analysis copy and repainted in its views for as long as the
    // document lives and holds that image, with view as the command's window.
    [[nodiscard]] static ToolTarget TargetOf(ZelvoraView& view);

    void reportErrors(QWidget* window) override;
    [[nodiscard]] std::unique_ptr<QPrinter> createPrinter() override;

private:
    ZelvoraApp& app_;
};

}  // namespace zelvora
