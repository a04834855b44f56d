#pragma once
// What the application gives every new view: its image open and its commands.

namespace zelvora {

class ZelvoraApp;
class ZelvoraView;

class AnalysisCommands {
public:
    // Gives view the application's image open and binds its commands: File Open (run
    // by the document, offered until the first image open), Zoom In, Zoom Out, Write
    // Data to Excel, the eleven method commands, Set Spot Thresholds, the threshold
    // keys (Up, Down, Enter), the channel, zoom and overlay toggles, Show/Hide Nuclei
    // Tag and the four help commands.
    static void SetUpView(ZelvoraApp& app, ZelvoraView& view);
};

}  // namespace zelvora
