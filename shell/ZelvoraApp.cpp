#include "shell/ZelvoraApp.h"

#include "analysis/ImageColors.h"
#include "analysis/QtUserPrompts.h"
#include "core/AnalysisEngine.h"
#include "core/ImageOpenAnalysis.h"
#include "core/SpotAnalysis.h"
#include "core/SpotOutlines.h"
#include "core/ThresholdWorkflow.h"
#include "platform/annotation/AnnotationKit.h"
#include "shell/commands/ApplicationCommands.h"
#include "shell/ChildFrm.h"
#include "shell/CommandIds.h"
#include "shell/ErrorReport.h"
#include "platform/system/IniFile.h"
#include "shell/MainFrm.h"
#include "shell/PrinterSettings.h"
#include "shell/ShellToolHost.h"
#include "shell/commands/ImageToolCommands.h"
#include "shell/commands/MarkCommandBindings.h"
#include "shell/commands/AnalysisCommands.h"
#include "shell/commands/AnnotationEditCommands.h"
#include "shell/commands/AnnotationFileCommands.h"
#include "shell/commands/MarkPropertiesCommand.h"
#include "shell/commands/PixelMapCommands.h"
#include "shell/commands/PrintCommands.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"
#include "tools/imagetools/ImageTools.h"
#include "tools/marks/AnnotationToolCallback.h"
#include "tools/marks/AnnotationToolPalette.h"
#include "tools/marks/MarkCommands.h"
#include "ui/QtDialogRunner.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QScreen>
#include <QThread>

// The pictures live in a static library: their registration must be referenced.
static void initFrameResources()
{
    Q_INIT_RESOURCE(zelvora);
}

namespace zelvora {

namespace {
// While a modal dialog is up the idle step is retried this often.
constexpr int kIdleRetryMs = 50;
}  // namespace

ZelvoraApp::ZelvoraApp() : ZelvoraApp(Seams{}) {}

ZelvoraApp::ZelvoraApp(Seams seams, QObject* parent)
    : QObject(parent),
      dialogs_(seams.dialogs ? std::move(seams.dialogs) : std::make_unique<QtDialogRunner>()),
      seams_(std::move(seams)),
      toolHost_(std::make_unique<ShellToolHost>(*this)),
      imageTools_(std::make_unique<ImageTools>(*toolHost_, *dialogs_)),
      markCommands_(std::make_unique<MarkCommands>(*toolHost_, *dialogs_, imageTools_->state())),
      recentFiles_(RecentFileList::profilePath(), cmd::RecentFileCount)
{
    initFrameResources();

    idleTimer_.setSingleShot(true);
    connect(&idleTimer_, &QTimer::timeout, this, &ZelvoraApp::idleTimeout);
    // After user input the toolbar states and the surplus-window check are due.
    if (QCoreApplication* core = QCoreApplication::instance())
        core->installEventFilter(this);

    // Every image open makes the annotation kit's palette for its window, hidden.
    // Its tools give the kit their templates; as the program's design has it, they
    // work on the latest palette's image and window, not on the view that owns it.
    AnnotationToolCallback::Context context;
    context.dialogImage = [this] { return toolPalette_->dialogImage(); };
    context.toolWindow = [this] { return toolPalette_->toolWindow(); };
    context.undoFlagCopy = &fields_.annotationUndoFlag;
    context.programPath = QCoreApplication::applicationFilePath();
    paletteCallback_ = std::make_unique<AnnotationToolCallback>(std::move(context));
    toolPalette_ = std::make_unique<AnnotationToolPalette>(
        [callback = paletteCallback_.get()](std::intptr_t user, std::int32_t type, int state) {
            return (*callback)(user, type, state);
        });

    ApplicationCommands::SetUp(*this);
}

ZelvoraApp::~ZelvoraApp()
{
    if (QCoreApplication* core = QCoreApplication::instance())
        core->removeEventFilter(this);
    // The windows go first: their views use the engine. The engine asks the
    // prompts, so it goes before them.
    mainFrame_.reset();
    engine_.reset();
    prompts_.reset();
}

bool ZelvoraApp::InitInstance(const QStringList& arguments)
{
    // The kit draws the marks whenever the image library draws an image; a TIFF
    // brings its marks with it, and its first draw may come before any call into
    // the kit (while the open's dialogs are up), so the kit is loaded first.
    annotation::LoadAnnotationEngine();
    fields_.modulePath = QCoreApplication::applicationFilePath();
    recentFiles_.load();

    mainFrame_ = std::make_unique<MainFrm>(*this);
    if (seams_.makePrompts)
        prompts_ = seams_.makePrompts(*this);
    if (!prompts_)
        prompts_ = std::make_unique<QtUserPrompts>(*dialogs_, mainFrame_.get());
    engine_ = std::make_unique<AnalysisEngine>(*prompts_);

    // The command line runs before the window is shown, so that a document given
    // there is open (and its image shown) before Image Colors is asked.
    if (!ProcessShellCommand(CommandLineInfo::Parse(arguments)))
        return false;

    mainFrame_->showMaximized();
    // A failure reported while the command line ran came before the main window was
    // up; it must not stay hidden behind it.
    RaiseErrorReport();

    printerSettings_ = std::make_unique<PrinterSettings>(IniFile::programPath(), *dialogs_);
    printerSettings_->LoadPrintSettings();
    printerSettings_->SyncDevMode(1);
    printerSettings_->GetDefaultPrinter();

    ImageColors colors(*engine_, mainFrame_.get());
    dialogs_->runModal(colors);

    requestIdle();
    return true;
}

int ZelvoraApp::ExitInstance()
{
    if (exited_)
        return exitCode_;
    exited_ = true;
    // Not looked at: settings that cannot be written keep their old values for the
    // next start, and at exit there is no window left to tell.
    if (printerSettings_)
        (void)printerSettings_->SavePrintSettings();
    (void)recentFiles_.save();
    return exitCode_;
}

bool ZelvoraApp::ProcessShellCommand(const CommandLineInfo& info)
{
    using Command = CommandLineInfo::ShellCommand;
    if (info.shellCommand == Command::FileNew)
        return NewDocument() == 1;

    ZelvoraDoc* doc = OpenDocumentFile(info.fileName);
    if (doc == nullptr) {
        exitCode_ = 1;
        return false;
    }
    if (info.shellCommand == Command::FileOpen)
        return true;

    // The print switches print the document and end the program. An analysis
    // file's own window shows nothing: its image came up in the window the open
    // left current. That window is printed, made current again as the idle step
    // would (the file's window took that from it).
    ZelvoraView* view = nullptr;
    if (opened_.surplusDocument != doc) {
        view = doc->views().empty() ? nullptr : doc->views().front();
    } else if (ChildFrm* shown = opened_.analysisWindow) {
        mainFrame_->mdiArea()->setActiveSubWindow(shown);
        view = shown->view();
    }
    // The page shows the view as on screen, so the windows are laid out as they
    // would be there (the main window maximised) without ever being shown.
    mainFrame_->setAttribute(Qt::WA_DontShowOnScreen);
    if (const QScreen* screen = mainFrame_->screen())
        mainFrame_->setGeometry(screen->availableGeometry());
    mainFrame_->show();
    // The print switches print the view as Ctrl+P does.
    const bool printed = view != nullptr && PrintCommands::PrintFromCommandLine(*this, *view, info.printerName);
    exitCode_ = printed ? 0 : 1;
    return false;
}

ZelvoraDoc* ZelvoraApp::createDocument()
{
    auto* doc = new ZelvoraDoc(*this, mainFrame_.get());
    QPointer<ZelvoraDoc> guarded(doc);
    // Close: every window of the document goes, without a question (no document is
    // ever modified).
    doc->commands().set(cmd::FileClose, [this, guarded] {
        if (!guarded || !mainFrame_)
            return;
        for (ChildFrm* frame : mainFrame_->children())
            if (frame->document() == guarded)
                frame->close();
    });
    return doc;
}

ChildFrm* ZelvoraApp::createFrame(ZelvoraDoc& document)
{
    auto* frame = new ChildFrm(document, *this, *mainFrame_);
    setUpView(*frame->view());
    return frame;
}

void ZelvoraApp::setUpView(ZelvoraView& view)
{
    AnalysisCommands::SetUpView(*this, view);
    ImageToolCommands::SetUpView(*this, view);
    MarkCommandBindings::SetUpView(*markCommands_, view);
    PrintCommands::SetUpView(*this, view);
    AnnotationEditCommands::SetUpView(view);
    AnnotationFileCommands::SetUpView(*this, view);
    MarkPropertiesCommand::SetUpView(*this, view);
    PixelMapCommands::SetUpView(view);
}

int ZelvoraApp::NewDocument()
{
    if (!mainFrame_)
        return 0;
    ZelvoraDoc* doc = createDocument();
    doc->setTitle(QStringLiteral("Zelvora%1").arg(++untitledCount_));
    mainFrame_->addChild(createFrame(*doc));
    return 1;
}

ChildFrm* ZelvoraApp::NewWindow(ZelvoraDoc& document)
{
    if (!mainFrame_)
        return nullptr;
    ChildFrm* frame = createFrame(document);
    mainFrame_->addChild(frame);
    return frame;
}

ZelvoraDoc* ZelvoraApp::OpenDocumentFile(const QString& path)
{
    if (!mainFrame_)
        return nullptr;
    ZelvoraDoc* doc = createDocument();
    // The window exists but is not in the main window yet: while the file is read,
    // the window that was current stays current.
    ChildFrm* frame = createFrame(*doc);
    const bool opened = doc->OnOpenDocument(path);
    if (!opened) {
        delete frame;  // its view goes, and with it the document
        return nullptr;
    }
    // An analysis file's own window is surplus once its image is shown elsewhere:
    // in the current window, where the file's image open puts it.
    if (state().closePending) {
        opened_.surplusDocument = doc;
        opened_.analysisWindow = mainFrame_->currentChild();
    }
    doc->setPathName(QFileInfo(path).absoluteFilePath());
    recentFiles_.add(path);
    // Not looked at: the list in memory and the menu are right for this session.
    (void)recentFiles_.save();
    mainFrame_->rebuildRecentFiles();
    mainFrame_->addChild(frame);
    return doc;
}

void ZelvoraApp::OnOpenRecentFile(int index)
{
    if (index < 0 || index >= recentFiles_.entries().size())
        return;
    const QString path = recentFiles_.entries()[index];
    if (OpenDocumentFile(path) == nullptr) {
        recentFiles_.remove(int(recentFiles_.entries().indexOf(path)));
        // Not looked at, as when a file is added.
        (void)recentFiles_.save();
        if (mainFrame_)
            mainFrame_->rebuildRecentFiles();
    }
}

bool ZelvoraApp::CloseDuplicateChild()
{
    if (!engine_ || !engine_->imageOpen().TakeSurplusWindow())
        return false;
    // The surplus window is known by its document, not by its title: an image
    // window may carry any title, the analysis file's name included.
    const QPointer<ZelvoraDoc> surplus = opened_.surplusDocument;
    const QPointer<ChildFrm> shown = opened_.analysisWindow;
    opened_.surplusDocument = nullptr;
    opened_.analysisWindow = nullptr;
    if (!mainFrame_ || !surplus || surplus->image != 0)
        return false;
    bool closed = false;
    for (ChildFrm* frame : mainFrame_->children()) {
        if (frame->document() != surplus)
            continue;
        surplus->setModified(false);
        frame->close();
        closed = true;
    }
    // Closing the current window hands the activation to whichever window the MDI
    // area picks; the user is to work on with the replayed nuclei.
    if (closed && shown && shown->document() != surplus)
        mainFrame_->mdiArea()->setActiveSubWindow(shown);
    return closed;
}

bool ZelvoraApp::OnIdle()
{
    CloseDuplicateChild();
    if (mainFrame_)
        mainFrame_->refreshCommands();
    return false;
}

bool ZelvoraApp::isIdleTime() const
{
    // A dialog's or a menu's event loop is not idle time.
    return QThread::currentThread()->loopLevel() <= 1 && QApplication::activeModalWidget() == nullptr &&
           QApplication::activePopupWidget() == nullptr;
}

void ZelvoraApp::requestIdle()
{
    if (idleTimer_.isActive() && idleTimer_.interval() == 0)
        return;
    idleTimer_.start(0);
}

void ZelvoraApp::idleTimeout()
{
    if (!isIdleTime()) {
        // Closing a modal dialog asks again (see eventFilter); other nested loops
        // are polled.
        if (QApplication::activeModalWidget() == nullptr)
            idleTimer_.start(kIdleRetryMs);
        return;
    }
    OnIdle();
}

bool ZelvoraApp::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        requestIdle();
        break;
    case QEvent::Hide:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isModal())
            requestIdle();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

const AnalysisState& ZelvoraApp::state() const
{
    return engine_->state();
}

ZelvoraView* ZelvoraApp::activeView() const
{
    // The forwarders act on the current window's view: that is what they are for.
    return mainFrame_ && engine_ ? mainFrame_->currentView() : nullptr;
}

std::optional<AnalysedView> ZelvoraApp::activeAnalysedView() const
{
    ZelvoraView* view = activeView();
    return view != nullptr ? view->analysedView() : std::nullopt;
}

void ZelvoraApp::ActiveViewHideGreenSpotOutlines()
{
    if (const std::optional<AnalysedView> view = activeAnalysedView())
        engine_->spotOutlines().HideGreenSpotOutlines(*view);
}

void ZelvoraApp::ActiveViewShowGreenSpotOutlines()
{
    if (const std::optional<AnalysedView> view = activeAnalysedView())
        engine_->spotOutlines().ShowGreenSpotOutlines(*view);
}

void ZelvoraApp::ActiveViewShowRedSpotOutlines()
{
    if (const std::optional<AnalysedView> view = activeAnalysedView())
        engine_->spotOutlines().ShowRedSpotOutlines(*view);
}

void ZelvoraApp::ActiveViewHideRedSpotOutlines()
{
    if (const std::optional<AnalysedView> view = activeAnalysedView())
        engine_->spotOutlines().HideRedSpotOutlines(*view);
}

int ZelvoraApp::ActiveViewCheckRedSpots()
{
    const std::optional<AnalysedView> view = activeAnalysedView();
    return view ? engine_->spots().CheckRedSpots(*view) : 1;
}

int ZelvoraApp::ActiveViewCheckGreenSpots()
{
    const std::optional<AnalysedView> view = activeAnalysedView();
    return view ? engine_->spots().CheckGreenSpots(*view) : 1;
}

void ZelvoraApp::ActiveViewCommitRedThreshold()
{
    if (const std::optional<AnalysedView> view = activeAnalysedView())
        engine_->thresholds().CommitRedThreshold(*view);
}

void ZelvoraApp::ActiveViewOpenImage(const QString& path)
{
    if (!mainFrame_)
        return;
    if (mainFrame_->currentChild() == nullptr)
        NewDocument();
    if (ZelvoraView* view = mainFrame_->currentView())
        view->OpenImage(path);
}

}  // namespace zelvora
