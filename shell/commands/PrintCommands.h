#pragma once
// The view's printing: File > Print and the print button print its image; Ctrl+P
// and the command line's print switches print the view as on screen.

#include <QString>

class QPainter;

namespace zelvora {

class ZelvoraApp;
class ZelvoraView;

class PrintCommands {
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
    // The print switches: Ctrl+P's printing without its dialog, one page showing the
    // view as on screen on the printer named ("" the system's default printer).
    // False when nothing was printed (no image; no such printer or the job failed:
    // then a message).
    static bool PrintFromCommandLine(ZelvoraApp& app, ZelvoraView& view, const QString& printerName);
};

}  // namespace zelvora
