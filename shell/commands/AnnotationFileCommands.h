#pragma once
// The annotation file commands of every view: Import Annotations, Export
// Annotations and Burn In. They have no menu item, toolbar button or key.

namespace zelvora {

class ZelvoraApp;
class ZelvoraView;

class AnnotationFileCommands {
public:
    // Binds the three commands to view. Each works on the view's own document image.
    static void SetUpView(ZelvoraApp& app, ZelvoraView& view);
};

}  // namespace zelvora
