#pragma once
// The image-tool commands every view handles. They have no menu item, button or
// key: they are reached through the command registry alone.

namespace zelvora {

class ZelvoraApp;
class ZelvoraView;

class ImageToolCommands {
public:
    // Binds crop, rotate, both flips, palette load, save and editor, the test pattern
    // and the four pixel-reading commands of view to the application's image tools,
    // each acting on view's image, its dialogs over view.
    static void SetUpView(ZelvoraApp& app, ZelvoraView& view);
};

}  // namespace zelvora
