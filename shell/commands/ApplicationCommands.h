#pragma once
// The commands of the application itself: About, Print Settings, the annotation
// palette toggle and Exit.

namespace zelvora {

class ZelvoraApp;

class ApplicationCommands {
public:
    // Binds them in the application's command table.
    static void SetUp(ZelvoraApp& app);

    static void OnAppAbout(ZelvoraApp& app);
    // Flips the palette toggle; the current window's palette, if it has one, is shown
    // or hidden with it.
    static void OnToggleAnnotationToolbar(ZelvoraApp& app);
    static void OnPrintSettings(ZelvoraApp& app);
};

}  // namespace zelvora
