#pragma once
// The threshold workflow as the view reaches it: the DNA threshold step that ends an
// image open, the commits a left click makes while a threshold is being adjusted,
// and Set Spot Thresholds, which the double-click prompt offers. The threshold
// dialogs provide it; until they are installed these steps do nothing.

namespace zelvora {

class ZelvoraView;

class ThresholdSteps {
public:
    virtual ~ThresholdSteps() = default;

    // Asks for the DNA threshold of the image just opened in view.
    virtual void DnaThresholdStep(ZelvoraView& view) = 0;
    virtual void CommitBlueThreshold(ZelvoraView& view) = 0;
    virtual void CommitGreenThreshold(ZelvoraView& view) = 0;
    virtual void CommitRedThreshold(ZelvoraView& view) = 0;
    virtual void SetSpotThresholds(ZelvoraView& view) = 0;
};

}  // namespace zelvora
