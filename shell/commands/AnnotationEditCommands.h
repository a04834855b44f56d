#pragma once
// The edit commands of every view on the annotation marks of its document's image:
// Undo, Cut, Copy and Paste (toolbar and keys), Delete Selected and Select All.

namespace zelvora {

class ZelvoraView;

class AnnotationEditCommands {
public:
    // Binds the six commands to view. Each makes the view's document image the
    // current image, works on it and redraws the view.
    static void SetUpView(ZelvoraView& view);
};

}  // namespace zelvora
