#pragma once
// The two pixel-map commands every view handles: Build Pixel Map and Scan Column.
// They have no menu item, button or key: they are reached through the command
// registry alone.

namespace zelvora {

class ZelvoraView;

class PixelMapCommands {
public:
    // Binds both commands of view. Each acts only while the pixel map describes the
    // view's image: a window showing another image neither has its pixels painted
    // nor puts them into the map of the image being analysed.
    static void SetUpView(ZelvoraView& view);
};

}  // namespace zelvora
