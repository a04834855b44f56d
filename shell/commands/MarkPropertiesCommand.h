#pragma once
// The mark-properties command of every view: the "Attributes" sheet of the first
// selected mark of the view's document image.

namespace zelvora {

class ZelvoraApp;
class ZelvoraView;

class MarkPropertiesCommand {
public:
    // Binds the command to view; the sheet runs over view, through the application's
    // dialog runner.
    static void SetUpView(ZelvoraApp& app, ZelvoraView& view);
};

}  // namespace zelvora
