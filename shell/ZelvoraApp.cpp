#include "shell/ZelvoraApp.h"

#include "analysis/ImageColors.h"
#include "analysis/QtUserPrompts.h"
#include "shell/AboutDlg.h"
#include "shell/AnalysisSession.h"
#include "shell/ChildFrm.h"
#include "shell/CommandIds.h"
#include "shell/ErrorReport.h"
#include "platform/system/IniFile.h"
#include "shell/MainFrm.h"
#include "shell/PrinterSettings.h"
#include "shell/ViewAnalysis.h"
#include "shell/ViewOperations.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QThread>

// The pictures live in a static library: their registration must be referenced.
static void initFrameResources()
{
    Q_INIT_RESOURCE(zelvora);
}

namespace zelvora {

namespace {
ZelvoraApp* theApp = nullptr;

// While a modal dialog is up the idle step is retried this often.
constexpr int kIdleRetryMs = 50;
}  // namespace

ZelvoraApp::ZelvoraApp(QString profilePath, QObject* parent)
    : QObject(parent),
      state_(AnalysisState::create()),
      recentFiles_(profilePath.isEmpty() ? RecentFileList::profilePath() : profilePath, cmd::RecentFileCount)
{
    initFrameResources();
    theApp = this;

    idleTimer_.setSingleShot(true);
    connect(&idleTimer_, &QTimer::timeout, this, &ZelvoraApp::idleTimeout);
    // After user input the toolbar states and the surplus-window check are due.
    if (QCoreApplication* core = QCoreApplication::instance())
        core->installEventFilter(this);

    // The recent-file list and the command line open analysis files.
    hooks_.openDocument = [](ZelvoraDoc& document, const QString& path) { return document.OnOpenDocument(path); };

    // Every view gets its analysis operations and commands.
    hooks_.setUpView = [this](ZelvoraView& view) { ViewAnalysis::SetUpView(*this, view); };

    commands_.set(cmd::AppAbout, [this] { OnAppAbout(); });
    commands_.set(cmd::PrintSettings, [this] { OnPrintSettings(); });
    commands_.set(
        cmd::ToggleAnnotationToolbar, [this] { OnToggleAnnotationToolbar(); },
        [this](CommandState& state) {
            state.enable(true);
            state.setCheck(showAnnotationToolbar != 0);
        });
    commands_.set(cmd::AppExit, [this] {
        if (mainFrame_)
            mainFrame_->close();
    });
}

ZelvoraApp::~ZelvoraApp()
{
    if (QCoreApplication* core = QCoreApplication::instance())
        core->removeEventFilter(this);
    // The windows go first: their views use the analysis state. The engine asks
    // the prompts, so it goes before them.
    analysis_.reset();
    prompts_.reset();
    mainFrame_.reset();
    if (theApp == this)
        theApp = nullptr;
}

ZelvoraApp* ZelvoraApp::instance()
{
    return theApp;
}

bool ZelvoraApp::InitInstance(const QStringList& arguments)
{
    modulePath = QCoreApplication::applicationFilePath();
    recentFiles_.load();

    mainFrame_ = std::make_unique<MainFrm>(*this);
    if (!prompts_) {
        prompts_ = std::make_unique<QtUserPrompts>(
            mainFrame_.get(),
            [this] {
                if (analysis_) {
                    analysis_->refreshViews();
                    return;
                }
                if (ZelvoraView* view = mainFrame_ ? mainFrame_->currentView() : nullptr)
                    if (ZelvoraDoc* doc = view->GetDocument())
                        doc->RefreshViews();
            },
            [this] {
                if (analysis_)
                    analysis_->ensureStatisticWindow();
            });
    }
    analysis_ = std::make_unique<AnalysisSession>(*state_, *prompts_, [this] {
        return mainFrame_ ? mainFrame_->currentView() : nullptr;
    });

    // The command line runs before the window is shown, so that a document given
    // there is open (and its image shown) before Image Colors is asked.
    if (!ProcessShellCommand(CommandLineInfo::Parse(arguments)))
        return false;

    mainFrame_->showMaximized();
    // A failure reported while the command line ran came before the main window was
    // up; it must not stay hidden behind it.
    RaiseErrorReport();

    printerSettings_ = std::make_unique<PrinterSettings>(IniFile::programPath());
    printerSettings_->LoadPrintSettings();
    printerSettings_->SyncDevMode(1);
    printerSettings_->GetDefaultPrinter();

    ImageColors colors(*state_, *prompts_, mainFrame_.get());
    runModal(colors);

    requestIdle();
    return true;
}

int ZelvoraApp::ExitInstance()
{
    if (exited_)
        return exitCode_;
    exited_ = true;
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

    // The print switches print the document and end the program.
    ZelvoraView* view = doc->views().empty() ? nullptr : doc->views().front();
    const bool printed = view != nullptr && hooks_.printView && hooks_.printView(*view, info.printerName);
    exitCode_ = printed ? 0 : 1;
    return false;
}

ZelvoraDoc* ZelvoraApp::createDocument()
{
    auto* doc = new ZelvoraDoc(mainFrame_.get());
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
    auto* frame = new ChildFrm(document, *state_);
    if (hooks_.setUpView)
        hooks_.setUpView(*frame->view());
    return frame;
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
    const bool opened = hooks_.openDocument && hooks_.openDocument(*doc, path);
    if (!opened) {
        delete frame;  // its view goes, and with it the document
        return nullptr;
    }
    // An analysis file's own window is surplus once its image is shown elsewhere.
    if (state_->closePending) {
        surplusDocument = doc;
        analysisWindow = mainFrame_->currentChild();
    }
    doc->setPathName(QFileInfo(path).absoluteFilePath());
    recentFiles_.add(path);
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
        (void)recentFiles_.save();
        if (mainFrame_)
            mainFrame_->rebuildRecentFiles();
    }
}

bool ZelvoraApp::CloseDuplicateChild()
{
    if (state_->closePending == 0)
        return false;
    state_->closePending = 0;
    // The surplus window is known by its document, not by its title: an image
    // window may carry any title, the analysis file's name included.
    const QPointer<ZelvoraDoc> surplus = surplusDocument;
    const QPointer<ChildFrm> shown = analysisWindow;
    surplusDocument = nullptr;
    analysisWindow = nullptr;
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

void ZelvoraApp::setPrompts(std::unique_ptr<UserPrompts> prompts)
{
    // The old prompts live until the engine has been given the new ones.
    std::unique_ptr<UserPrompts> old = std::move(prompts_);
    prompts_ = std::move(prompts);
    if (analysis_ && prompts_)
        analysis_->usePrompts(*prompts_);
}

ViewOperations* ZelvoraApp::activeOperations() const
{
    ZelvoraView* view = mainFrame_ ? mainFrame_->currentView() : nullptr;
    return view == nullptr ? nullptr : view->operations();
}

void ZelvoraApp::ActiveViewHideGreenSpotOutlines()
{
    if (ViewOperations* view = activeOperations())
        view->HideGreenSpotOutlines();
}

void ZelvoraApp::ActiveViewShowGreenSpotOutlines()
{
    if (ViewOperations* view = activeOperations())
        view->ShowGreenSpotOutlines();
}

void ZelvoraApp::ActiveViewShowRedSpotOutlines()
{
    if (ViewOperations* view = activeOperations())
        view->ShowRedSpotOutlines();
}

void ZelvoraApp::ActiveViewHideRedSpotOutlines()
{
    if (ViewOperations* view = activeOperations())
        view->HideRedSpotOutlines();
}

int ZelvoraApp::ActiveViewCheckRedSpots()
{
    ViewOperations* view = activeOperations();
    return view == nullptr ? 1 : view->CheckRedSpots();
}

int ZelvoraApp::ActiveViewCheckGreenSpots()
{
    ViewOperations* view = activeOperations();
    return view == nullptr ? 1 : view->CheckGreenSpots();
}

void ZelvoraApp::ActiveViewCommitRedThreshold()
{
    if (ViewOperations* view = activeOperations())
        view->CommitRedThreshold();
}

void ZelvoraApp::ActiveViewOpenImage(const QString& path)
{
    if (!mainFrame_)
        return;
    if (mainFrame_->currentChild() == nullptr)
        NewDocument();
    if (ViewOperations* view = activeOperations())
        view->OpenImage(path);
}

int ZelvoraApp::runModal(QDialog& dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    return hooks_.runModal ? hooks_.runModal(dialog) : dialog.exec();
}

void ZelvoraApp::OnAppAbout()
{
    AboutDlg about(mainFrame_.get());
    runModal(about);
}

void ZelvoraApp::OnToggleAnnotationToolbar()
{
    showAnnotationToolbar = showAnnotationToolbar ? 0 : 1;
    ChildFrm* child = mainFrame_ ? mainFrame_->currentChild() : nullptr;
    ZelvoraDoc* doc = child == nullptr ? nullptr : child->document();
    if (doc != nullptr && doc->annotationToolbar)
        doc->annotationToolbar->setVisible(showAnnotationToolbar != 0);
}

void ZelvoraApp::OnPrintSettings()
{
    if (printerSettings_)
        printerSettings_->OnPrintSettings(mainFrame_.get());
}

}  // namespace zelvora
