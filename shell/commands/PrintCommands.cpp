#include "shell/commands/PrintCommands.h"

#include "shell/CommandIds.h"
#include "shell/PrinterSettings.h"
#include "shell/ShellToolHost.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"
#include "tools/print/PrintImage.h"

#include <QMessageBox>
#include <QPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace zelvora {

namespace {

// What the view's job prints: its own document's image, whichever image another
// window drew last.
PrintImageRequest viewRequest(ZelvoraView& view)
{
    PrintImageRequest request;
    if (const ZelvoraDoc* document = view.GetDocument()) {
        request.image = document->image;
        request.imagePath = document->imagePath;
    }
    request.view = &view;
    return request;
}

// Ctrl+P needs the document's image, and waits for an image print job to end: that
// job has put the image's display onto its page and lets events through meanwhile.
bool canPrintView(const ZelvoraView& view)
{
    const ZelvoraDoc* document = view.GetDocument();
    return document != nullptr && imaging::ImageIsValid(document->image) && !PrintJobRunning();
}

// A message of the view's standard printing, over the view.
void showPrintMessage(ZelvoraApp& app, ZelvoraView& view, const char* text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), QString::fromLatin1(text), QMessageBox::Ok, &view);
    // The box has only OK: how it was left tells nothing.
    (void)app.dialogs().runModal(box);
}

// The standard printing's job on a printer already chosen: one page showing the
// view as on screen (a page per copy where the printer cannot make copies). False,
// after a message, when the job could not be started or ended.
bool printViewPage(ZelvoraApp& app, ZelvoraView& view, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        showPrintMessage(app, view, kStartJobFailedText);
        return false;
    }
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    for (int copy = 0; copy < copies; ++copy) {
        if (copy > 0 && !printer.newPage())
            break;
        PrintCommands::DrawViewOnPage(view, painter);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        showPrintMessage(app, view, kEndDocFailedText);
        return false;
    }
    return true;
}

}  // namespace

void PrintCommands::SetUpView(ZelvoraApp& app, ZelvoraView& view)
{
    QPointer<ZelvoraView> guarded(&view);
    const auto print = [&app, guarded] {
        // Not looked at: a failed job has told the user why itself.
        if (guarded)
            (void)PrintImage(app.toolHost(), app.dialogs(), viewRequest(*guarded));
    };
    view.commands().set(cmd::PrintImage, print);
    view.commands().set(cmd::ToolbarPrint, print);
    view.commands().set(
        cmd::FilePrint,
        [&app, guarded] {
            // Not looked at: a failed job has shown its message itself.
            if (guarded)
                (void)PrintView(app, *guarded);
        },
        [guarded](CommandState& state) { state.enable(guarded && canPrintView(*guarded)); });
}

bool PrintCommands::PrintView(ZelvoraApp& app, ZelvoraView& view)
{
    PrinterSettings* settings = app.printerSettings();
    if (settings == nullptr || !canPrintView(view))
        return false;
    QPointer<ZelvoraView> guarded(&view);
    QPrinter& printer = settings->FrameworkPrinter();
    // Printer, orientation and copies stay as last chosen; the range starts as all.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setDocName(view.GetDocument()->title());
    if (app.dialogs().runPrintDialog(printer, &view) != QDialog::Accepted || !guarded || !canPrintView(view))
        return false;
    // The view fills one page: a range without the first page prints nothing.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 1)
        return false;
    return printViewPage(app, view, printer);
}

void PrintCommands::DrawViewOnPage(ZelvoraView& view, QPainter& painter)
{
    // The view draws in its own pixels over its drawing area, which starts at the
    // top left of the page's printable area as it starts at the top left of the
    // window. A screen pixel becomes as large on paper as it is on the screen (the
    // two devices' dots per inch), so the page shows the image at the zoom, scroll
    // position and size the user sees, marks included; a drawing area larger than
    // the page is shrunk, keeping its proportions, until it fits.
    const QPaintDevice* page = painter.device();
    const QRect client = view.clientRect();
    if (page == nullptr || client.isEmpty() || page->width() <= 0 || page->height() <= 0)
        return;
    const double scaleX = double(page->logicalDpiX()) / std::max(1, view.logicalDpiX());
    const double scaleY = double(page->logicalDpiY()) / std::max(1, view.logicalDpiY());
    const double fit = std::min({1.0, page->width() / (client.width() * scaleX),
                                 page->height() / (client.height() * scaleY)});
    painter.save();
    painter.scale(scaleX * fit, scaleY * fit);
    painter.translate(-client.topLeft());
    view.OnDraw(painter);
    painter.restore();
}

bool PrintCommands::PrintFromCommandLine(ZelvoraApp& app, ZelvoraView& view, const QString& printerName)
{
    // Ctrl+P's printing without its dialog: the view as on screen, one page on the
    // printer named, or on the system's default printer.
    if (!canPrintView(view))
        return false;
    std::unique_ptr<QPrinter> printer;
    if (app.seams().commandLinePrinter) {
        printer = app.seams().commandLinePrinter(printerName);
    } else {
        const QPrinterInfo info =
            printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
        if (!info.isNull())
            printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    if (!printer) {
        // No such printer, or none at all: the job cannot start.
        showPrintMessage(app, view, kStartJobFailedText);
        return false;
    }
    printer->setDocName(view.GetDocument()->title());
    return printViewPage(app, view, *printer);
}

}  // namespace zelvora
