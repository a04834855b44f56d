#pragma once
// The view's image printing: File > Print and the print button, and the command
// line's print switches.

#include <QString>

namespace zelvora {

class ZelvoraApp;
class ZelvoraView;

class ViewPrint {
public:
    // Binds File > Print and the print button of view: each prints the view's own
    // document image, after the print dialog as a confirmation, on the application's
    // printer.
    static void SetUpView(ZelvoraApp& app, ZelvoraView& view);
    // The print switches: prints the view's document image without a dialog, on the
    // printer named ("" the application's printer); false when nothing was printed.
    static bool PrintFromCommandLine(ZelvoraApp& app, ZelvoraView& view, const QString& printerName);
};

}  // namespace zelvora
