#include "shell/ShellToolHost.h"

#include "platform/system/IniFile.h"
#include "shell/ErrorReport.h"
#include "shell/MainFrm.h"
#include "shell/PrinterSettings.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QPrinter>

namespace zelvora {

ZelvoraDoc* ShellToolHost::currentDocument() const
{
    const MainFrm* frame = app_.mainFrame();
    const ZelvoraView* view = frame != nullptr ? frame->currentView() : nullptr;
    return view != nullptr ? view->GetDocument() : nullptr;
}

imaging::ImageHandle ShellToolHost::currentImage()
{
    const ZelvoraDoc* document = currentDocument();
    return document != nullptr ? document->image : 0;
}

QWidget* ShellToolHost::dialogParent()
{
    MainFrm* frame = app_.mainFrame();
    if (frame == nullptr)
        return nullptr;
    if (ZelvoraView* view = frame->currentView())
        return view;
    return frame;
}

void ShellToolHost::repaintImage()
{
    if (ZelvoraDoc* document = currentDocument())
        document->RefreshViews();
}

void ShellToolHost::repeatOnAnalysisCopy(const ImageChange& change)
{
    ZelvoraDoc* document = currentDocument();
    if (document == nullptr || document->sourceImage == 0 || !change)
        return;
    document->RepeatOnSourceImage(change);
}

void ShellToolHost::reportErrors()
{
    ReportImageError(dialogParent());
}

std::unique_ptr<QPrinter> ShellToolHost::createPrinter()
{
    if (app_.hooks().createPrinter)
        return app_.hooks().createPrinter();
    if (PrinterSettings* settings = app_.printerSettings())
        return settings->CreatePrinterDC();
    // The command line prints before start-up has read the printer settings.
    PrinterSettings settings(IniFile::programPath(), app_.dialogs());
    settings.LoadPrintSettings();
    settings.SyncDevMode(1);
    settings.GetDefaultPrinter();
    return settings.CreatePrinterDC();
}

QString ShellToolHost::currentImagePath()
{
    const ZelvoraDoc* document = currentDocument();
    return document != nullptr ? document->imagePath : QString();
}

}  // namespace zelvora
