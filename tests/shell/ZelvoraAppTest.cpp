// Start-up, the command line, the idle step and the active-view forwarders.

#include "tests/shell/FrameTestSupport.h"

#include "analysis/ImageColors.h"
#include "analysis/core/AnalysisFile.h"
#include "analysis/core/AnalysisState.h"
#include "shell/AboutDlg.h"
#include "shell/ChildFrm.h"
#include "shell/ErrorReport.h"
#include "shell/MainFrm.h"
#include "shell/PrinterSettings.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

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

void processEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace

TEST(ZelvoraAppStartUp, MakesTheFramesAndAFirstEmptyWindowBeforeAskingForImageColors)
{
    StartedApp app({}, false);
    std::size_t windowsWhenAsked = 0;
    bool frameShownWhenAsked = false;
    bool askedImageColors = false;
    app.onDialog = [&](QDialog& dialog) {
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

    EXPECT_THAT(app.dialogs, ElementsAre("Image Colors"));
    EXPECT_TRUE(askedImageColors);
    EXPECT_EQ(windowsWhenAsked, 1u);
    EXPECT_TRUE(frameShownWhenAsked);
    EXPECT_EQ(app.dialogParents[0], frame);
    EXPECT_EQ(app.dialogModality[0], Qt::ApplicationModal);
    // The printer settings were read before the question.
    ASSERT_NE(app->printerSettings(), nullptr);
    EXPECT_EQ(app->printerSettings()->printOrientation, 1);
    EXPECT_EQ(ZelvoraApp::instance(), &app.app());
}

TEST(ZelvoraAppStartUp, AnAnalysisFileOnTheCommandLineIsOpenedAndReplayedBeforeImageColors)
{
    StartedApp app({}, false);
    std::vector<std::string> events;
    std::vector<std::string> viewCalls;
    int views = 0;
    app->hooks().setUpView = [&](ZelvoraView& view) {
        view.setOperations(std::make_unique<RecordingViewOperations>(viewCalls, "view" + std::to_string(++views), 1));
    };
    app->hooks().openDocument = [&](ZelvoraDoc&, const QString& path) {
        events.push_back("open:" + path.toStdString());
        // The window of the file is not in the main window while it is read: the
        // image goes into a window of its own, as the document's reader does it.
        EXPECT_EQ(app->mainFrame()->currentChild(), nullptr);
        app->ActiveViewOpenImage(QStringLiteral("/data/cells.tif"));
        app->openedFileName = QStringLiteral("a.zlv");
        app->state().closePending = 1;
        return true;
    };
    app.onDialog = [&](QDialog& dialog) {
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
    app.onDialog = [&](QDialog&) {
        QApplication::processEvents();
        const ErrorReportWindow* report = ErrorReportWindow::current();
        reportInFrontWhenAsked = report != nullptr && report->isVisible() &&
                                 QApplication::activeWindow() == report && app->mainFrame()->isVisible();
    };
    ASSERT_TRUE(app->InitInstance({zlv}));
    QApplication::processEvents();

    // The report was made while the main window was still hidden; once the main
    // window is up the report is brought over it.
    const ErrorReportWindow* report = ErrorReportWindow::current();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->parentWidget(), app->mainFrame());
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
    EXPECT_TRUE(app.dialogs.empty());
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
        EXPECT_TRUE(app.dialogs.empty());
    }
}

TEST(ZelvoraAppAbout, ShowsTheVersionLineInAnApplicationModalBox)
{
    StartedApp app;
    QString line;
    app.onDialog = [&](QDialog& dialog) {
        if (auto* about = qobject_cast<AboutDlg*>(&dialog))
            line = about->versionLabel()->text();
    };
    app->OnAppAbout();

    const std::string expected = "Zelvora  (version  " + std::to_string(ZELVORA_VERSION_MAJOR) + "." +
                                 std::to_string(ZELVORA_VERSION_MINOR) + "." +
                                 std::to_string(ZELVORA_VERSION_PATCH) + "." +
                                 std::to_string(ZELVORA_VERSION_TWEAK) + ")";
    EXPECT_EQ(line.toStdString(), expected);
    EXPECT_EQ(app.dialogs.back(), "About Zelvora");
    EXPECT_EQ(app.dialogParents.back(), app->mainFrame());
    EXPECT_EQ(app.dialogModality.back(), Qt::ApplicationModal);
}

// ---- forwarders ----------------------------------------------------------------

namespace {

struct Forwarder {
    const char* name;
    std::function<int(ZelvoraApp&)> call;  // the forwarder's answer, 0 for those without
    std::string expectedCall;
};

std::vector<Forwarder> forwarders()
{
    return {
        {"HideGreen", [](ZelvoraApp& a) { a.ActiveViewHideGreenSpotOutlines(); return 0; }, "HideGreenSpotOutlines"},
        {"ShowGreen", [](ZelvoraApp& a) { a.ActiveViewShowGreenSpotOutlines(); return 0; }, "ShowGreenSpotOutlines"},
        {"ShowRed", [](ZelvoraApp& a) { a.ActiveViewShowRedSpotOutlines(); return 0; }, "ShowRedSpotOutlines"},
        {"HideRed", [](ZelvoraApp& a) { a.ActiveViewHideRedSpotOutlines(); return 0; }, "HideRedSpotOutlines"},
        {"CheckRed", [](ZelvoraApp& a) { return a.ActiveViewCheckRedSpots(); }, "CheckRedSpots"},
        {"CheckGreen", [](ZelvoraApp& a) { return a.ActiveViewCheckGreenSpots(); }, "CheckGreenSpots"},
        {"CommitRed", [](ZelvoraApp& a) { a.ActiveViewCommitRedThreshold(); return 0; }, "CommitRedThreshold"},
    };
}

}  // namespace

TEST(ZelvoraAppForwarders, DoNothingWithoutADocumentWindow)
{
    StartedApp app;
    std::vector<std::string> calls;
    app->mainFrame()->currentView()->setOperations(std::make_unique<RecordingViewOperations>(calls, "v", 0));
    app->mainFrame()->mdiArea()->closeAllSubWindows();
    processEvents();
    ASSERT_EQ(app->mainFrame()->currentChild(), nullptr);

    for (const Forwarder& f : forwarders()) {
        SCOPED_TRACE(f.name);
        const int answer = f.call(app.app());
        // With nothing to check the spot checks let the caller go on.
        if (f.expectedCall.rfind("Check", 0) == 0) {
            EXPECT_EQ(answer, 1);
        }
    }
    EXPECT_TRUE(calls.empty());
}

TEST(ZelvoraAppForwarders, ReachTheCurrentWindowsViewEvenWhileAModelessWindowIsActive)
{
    StartedApp app;
    std::vector<std::string> calls;
    MainFrm& frame = *app->mainFrame();
    ChildFrm* first = frame.currentChild();
    first->view()->setOperations(std::make_unique<RecordingViewOperations>(calls, "first", 0));
    app->NewDocument();
    frame.currentView()->setOperations(std::make_unique<RecordingViewOperations>(calls, "second", 0));
    frame.mdiArea()->setActiveSubWindow(first);

    QDialog summary(&frame);  // a modeless window such as the Statistic Summary
    summary.show();
    summary.activateWindow();
    QCoreApplication::processEvents();

    for (const Forwarder& f : forwarders()) {
        SCOPED_TRACE(f.name);
        calls.clear();
        const int answer = f.call(app.app());
        EXPECT_THAT(calls, ElementsAre("first:" + f.expectedCall));
        if (f.expectedCall.rfind("Check", 0) == 0) {
            EXPECT_EQ(answer, 0);  // the view's own answer
        }
    }
}

TEST(ZelvoraAppForwarders, OpenImageMakesAWindowWhenNoneIsOpen)
{
    StartedApp app;
    std::vector<std::string> calls;
    app->hooks().setUpView = [&](ZelvoraView& view) {
        view.setOperations(std::make_unique<RecordingViewOperations>(calls, view.GetDocument()->title().toStdString(), 1));
    };
    app->ActiveViewOpenImage(QStringLiteral("/data/one.tif"));  // into the current window
    app->mainFrame()->mdiArea()->closeAllSubWindows();
    processEvents();
    app->ActiveViewOpenImage(QStringLiteral("/data/two.tif"));

    // The first window was made before the hook was set: it has no operations.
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
        app->openedFileName = QStringLiteral("a.zlv");
        app->surplusDocument = c.surplus < 0 ? nullptr : children[std::size_t(c.surplus)]->document();
        app->state().closePending = c.closePending;

        app->OnIdle();
        processEvents();
        EXPECT_EQ(app->state().closePending, 0);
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
    app->openedFileName = QStringLiteral("Zelvora1");
    ASSERT_EQ(frame.children().size(), 1u);
    app->surplusDocument = frame.children().front()->document();
    app->state().closePending = 1;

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
