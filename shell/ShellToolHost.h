#pragma once
// The program's side of ToolHost: the tools reach the current window's image, the
// application's printer and the Error Report through it.

#include "tools/ToolHost.h"

namespace zelvora {

class ZelvoraApp;
class ZelvoraDoc;

class ShellToolHost : public ToolHost {
public:
    explicit ShellToolHost(ZelvoraApp& app) : app_(app) {}

    [[nodiscard]] imaging::ImageHandle currentImage() override;
    [[nodiscard]] QWidget* dialogParent() override;
    void repaintImage() override;
    void repeatOnAnalysisCopy(const ImageChange& change) override;
    void reportErrors() override;
    [[nodiscard]] std::unique_ptr<QPrinter> createPrinter() override;
    [[nodiscard]] QString currentImagePath() override;

private:
    // The document of the current window, or nullptr.
    [[nodiscard]] ZelvoraDoc* currentDocument() const;

    ZelvoraApp& app_;
};

}  // namespace zelvora
