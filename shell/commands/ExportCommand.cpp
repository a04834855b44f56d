#include "shell/commands/ExportCommand.h"

#include "analysis/Statistic.h"
#include "core/AnalysisEngine.h"
#include "core/AnalysisRules.h"
#include "core/AnalysisState.h"
#include "core/StatisticSummary.h"
#include "core/TextExport.h"
#include "core/WaitingExport.h"
#include "core/UserPrompts.h"
#include "shell/CommandTable.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"
#include "ui/DialogRunner.h"

#include <QFileInfo>
#include <QPointer>

#include <optional>

namespace zelvora {

namespace {

// The summary's own refresh: its grid is rewritten for the current method, but the
// window is not shown and no waiting export is started (this is that export).
int RefreshSummary(ZelvoraView& view, const AnalysedView& analysed)
{
    QPointer<Statistic> window(&view.statisticWindow().CreateStatisticWindow());
    Method method = window->method();
    StatisticGrid grid = window->grid();
    const int filled = view.engine().statistics().Refresh(analysed, method, grid);
    if (!window)
        return filled;
    window->setMethod(method);
    if (filled == 1)
        window->setGrid(grid);
    return filled;
}

// The summary's folder and file name, or false for Cancel.
bool ChooseSummaryFile(ZelvoraApp& app, ZelvoraView& view, const QString& imagePath, QString& folder,
                       QString& fileName)
{
    const QFileInfo offered(DefaultExportPath(imagePath));
    FileDialogRequest request;
    request.save = true;
    request.filters = QStringList{QString::fromLatin1(kExcelFilter)};
    request.filterIndex = 1;
    request.folder = offered.absolutePath();
    request.fileName = offered.fileName();
    request.defaultSuffix = QStringLiteral("xls");
    // The export appends to a file it is given: nothing to warn about.
    request.confirmOverwrite = false;
    const FileDialogAnswer answer = app.dialogs().chooseFile(&view, request);
    if (!answer.accepted || answer.path.isEmpty())
        return false;
    const QFileInfo chosen(answer.path);
    folder = chosen.absolutePath();
    fileName = chosen.fileName();
    return true;
}

bool Asked(UserPrompts& prompts, const char* text, const char* caption)
{
    return prompts.messageBox(QString::fromLatin1(text), QString::fromLatin1(caption), UserPrompts::Buttons::OkCancel,
                              UserPrompts::Icon::None) == UserPrompts::Answer::Ok;
}

}  // namespace

void OnWriteDataToExcel(ZelvoraApp& app, ZelvoraView& view)
{
    UserPrompts* prompts = app.prompts();
    QPointer<ZelvoraDoc> document(view.GetDocument());
    // The statistics come only from the analysed view, as its spot checks may reject
    // nuclei; a window showing another image has nothing to export, nor to wait for.
    const std::optional<AnalysedView> analysed = view.analysedView();
    if (prompts == nullptr || document == nullptr || !analysed)
        return;
    WaitingExport& waiting = view.engine().waitingExport();
    const auto exporter = [&] {
        const QDateTime now = app.seams().localTime ? app.seams().localTime() : QDateTime::currentDateTime();
        return TextExport(app.state(), *prompts,
                          {now, document ? document->imagePath : QString(), app.fields().modulePath});
    };

    QPointer<ZelvoraView> guarded(&view);
    if (RefreshSummary(view, *analysed) == 0) {
        waiting.Defer(*analysed);
        return;
    }
    QString folder;
    QString fileName;
    // Cancel leaves a waiting export waiting.
    if (!guarded || !document || !ChooseSummaryFile(app, view, document->imagePath, folder, fileName))
        return;

    // Each file and the analysis save report their own failure; the export goes on
    // with its next question, and once it has run nothing waits any more, whatever
    // became of the files (a failure would otherwise reopen the save dialog after
    // every later refresh).
    TextExport text = exporter();
    (void)text.WriteSummaryFile(folder, fileName);
    if (Asked(*prompts, kWriteRawText, kWriteRawCaption))
        (void)text.WriteRawFile(folder, fileName);
    if (Asked(*prompts, kSaveAnalysisText, kSaveAnalysisCaption) && document) {
        if (const char* refusal = document->saveRefusal())
            prompts->messageBox(QString::fromLatin1(refusal), QString::fromLatin1(ZelvoraDoc::kMessageCaption),
                                UserPrompts::Buttons::Ok, UserPrompts::Icon::Warning);
        else
            (void)document->SaveAnalysis(ZelvoraDoc::MakeAnalysisFileName(fileName));
    }
    waiting.Finish(*analysed);
}

void OnUpdateWriteDataToExcel(const AnalysisState& state, CommandState& command)
{
    command.enable(GroupsHoldANucleus(state));
}

}  // namespace zelvora
