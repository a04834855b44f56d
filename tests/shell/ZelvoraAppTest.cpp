// Start-up, the command line, the idle step and the active-view forwarders.

#include "tests/shell/FrameTestSupport.h"
#include "tests/shell/ZelvoraViewTestSupport.h"

#include "analysis/ImageColors.h"
#include "core/AnalysisFile.h"
#include "core/AnalysisEngine.h"
#include "core/AnalysisState.h"
#include "core/SpotAnalysis.h"
#include "core/SpotOutlines.h"
#include "core/ThresholdWorkflow.h"
#include "shell/AboutDlg.h"
#include "shell/commands/ApplicationCommands.h"
#include "shell/ChildFrm.h"
#include "shell/CommandIds.h"
#include "shell/ErrorReport.h"
#include "shell/MainFrm.h"
#include "shell/PrinterSettings.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QWindow>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace zelvora;
using namespace zelvora::test;
using ::testing::ElementsAre;

namespace {

std::vector<std::string> windowTitles(MainFrm& frame)
{
    std::vector<std::string> titles;
    for (ChildFrm* child : frame.children())
        titles.push_back(child->windowTitle().toStdString());
    return titles;
}

}  // namespace

TEST(ZelvoraAppStartUp, MakesTheFramesAndAFirstEmptyWindowBeforeAskingForImageColors)
{
    StartedApp app({}, false);
    std::size_t windowsWhenAsked = 0;
    bool frameShownWhenAsked = false;
    bool askedImageColors = false;
    app.dialogs().whileShown = [&](QDialog& dialog) {
        windowsWhenAsked = app->mainFrame()->children().size();
        frameShownWhenAsked = app->mainFrame()->isVisible();
        askedImageColors = qobject_cast<ImageColors*>(&dialog) != nullptr;
    };
    ASSERT_TRUE(app->InitInstance({}));

    MainFrm* frame = app->mainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(frame->toolBar()->isVisible());
    EXPECT_TRUE(frame->statusBar()->isVisible());
    EXPECT_EQ(frame->messageText(), QStringLiteral("Ready"));
    EXPECT_THAT(windowTitles(*frame), ElementsAre("Zelvora1"));
    ASSERT_NE(frame->currentView(), nullptr);
    EXPECT_EQ(frame->currentView()->GetDocument()->title(), QStringLiteral("Zelvora1"));

    EXPECT_THAT(app.dialogs().modalTitles(), ElementsAre("Image Colors"));
    EXPECT_TRUE(askedImageColors);
    EXPECT_EQ(windowsWhenAsked, 1u);
    EXPECT_TRUE(frameShownWhenAsked);
    EXPECT_EQ(app.dialogs().modals[0].parent, frame);
    EXPECT_EQ(app.dialogs().modals[0].modality, Qt::ApplicationModal);
    // The printer settings were read before the question.
    ASSERT_NE(app->printerSettings(), nullptr);
    EXPECT_EQ(app->printerSettings()->printOrientation, 1);
}

TEST(ZelvoraAppStartUp, AnAnalysisFileOnTheCommandLineIsOpenedAndReplayedBeforeImageColors)
{
    StartedApp app({}, false);
    std::vector<std::string> events;
    std::vector<std::string> viewCalls;
    int views = 0;
    app->hooks().setUpView = [&](ZelvoraView& view) {
        RecordImageOpens(view, viewCalls, "view" + std::to_string(++views));
    };
    app->hooks().openDocument = [&](ZelvoraDoc&, const QString& path) {
        events.push_back("open:" + path.toStdString());
        // The window of the file is not in the main window while it is read: the
        // image goes into a window of its own, as the document's reader does it.
        EXPECT_EQ(app->mainFrame()->currentChild(), nullptr);
        app->ActiveViewOpenImage(QStringLiteral("/data/cells.tif"));
        app->opened().openedFileName = QStringLiteral("a.zlv");
        app.state().closePending = 1;
        return true;
    };
    app.dialogs().whileShown = [&](QDialog& dialog) {
        events.push_back("dialog:" + dialog.windowTitle().toStdString());
    };
    ASSERT_TRUE(app->InitInstance({QStringLiteral("/data/a.zlv")}));

    EXPECT_THAT(events, ElementsAre("open:/data/a.zlv", "dialog:Image Colors"));
    // view1 belongs to the analysis file's window, view2 to the image's.
    EXPECT_THAT(viewCalls, ElementsAre("view2:OpenImage:/data/cells.tif"));
    EXPECT_THAT(windowTitles(*app->mainFrame()), ElementsAre("Zelvora1", "a.zlv"));
    EXPECT_THAT(app->recentFiles().entries(), ElementsAre(QStringLiteral("/data/a.zlv")));

    // The next idle pass closes the analysis file's own window.
    app->OnIdle();
    processEvents();
    EXPECT_THAT(windowTitles(*app->mainFrame()), ElementsAre("Zelvora1"));
}

TEST(ZelvoraAppStartUp, AnImageThatFailsToLoadFromTheCommandLineIsReportedOverTheMainWindow)
{
    QTemporaryDir files;
    auto source = AnalysisState::create();
    const std::optional<QByteArray> bytes =
        WriteAnalysisFile(*source, (files.path() + QStringLiteral("/missing.tif")).toUtf8());
    ASSERT_TRUE(bytes.has_value());
    const QString zlv = files.path() + QStringLiteral("/missing.tif.zlv");
    QFile file(zlv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size());
    file.close();

    StartedApp app({}, false);
    bool reportInFrontWhenAsked = false;
    app.dialogs().whileShown = [&](QDialog&) {
        QApplication::processEvents();
        const ErrorReportWindow* report = ErrorReportWindow::current();
        reportInFrontWhenAsked = report != nullptr && report->isVisible() &&
                                 QApplication::activeWindow() == report && app->mainFrame()->isVisible();
    };
    // Whether the report is (also) shown while the main window is visible: a window
    // manager stacks it over the main window only when it is mapped after it.
    struct ShowWatch : QObject {
        ZelvoraApp* app = nullptr;
        bool shownOverFrame = false;
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (event->type() == QEvent::Show && qobject_cast<ErrorReportWindow*>(object) != nullptr &&
                app->mainFrame() != nullptr && app->mainFrame()->isVisible())
                shownOverFrame = true;
            return false;
        }
    } watch;
    watch.app = &app.app();
    QApplication::instance()->installEventFilter(&watch);
    ASSERT_TRUE(app->InitInstance({zlv}));
    QApplication::processEvents();
    QApplication::instance()->removeEventFilter(&watch);
    EXPECT_TRUE(watch.shownOverFrame);

    // The report was made while the main window was still hidden; once the main
    // window is up the report is brought over it.
    const ErrorReportWindow* report = ErrorReportWindow::current();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->parentWidget(), app->mainFrame());
    ASSERT_NE(report->windowHandle(), nullptr);
    EXPECT_EQ(report->windowHandle()->transientParent(), app->mainFrame()->windowHandle());
    EXPECT_TRUE(report->logText().contains(QStringLiteral("File open failed")));
    EXPECT_TRUE(reportInFrontWhenAsked);
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), report);
}

TEST(ZelvoraAppStartUp, AFileThatCannotBeOpenedEndsTheProgram)
{
    StartedApp app({}, false);
    app->hooks().openDocument = [](ZelvoraDoc&, const QString&) { return false; };
    EXPECT_FALSE(app->InitInstance({QStringLiteral("/data/missing.zlv")}));
    EXPECT_EQ(app->exitCode(), 1);
    EXPECT_TRUE(app.dialogs().modals.empty());
    EXPECT_TRUE(app->mainFrame()->children().empty());
    EXPECT_TRUE(app->recentFiles().entries().isEmpty());
}

TEST(ZelvoraAppStartUp, PrintSwitchesPrintTheFileAndEndTheProgram)
{
    struct Case {
        QStringList arguments;
        bool printWorks;
        std::string expectedPrinter;
        int expectedExitCode;
    };
    const Case cases[] = {
        {{QStringLiteral("/p"), QStringLiteral("/data/a.zlv")}, true, "", 0},
        {{QStringLiteral("/pt"), QStringLiteral("/data/a.zlv"), QStringLiteral("Office"), QStringLiteral("drv"),
          QStringLiteral("port")},
         true, "Office", 0},
        {{QStringLiteral("/p"), QStringLiteral("/data/a.zlv")}, false, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        StartedApp app({}, false);
        std::vector<std::string> printed;
        app->hooks().openDocument = [](ZelvoraDoc&, const QString&) { return true; };
        app->hooks().printView = [&](ZelvoraView& view, const QString& printer) {
            printed.push_back(view.GetDocument()->title().toStdString() + "@" + printer.toStdString());
            return c.printWorks;
        };
        EXPECT_FALSE(app->InitInstance(c.arguments));
        EXPECT_THAT(printed, ElementsAre("a.zlv@" + c.expectedPrinter));
        EXPECT_EQ(app->exitCode(), c.expectedExitCode);
        EXPECT_TRUE(app.dialogs().modals.empty());
    }
}

TEST(ZelvoraAppAbout, ShowsTheVersionLineInAnApplicationModalBox)
{
    StartedApp app;
    QString line;
    app.dialogs().whileShown = [&](QDialog& dialog) {
        if (auto* about = qobject_cast<AboutDlg*>(&dialog))
            line = about->versionLabel()->text();
    };
    ApplicationCommands::OnAppAbout(app.app());

    const std::string expected = "Zelvora  (version  " + std::to_string(ZELVORA_VERSION_MAJOR) + "." +
                                 std::to_string(ZELVORA_VERSION_MINOR) + "." +
                                 std::to_string(ZELVORA_VERSION_PATCH) + "." +
                                 std::to_string(ZELVORA_VERSION_TWEAK) + ")";
    EXPECT_EQ(line.toStdString(), expected);
    EXPECT_EQ(app.dialogs().modalTitles().back(), "About Zelvora");
    EXPECT_EQ(app.dialogs().modals.back().parent, app->mainFrame());
    EXPECT_EQ(app.dialogs().modals.back().modality, Qt::ApplicationModal);
}

TEST(ZelvoraAppPrintSettings, TheCommandRunsThePrintDialogThroughTheApplicationsRunner)
{
    StartedApp app;
    PrinterSettings& settings = *app->printerSettings();
    settings.printOrientation = 2;
    settings.printCopies = 3;
    app.dialogs().prints.push_back({QDialog::Accepted, QPageLayout::Portrait, 2});

    ASSERT_TRUE(app->mainFrame()->registry().execute(cmd::PrintSettings));

    EXPECT_EQ(app.dialogs().printDialogs.size(), 1u);
    EXPECT_EQ(settings.printOrientation, 1);
    EXPECT_EQ(settings.printCopies, 2);
}

// ---- forwarders ----------------------------------------------------------------

namespace {

// Notes each call of the engine parts the forwarders run as "<view>:<operation>",
// <view> the name of the view the call ran for.
struct ForwarderLog {
    // The view a call ran for: its fields and its document image.
    struct RanFor {
        const ViewFields* fields = nullptr;
        imaging::ImageHandle image = 0;
    };
    std::vector<std::string> calls;
    std::map<const ViewFields*, std::string> views;
    // Until set, the logged parts run as the engine's own and note nothing.
    bool on = false;
    RanFor last;     // the view of the call noted last
    RanFor checked;  // the view of the spot check run last

    void record(const RanFor& ranFor, const std::string& what)
    {
        const auto it = views.find(ranFor.fields);
        calls.push_back((it == views.end() ? std::string("?") : it->second) + ":" + what);
        last = ranFor;
    }
    void record(const AnalysedView& view, const std::string& what) { record({&view.fields(), view.documentImage()}, what); }
};

class LoggedOutlines : public SpotOutlines {
public:
    LoggedOutlines(AnalysisEngine& engine, ForwarderLog& log) : SpotOutlines(engine), log_(log) {}
    void ShowGreenSpotOutlines(const AnalysedView& view) override
    {
        if (!log_.on)
            return SpotOutlines::ShowGreenSpotOutlines(view);
        log_.record(view, "ShowGreenSpotOutlines");
    }
    void ShowRedSpotOutlines(const AnalysedView& view) override
    {
        if (!log_.on)
            return SpotOutlines::ShowRedSpotOutlines(view);
        log_.record(view, "ShowRedSpotOutlines");
    }
    void HideGreenSpotOutlines(const AnalysedView& view) override
    {
        if (log_.on)
            log_.record(view, "HideGreenSpotOutlines");
        SpotOutlines::HideGreenSpotOutlines(view);
    }
    void HideRedSpotOutlines(const AnalysedView& view) override
    {
        if (log_.on)
            log_.record(view, "HideRedSpotOutlines");
        SpotOutlines::HideRedSpotOutlines(view);
    }

private:
    ForwarderLog& log_;
};

// The view fixture's recording steps, with the red commit noted in the log.
class LoggedThresholds : public RecordingThresholdSteps {
public:
    LoggedThresholds(AnalysisEngine& engine, ForwarderLog& log) : RecordingThresholdSteps(engine), log_(log) {}
    void CommitRedThreshold(const AnalysedView& view) override
    {
        if (!log_.on)
            return RecordingThresholdSteps::CommitRedThreshold(view);
        log_.record(view, "CommitRedThreshold");
    }

private:
    ForwarderLog& log_;
};

// The real spot checks, noting the view each ran for.
class LoggedSpots : public SpotAnalysis {
public:
    LoggedSpots(AnalysisEngine& engine, ForwarderLog& log) : SpotAnalysis(engine), log_(log) {}
    int CheckRedSpots(const AnalysedView& view) override
    {
        log_.checked = {&view.fields(), view.documentImage()};
        return SpotAnalysis::CheckRedSpots(view);
    }
    int CheckGreenSpots(const AnalysedView& view) override
    {
        log_.checked = {&view.fields(), view.documentImage()};
        return SpotAnalysis::CheckGreenSpots(view);
    }

private:
    ForwarderLog& log_;
};

struct Forwarder {
    const char* name;
    std::function<int(ZelvoraApp&)> call;  // the forwarder's answer, 0 for those without
    std::string expectedCall;
    const char* dialog;  // the spot check's dialog, nullptr for the others
};

std::vector<Forwarder> forwarders()
{
    return {
        {"HideGreen", [](ZelvoraApp& a) { a.ActiveViewHideGreenSpotOutlines(); return 0; }, "HideGreenSpotOutlines",
         nullptr},
        {"ShowGreen", [](ZelvoraApp& a) { a.ActiveViewShowGreenSpotOutlines(); return 0; }, "ShowGreenSpotOutlines",
         nullptr},
        {"ShowRed", [](ZelvoraApp& a) { a.ActiveViewShowRedSpotOutlines(); return 0; }, "ShowRedSpotOutlines",
         nullptr},
        {"HideRed", [](ZelvoraApp& a) { a.ActiveViewHideRedSpotOutlines(); return 0; }, "HideRedSpotOutlines",
         nullptr},
        {"CheckRed", [](ZelvoraApp& a) { return a.ActiveViewCheckRedSpots(); }, "CheckRedSpots", "redThresholdTooHigh"},
        {"CheckGreen", [](ZelvoraApp& a) { return a.ActiveViewCheckGreenSpots(); }, "CheckGreenSpots",
         "greenThresholdTooHigh"},
        {"CommitRed", [](ZelvoraApp& a) { a.ActiveViewCommitRedThreshold(); return 0; }, "CommitRedThreshold",
         nullptr},
    };
}

// A window with a selected nucleus whose spots the spot thresholds miss, so that each
// spot check asks the user (who lowers the threshold by hand: the check answers 0);
// the engine's spot outlines and red commit note their calls. With secondWindow an
// empty window is made first (a new window starts a fresh analysis), and the first
// one is made the current one again.
struct ForwarderWorld {
    explicit ForwarderWorld(bool secondWindow = false)
        : f([this](AnalysisEngine::Parts& parts) {
              parts.spotOutlines = [this](AnalysisEngine& engine) {
                  return std::make_unique<LoggedOutlines>(engine, log);
              };
              parts.thresholds = [this](AnalysisEngine& engine) {
                  return std::make_unique<LoggedThresholds>(engine, log);
              };
              parts.spots = [this](AnalysisEngine& engine) { return std::make_unique<LoggedSpots>(engine, log); };
          })
    {
        first = f.open(FourNuclei());
        EXPECT_NE(first, nullptr);
        if (first == nullptr)
            return;
        if (secondWindow) {
            ChildFrm* firstFrame = f.frame().currentChild();
            f.app->NewDocument();
            second = f.currentView();
            log.views[&second->fields()] = "second";
            f.frame().mdiArea()->setActiveSubWindow(firstFrame);
        }
        ViewFixture::click(*first, kNucleus[0], Qt::LeftButton);
        EXPECT_EQ(f.state().lastNucleiA, 0);
        f.state().thresholdRed = 255.0f;
        f.state().thresholdGreen = 255.0f;
        log.on = true;
        log.views[&first->fields()] = "first";
        f.prompts->calls.clear();
    }

    // The calls the forwarder made. The spot checks run for real: their question
    // shows that they ran, and the view they noted for which view.
    std::vector<std::string> run(const Forwarder& forwarder, int& answer)
    {
        log.calls.clear();
        f.prompts->calls.clear();
        answer = forwarder.call(f.app.app());
        if (forwarder.dialog != nullptr && f.prompts->calls.contains(QString::fromLatin1(forwarder.dialog)))
            log.record(log.checked, forwarder.expectedCall);
        return log.calls;
    }

    // Before the fixture: the engine's parts hold it.
    ForwarderLog log;
    ViewFixture f;
    ZelvoraView* first = nullptr;
    ZelvoraView* second = nullptr;
};

}  // namespace

TEST(ZelvoraAppForwarders, DoNothingWithoutADocumentWindow)
{
    ForwarderWorld world;
    ASSERT_NE(world.first, nullptr);
    MainFrm& frame = world.f.frame();
    frame.mdiArea()->closeAllSubWindows();
    processEvents();
    ASSERT_EQ(frame.currentChild(), nullptr);

    for (const Forwarder& f : forwarders()) {
        SCOPED_TRACE(f.name);
        int answer = -1;
        EXPECT_TRUE(world.run(f, answer).empty());
        // With nothing to check the spot checks let the caller go on.
        if (f.dialog != nullptr) {
            EXPECT_EQ(answer, 1);
        }
    }
}

TEST(ZelvoraAppForwarders, ReachTheCurrentWindowsViewEvenWhileAModelessWindowIsActive)
{
    ForwarderWorld world(true);
    ASSERT_NE(world.first, nullptr);
    MainFrm& frame = world.f.frame();
    ASSERT_EQ(frame.currentView(), world.first);
    ASSERT_NE(world.second, nullptr);

    QDialog summary(&frame);  // a modeless window such as the Statistic Summary
    summary.show();
    summary.activateWindow();
    QCoreApplication::processEvents();

    for (const Forwarder& f : forwarders()) {
        SCOPED_TRACE(f.name);
        int answer = -1;
        EXPECT_THAT(world.run(f, answer), ElementsAre("first:" + f.expectedCall));
        EXPECT_EQ(world.log.last.image, world.first->GetDocument()->image);
        if (f.dialog != nullptr) {
            EXPECT_EQ(answer, 0);  // the check's own answer
        }
    }
}

TEST(ZelvoraAppForwarders, OpenImageMakesAWindowWhenNoneIsOpen)
{
    StartedApp app;
    std::vector<std::string> calls;
    app->hooks().setUpView = [&](ZelvoraView& view) {
        RecordImageOpens(view, calls, view.GetDocument()->title().toStdString());
    };
    app->ActiveViewOpenImage(QStringLiteral("/data/one.tif"));  // into the current window
    app->mainFrame()->mdiArea()->closeAllSubWindows();
    processEvents();
    app->ActiveViewOpenImage(QStringLiteral("/data/two.tif"));

    // The first window was made before the hook was set: it opens for real.
    EXPECT_THAT(calls, ElementsAre("Zelvora2:OpenImage:/data/two.tif"));
    EXPECT_THAT(windowTitles(*app->mainFrame()), ElementsAre("Zelvora2"));
}

// ---- idle step -----------------------------------------------------------------

TEST(ZelvoraAppIdle, ClosesTheSurplusWindowAfterAnAnalysisFileOpen)
{
    struct Case {
        const char* name;
        std::vector<const char*> titles;  // the last is the current window
        int surplus;                      // index of the analysis file's own window, -1 none
        int closePending;
        std::vector<std::string> remaining;
    };
    const Case cases[] = {
        {"the current window is the file's own", {"/img/a.tif", "a.zlv"}, 1, 1, {"/img/a.tif"}},
        {"the file's own window is not the current one", {"a.zlv", "/img/b.tif", "/img/a.tif"}, 0, 1,
         {"/img/b.tif", "/img/a.tif"}},
        {"a title like the file's name does not make a window surplus", {"a.zlv", "/img/a.tif"}, -1, 1,
         {"a.zlv", "/img/a.tif"}},
        {"the current window alone", {"/img/a.tif"}, -1, 1, {"/img/a.tif"}},
        {"no open pending", {"/img/a.tif", "a.zlv"}, 1, 0, {"/img/a.tif", "a.zlv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartedApp app;
        MainFrm& frame = *app->mainFrame();
        for (std::size_t i = 1; i < c.titles.size(); ++i)
            app->NewDocument();
        const std::vector<ChildFrm*> children = frame.children();
        ASSERT_EQ(children.size(), c.titles.size());
        for (std::size_t i = 0; i < children.size(); ++i)
            children[i]->document()->setTitle(QString::fromLatin1(c.titles[i]));
        frame.mdiArea()->setActiveSubWindow(children.back());
        app->opened().openedFileName = QStringLiteral("a.zlv");
        app->opened().surplusDocument = c.surplus < 0 ? nullptr : children[std::size_t(c.surplus)]->document();
        app.state().closePending = c.closePending;

        app->OnIdle();
        processEvents();
        EXPECT_EQ(app.state().closePending, 0);
        std::vector<std::string> remaining = windowTitles(frame);
        std::sort(remaining.begin(), remaining.end());
        std::vector<std::string> expected = c.remaining;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(remaining, expected);
    }
}

TEST(ZelvoraAppIdle, DoesNotRunWhileAModalDialogIsUp)
{
    StartedApp app;
    MainFrm& frame = *app->mainFrame();
    processEvents();  // the start-up's own idle pass
    app->opened().openedFileName = QStringLiteral("Zelvora1");
    ASSERT_EQ(frame.children().size(), 1u);
    app->opened().surplusDocument = frame.children().front()->document();
    app.state().closePending = 1;

    // As in the program: the dialog runs its loop inside the main loop.
    QEventLoop mainLoop;
    bool closedInsideDialog = true;
    std::size_t windowsAfterDialog = 0;
    QTimer::singleShot(0, &mainLoop, [&] {
        QDialog dialog(&frame);
        dialog.setWindowModality(Qt::ApplicationModal);
        QTimer::singleShot(0, &dialog, [&] {
            app->requestIdle();
            QTimer::singleShot(0, &dialog, [&] {
                closedInsideDialog = frame.children().empty();
                dialog.reject();
            });
        });
        dialog.exec();
        windowsAfterDialog = frame.children().size();
        // Back in the main loop the step runs.
        const QDeadlineTimer patience(10000);
        while (!frame.children().empty() && !patience.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        mainLoop.quit();
    });
    mainLoop.exec();
    EXPECT_FALSE(closedInsideDialog);
    EXPECT_EQ(windowsAfterDialog, 1u);
    EXPECT_TRUE(frame.children().empty());
}
