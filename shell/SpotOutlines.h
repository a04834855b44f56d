#pragma once
// Drawing the positive-spot outlines of every nucleus into the view's image, which
// the threshold workflow asks for after a spot threshold moved. The spot-outline
// overlays provide it; until they are installed nothing is drawn.

namespace zelvora {

class ZelvoraView;

class SpotOutlines {
public:
    virtual ~SpotOutlines() = default;

    virtual void ShowGreenSpotOutlines(ZelvoraView& view) = 0;
    virtual void ShowRedSpotOutlines(ZelvoraView& view) = 0;
};

}  // namespace zelvora
