#include "shell/ShellToolHost.h"

#include "platform/system/IniFile.h"
#include "shell/ErrorReport.h"
#include "shell/MainFrm.h"
#include "shell/PrinterSettings.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QPointer>
#include <QPrinter>

#include <utility>

namespace zelvora {

ToolTarget ShellToolHost::TargetOf(ZelvoraView& view)
{
    ZelvoraDoc* document = view.GetDocument();
    if (document == nullptr)
        return ToolTarget(0, QString(), {}, {}, &view);
    const QPointer<ZelvoraDoc> guarded(document);
    const imaging::ImageHandle image = document->image;
    // Bound to this document now, never looked up again: a modeless tool keeps the
    // target while the user goes to other windows, closes this one, or opens another
    // image in it. A document that has gone or holds another image has no copy of
    // this image to change.
    auto repeat = [guarded, image](const ToolTarget::ImageChange& change) {
        if (guarded != nullptr && image != 0 && guarded->image == image)
            guarded->RepeatOnSourceImage(change);
    };
    auto repaint = [guarded] {
        if (guarded != nullptr)
            guarded->RefreshViews();
    };
    return ToolTarget(image, document->imagePath, std::move(repeat), std::move(repaint), &view);
}

void ShellToolHost::reportErrors(QWidget* window)
{
    ReportImageError(window != nullptr ? window : app_.mainFrame());
}

std::unique_ptr<QPrinter> ShellToolHost::createPrinter()
{
    if (app_.seams().createPrinter)
        return app_.seams().createPrinter();
    if (PrinterSettings* settings = app_.printerSettings())
        return settings->CreatePrinterDC();
    // The command line prints before start-up has read the printer settings.
    PrinterSettings settings(IniFile::programPath(), app_.dialogs());
    settings.LoadPrintSettings();
    settings.SyncDevMode(1);
    settings.GetDefaultPrinter();
    return settings.CreatePrinterDC();
}

}  // namespace zelvora
