/*
 * Builds a PrintImageRequest from a view's document and passes it to PrintImage together with the
 * application's ToolHost. The menu and toolbar commands share one closure, while the command-line
 * path turns confirmation off and may supply a printer of its own.
 */
#include "shell/ViewPrint.h"

#include "shell/CommandIds.h"
#include "shell/ShellToolHost.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"
#include "tools/PrintImage.h"

#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>

namespace zelvora {

namespace {

// What the view's job prints: its own document's image, whichever image another
// window drew last.
PrintImageRequest viewRequest(ZelvoraView& view)
{
    PrintImageRequest request;
    // Without a document, image and imagePath keep the request's defaults; the view is still set.
    if (const ZelvoraDoc* document = view.GetDocument()) {
        request.image = document->image;
        request.imagePath = document->imagePath;
    }
    request.view = &view;
    return request;
}

}  // namespace

void ViewPrint::SetUpView(ZelvoraApp& app, ZelvoraView& view)
{
    // The QPointer makes a print command that arrives after the view is gone do nothing.
    QPointer<ZelvoraView> guarded(&view);
    const auto print = [&app, guarded] {
        if (guarded)
            (void)PrintImage(app.toolHost(), viewRequest(*guarded));
    };
    view.commands().set(cmd::PrintImage, print);
    view.commands().set(cmd::ToolbarPrint, print);
}

bool ViewPrint::PrintFromCommandLine(ZelvoraApp& app, ZelvoraView& view, const QString& printerName)
{
    PrintImageRequest request = viewRequest(view);
    request.confirm = false;
    if (!printerName.isEmpty()) {
        // printerGiven is set before the lookup, so a name that matches no printer still leaves it
        // true with the printer empty.
        request.printerGiven = true;
        const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
        if (!info.isNull())
            request.printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    // Only PrintResult::Printed counts as success; every other result returns false.
    return PrintImage(app.toolHost(), std::move(request)) == PrintResult::Printed;
}

}  // namespace zelvora
