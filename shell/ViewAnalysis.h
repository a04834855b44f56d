#pragma once
// The analysis operations of one view, as the application's active-view forwarders
// reach them, and the view's commands. SetUpView gives a new view both.

#include "shell/ViewOperations.h"

namespace zelvora {

class ZelvoraApp;
class ZelvoraView;

class ViewAnalysis : public ViewOperations {
public:
    ViewAnalysis(ZelvoraApp& app, ZelvoraView& view);

    void HideGreenSpotOutlines() override;
    void ShowGreenSpotOutlines() override;
    void ShowRedSpotOutlines() override;
    void HideRedSpotOutlines() override;
    int CheckRedSpots() override;
    int CheckGreenSpots() override;
    void CommitRedThreshold() override;
    void OpenImage(const QString& path) override;

    // Gives view its analysis operations and binds its commands: File Open (run by
    // the document, offered until the first image open), Zoom In and Zoom Out.
    static void SetUpView(ZelvoraApp& app, ZelvoraView& view);

private:
    ZelvoraApp& app_;
    ZelvoraView& view_;
};

}  // namespace zelvora
