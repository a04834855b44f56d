#pragma once
// The annotation tool palette that every image open makes for its window. The
// annotation commands provide it; until they are installed no palette is made.

namespace zelvora {

class ZelvoraDoc;
class ZelvoraView;

class ToolPalette {
public:
    virtual ~ToolPalette() = default;

    // Makes the palette for the image just opened in view and stores it in the
    // document's annotationToolbar, shown or hidden as the application says.
    virtual void CreateToolPalette(ZelvoraView& view, ZelvoraDoc& document) = 0;
};

}  // namespace zelvora
