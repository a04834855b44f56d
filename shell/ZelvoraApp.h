#pragma once
// The application object: starts the program (main window, command line, printer
// settings, Image Colors), owns the analysis engine and with it the state the whole
// program shares, runs the idle step, and lets code without a view of its own reach the view of the
// current document window.

#include "core/AnalysedView.h"
#include "core/AnalysisState.h"
#include "platform/imaging/ImageLibrary.h"
#include "shell/ApplicationFields.h"
#include "shell/CommandLineInfo.h"
#include "shell/CommandTable.h"
#include "shell/OpenedAnalysisFile.h"
#include "shell/RecentFileList.h"
#include "ui/DialogRunner.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;

namespace zelvora {

class AnalysisEngine;
class AnalysisNotifications;
class AnnotationToolCallback;
class AnnotationToolPalette;
class ChildFrm;
class MainFrm;
class PrinterSettings;
class ShellToolHost;
class ImageTools;
class MarkCommands;
class UserPrompts;
class ZelvoraDoc;
class ZelvoraView;

class ZelvoraApp : public QObject {
    Q_OBJECT
public:
    // What a test gives the program in place of its own parts, handed once, to the
    // constructor. Each member left empty is the program's own; the program's wiring
    // (every view's commands, the document open, the print switches) is never among
    // them.
    struct Seams {
        // The runner of every modal dialog; null: the real dialogs.
        std::unique_ptr<DialogRunner> dialogs;
        // Makes the prompts at start-up, before the engine that asks them (tests
        // script them); unset: the program's dialogs over the main window.
        std::function<std::unique_ptr<UserPrompts>(ZelvoraApp& app)> makePrompts;
        // What each new view's operations tell instead of its own notifications, given
        // the view and those (tests record the calls and pass them on); unset: its own.
        std::function<std::unique_ptr<AnalysisNotifications>(ZelvoraView& view, AnalysisNotifications& own)>
            viewNotifications;
        // The local date and time the export stamps its files with; unset: the
        // system clock.
        std::function<QDateTime()> localTime;
        // The printer image printing prints on; unset: the one of the printer
        // settings.
        std::function<std::unique_ptr<QPrinter>()> createPrinter;
        // The printer the print switches print on, by the name given ("" the
        // default); nullptr when there is none. Unset: the system's printers.
        std::function<std::unique_ptr<QPrinter>(const QString& name)> commandLinePrinter;
    };

    // The program's own parts throughout.
    ZelvoraApp();
    explicit ZelvoraApp(Seams seams, QObject* parent = nullptr);
    ~ZelvoraApp() override;

    // What the constructor was given (its dialog runner now dialogs()).
    [[nodiscard]] const Seams& seams() const { return seams_; }
    // The analysis state, read-only: only the engine's operations write it. Made with
    // the engine by InitInstance.
    [[nodiscard]] const AnalysisState& state() const;
    [[nodiscard]] MainFrm* mainFrame() const { return mainFrame_.get(); }
    [[nodiscard]] RecentFileList& recentFiles() { return recentFiles_; }
    [[nodiscard]] const RecentFileList& recentFiles() const { return recentFiles_; }
    [[nodiscard]] CommandTable& commands() { return commands_; }
    [[nodiscard]] PrinterSettings* printerSettings() const { return printerSettings_.get(); }
    // What the tools (printing, image tools) reach the program through.
    [[nodiscard]] ShellToolHost& toolHost() const { return *toolHost_; }
    // The image-tool commands of the views, over toolHost().
    [[nodiscard]] ImageTools& imageTools() const { return *imageTools_; }
    // The prompts made at start-up. Null before InitInstance.
    [[nodiscard]] UserPrompts* prompts() const { return prompts_.get(); }
    // The application's fields the rest of the program reads and keeps.
    [[nodiscard]] ApplicationFields& fields() { return fields_; }
    [[nodiscard]] const ApplicationFields& fields() const { return fields_; }
    // The last analysis file opened (or image saved) and the windows of its open.
    [[nodiscard]] OpenedAnalysisFile& opened() { return opened_; }
    // Every modal dialog of the shell runs through it; it lives as long as the
    // application.
    [[nodiscard]] DialogRunner& dialogs() const { return *dialogs_; }
    // The one analysis engine, which holds state(); made by InitInstance.
    [[nodiscard]] AnalysisEngine* engine() const { return engine_.get(); }
    // The annotation tool palette every image open makes for its window. Its tools
    // work on the image and window of the latest one made, as the program's design
    // has them do.
    [[nodiscard]] AnnotationToolPalette& toolPalette() const { return *toolPalette_; }
    // Start-up. False ends the program (the command line failed, or asked to print
    // and the printing is done); exitCode() then gives its exit code.
    bool InitInstance(const QStringList& arguments);
    // At the end: the printer settings and the recent-file list are written.
    int ExitInstance();
    [[nodiscard]] int exitCode() const { return exitCode_; }

    // The idle step: closes the surplus window after an analysis-file open and
    // refreshes the toolbar. Runs now; use requestIdle() to have it run when the
    // program is next idle.
    bool OnIdle();
    // Queues the idle step; it waits while a modal dialog or another nested event
    // loop runs, since that is not idle time.
    void requestIdle();

    // A new document with its own window, which becomes the current one. Returns 1.
    int NewDocument();
    // A further window on an open document.
    ChildFrm* NewWindow(ZelvoraDoc& document);
    // The recent-file entry index (0 the newest); an entry that fails to open is
    // taken off the list.
    void OnOpenRecentFile(int index);

    // ---- forwarders to the view of the current document window ------------------
    // They run the engine's operation for that view, when its image is the analysed
    // one. Otherwise, or without a document window, they do nothing; the spot checks
    // then answer 1 (go on).
    // Nothing calls the first seven: the views run these operations themselves.
    void ActiveViewHideGreenSpotOutlines();
    void ActiveViewShowGreenSpotOutlines();
    void ActiveViewShowRedSpotOutlines();
    void ActiveViewHideRedSpotOutlines();
    int ActiveViewCheckRedSpots();
    int ActiveViewCheckGreenSpots();
    void ActiveViewCommitRedThreshold();
    // The one forwarder that works with no window open: it makes one first.
    void ActiveViewOpenImage(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ProcessShellCommand(const CommandLineInfo& info);
    ZelvoraDoc* createDocument();
    // Gives a new view its image open and its commands.
    void setUpView(ZelvoraView& view);
    ChildFrm* createFrame(ZelvoraDoc& document);
    // Opens a document from a file (recent-file list, command line) in a new window
    // and puts the file at the top of the recent-file list; nullptr when the open
    // failed (the new window is discarded).
    ZelvoraDoc* OpenDocumentFile(const QString& path);
    // After an analysis file was opened: closes the window of the file's own
    // document (surplusDocument) unless it came to show an image, and makes the
    // window that shows the file's image the current one. True if it closed one.
    bool CloseDuplicateChild();
    // The view of the current document window; nullptr with none (or no engine).
    [[nodiscard]] ZelvoraView* activeView() const;
    // That view, when its image is the analysed one.
    [[nodiscard]] std::optional<AnalysedView> activeAnalysedView() const;
    [[nodiscard]] bool isIdleTime() const;
    void idleTimeout();

    // Before the windows: they go first and may hold it.
    std::unique_ptr<DialogRunner> dialogs_;
    Seams seams_;
    ApplicationFields fields_;
    std::unique_ptr<ShellToolHost> toolHost_;
    std::unique_ptr<ImageTools> imageTools_;
    // The views' mark commands, which keep their Pin-Up count for the whole run.
    std::unique_ptr<MarkCommands> markCommands_;
    // What the palettes' tools do; the palettes are the windows', which go first.
    std::unique_ptr<AnnotationToolCallback> paletteCallback_;
    std::unique_ptr<AnnotationToolPalette> toolPalette_;
    std::unique_ptr<MainFrm> mainFrame_;
    std::unique_ptr<PrinterSettings> printerSettings_;
    std::unique_ptr<UserPrompts> prompts_;
    std::unique_ptr<AnalysisEngine> engine_;
    RecentFileList recentFiles_;
    CommandTable commands_;
    OpenedAnalysisFile opened_;
    QTimer idleTimer_;
    int untitledCount_ = 0;
    int exitCode_ = 0;
    bool exited_ = false;
};

}  // namespace zelvora
