#pragma once
// The mark commands every view handles: one mark of one type through "Position
// Mark", and the two pixel-marking commands. They have no menu item, button or key:
// they are reached through the command registry alone.

namespace zelvora {

class MarkCommands;
class ZelvoraView;

class MarkCommandBindings {
public:
    // Binds the twenty mark commands of view to marks, each acting on view's image
    // and window.
    static void SetUpView(MarkCommands& marks, ZelvoraView& view);
};

}  // namespace zelvora
