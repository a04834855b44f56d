#pragma once
// The view's image printing: File > Print and the print button, and the command
// line's print switches.

#include <QString>

class QPainter;

namespace zelvora {

class ZelvoraApp;
class ZelvoraView;

class ViewPrint {
public:
    // Binds File > Print and the print button of view: each prints the view's own
    // document image, after the print dialog as a confirmation, on the application's
    // printer. Binds Ctrl+P to PrintView, offered while the view has an image.
    static void SetUpView(ZelvoraApp& app, ZelvoraView& view);
    // Ctrl+P, the standard printing of a view: the print dialog on the printer kept
    // for it, then one page that shows the view as on screen. False when nothing
    // was printed (Cancel, no image, the job could not be started: then a message).
    static bool PrintView(ZelvoraApp& app, ZelvoraView& view);
    // Draws what view shows on an active painter of a page (a printer, or any paint
    // device): each screen pixel as large as on the screen, shrunk only where the
    // view would not fit on the page.
    static void DrawViewOnPage(ZelvoraView& view, QPainter& painter);
    // The print switches: prints the view's document image without a dialog, on the
    // printer named ("" the application's printer); false when nothing was printed.
    static bool PrintFromCommandLine(ZelvoraApp& app, ZelvoraView& view, const QString& printerName);
};

}  // namespace zelvora
