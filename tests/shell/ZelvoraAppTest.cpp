// Start-up, the command line, the idle step and the active-view forwarders.

#include "tests/shell/FrameTestSupport.h"
#include "tests/shell/ZelvoraViewTestSupport.h"

#include "analysis/ImageColors.h"
#include "core/AnalysisFile.h"
#include "core/AnalysisEngine.h"
#include "core/AnalysisState.h"
#include "shell/AboutDlg.h"
#include "shell/commands/ApplicationCommands.h"
#include "shell/ChildFrm.h"
#include "shell/CommandIds.h"
#include "shell/ErrorReport.h"
#include "shell/MainFrm.h"
#include "shell/PrinterSettings.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"
#include "tests/support/ImageWriter.h"
#include "tests/support/ScriptedPrompts.h"
#include "tools/print/PrintImage.h"

#include <QWindow>
#include <QFile>
#include <QPrinter>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace zelvora;
using namespace zelvora::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

std::vector<std::string> windowTitles(MainFrm& frame)
{
    std::vector<std::string> titles;
    for (ChildFrm* child : frame.children())
        titles.push_back(child->windowTitle().toStdString());
    return titles;
}

// Scripted prompts that call shown whenever a wait cursor comes up while none is
// shown: an image open shows one first thing.
class WaitCursorWatch : public ScriptedPrompts {
public:
    std::function<void()> shown;
    void beginWaitCursor() override
    {
        if (waitCursorDepth == 0 && shown)
            shown();
        ScriptedPrompts::beginWaitCursor();
    }
};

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
    ImageWriter files;
    const QString image = files.write(FourNuclei(), ImageFileKind::Bmp24, QStringLiteral("cells"));
    const std::optional<QByteArray> bytes = WriteAnalysisFile(*AnalysisState::create(), image.toUtf8());
    ASSERT_TRUE(bytes.has_value());
    const QString zlv = files.writeBytes(QStringLiteral("a.zlv"), *bytes);

    std::vector<std::string> events;
    // The windows of the main window as the image open began.
    std::vector<std::string> windowsAtOpen;
    StartedApp app({}, false, [&](ZelvoraApp::Seams& seams) {
        seams.makePrompts = [&](ZelvoraApp& started) {
            auto prompts = std::make_unique<WaitCursorWatch>();
            prompts->shown = [&] {
                events.push_back("image open");
                windowsAtOpen = windowTitles(*started.mainFrame());
            };
            return prompts;
        };
    });
    app.dialogs().whileShown = [&](QDialog& dialog) {
        events.push_back("dialog:" + dialog.windowTitle().toStdString());
    };
    ASSERT_TRUE(app->InitInstance({zlv}));

    EXPECT_THAT(events, ElementsAre("image open", "dialog:Image Colors"));
    // The window of the file is not in the main window while it is read: the image
    // went into a window of its own, made for it.
    EXPECT_THAT(windowsAtOpen, ElementsAre("Zelvora1"));
    EXPECT_THAT(windowTitles(*app->mainFrame()), ElementsAre(image.toStdString(), "a.zlv"));
    EXPECT_EQ(app->state().analysisLoaded, 0);  // replayed
    EXPECT_THAT(app->recentFiles().entries(), ElementsAre(zlv));

    // The next idle pass closes the analysis file's own window.
    app->OnIdle();
    processEvents();
    EXPECT_THAT(windowTitles(*app->mainFrame()), ElementsAre(image.toStdString()));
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
    ScriptedPrompts* prompts = nullptr;
    StartedApp app({}, false, [&prompts](ZelvoraApp::Seams& seams) {
        seams.makePrompts = [&prompts](ZelvoraApp&) {
            auto made = std::make_unique<ScriptedPrompts>();
            prompts = made.get();
            return made;
        };
    });
    QTemporaryDir files;
    EXPECT_FALSE(app->InitInstance({files.path() + QStringLiteral("/missing.zlv")}));
    EXPECT_EQ(app->exitCode(), 1);
    EXPECT_TRUE(app.dialogs().modals.empty());
    ASSERT_NE(prompts, nullptr);
    ASSERT_EQ(prompts->messages.size(), 1u);
    EXPECT_EQ(prompts->messages[0].text, QString::fromLatin1(ZelvoraDoc::kOpenFailedText));
    EXPECT_TRUE(app->mainFrame()->children().empty());
    EXPECT_TRUE(app->recentFiles().entries().isEmpty());
}

TEST(ZelvoraAppStartUp, PrintSwitchesPrintTheFileAndEndTheProgram)
{
    ImageWriter files;
    const QString image = files.write(FourNuclei(), ImageFileKind::Bmp24, QStringLiteral("cells"));
    const std::optional<QByteArray> bytes = WriteAnalysisFile(*AnalysisState::create(), image.toUtf8());
    ASSERT_TRUE(bytes.has_value());
    const QString zlv = files.writeBytes(QStringLiteral("a.zlv"), *bytes);
    struct Case {
        QStringList arguments;
        bool printWorks;
        std::string expectedPrinter;
        int expectedExitCode;
    };
    const Case cases[] = {
        {{QStringLiteral("/p"), zlv}, true, "", 0},
        {{QStringLiteral("/pt"), zlv, QStringLiteral("Office"), QStringLiteral("drv"), QStringLiteral("port")}, true,
         "Office", 0},
        // No such printer: the job cannot start, which a message says.
        {{QStringLiteral("/p"), zlv}, false, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QTemporaryDir pages;
        const QString page = pages.filePath(QStringLiteral("page.pdf"));
        // The printer asked for, with the window whose view is printed (the current
        // one): a PDF file when printing works.
        std::vector<std::string> printed;
        ZelvoraApp* started = nullptr;
        StartedApp app({}, false, [&](ZelvoraApp::Seams& seams) {
            seams.commandLinePrinter = [&](const QString& name) -> std::unique_ptr<QPrinter> {
                const ZelvoraView* view = started->mainFrame()->currentView();
                printed.push_back((view != nullptr ? view->GetDocument()->title().toStdString() : std::string("?")) +
                                  "@" + name.toStdString());
                if (!c.printWorks)
                    return nullptr;
                auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(page);
                return printer;
            };
        });
        started = &app.app();
        EXPECT_FALSE(app->InitInstance(c.arguments));
        // The file's image came up in a window of its own, which is printed.
        EXPECT_THAT(printed, ElementsAre(image.toStdString() + "@" + c.expectedPrinter));
        EXPECT_EQ(app->exitCode(), c.expectedExitCode);
        EXPECT_EQ(QFile::exists(page), c.printWorks);
        if (c.printWorks) {
            EXPECT_TRUE(app.dialogs().modals.empty());
        } else {
            ASSERT_EQ(app.dialogs().modals.size(), 1u);
            EXPECT_EQ(app.dialogs().modals[0].text, QString::fromLatin1(kStartJobFailedText));
        }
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

struct Forwarder {
    const char* name;
    std::function<int(ZelvoraApp&)> call;  // the forwarder's answer, 0 for those without
    const char* dialog;  // the spot check's question it asks, nullptr for none
};

std::vector<Forwarder> forwarders()
{
    return {
        {"HideGreen", [](ZelvoraApp& a) { a.ActiveViewHideGreenSpotOutlines(); return 0; }, nullptr},
        {"ShowGreen", [](ZelvoraApp& a) { a.ActiveViewShowGreenSpotOutlines(); return 0; }, nullptr},
        {"ShowRed", [](ZelvoraApp& a) { a.ActiveViewShowRedSpotOutlines(); return 0; }, nullptr},
        {"HideRed", [](ZelvoraApp& a) { a.ActiveViewHideRedSpotOutlines(); return 0; }, nullptr},
        {"CheckRed", [](ZelvoraApp& a) { return a.ActiveViewCheckRedSpots(); }, "redThresholdTooHigh"},
        {"CheckGreen", [](ZelvoraApp& a) { return a.ActiveViewCheckGreenSpots(); }, "greenThresholdTooHigh"},
        {"CommitRed", [](ZelvoraApp& a) { a.ActiveViewCommitRedThreshold(); return 0; }, nullptr},
    };
}

// What a forwarder did: the views its operations told something (each once), and
// the questions asked.
struct Ran {
    std::set<const ZelvoraView*> notified;
    QStringList asked;
};

// A window with a selected nucleus whose spots the spot thresholds miss, so that each
// spot check asks the user (who lowers the threshold by hand: the check answers 0).
// With secondWindow an empty window is made first (a new window starts a fresh
// analysis), and the first one is made the current one again.
struct ForwarderWorld {
    explicit ForwarderWorld(bool secondWindow = false)
    {
        first = f.open(FourNuclei());
        EXPECT_NE(first, nullptr);
        if (first == nullptr)
            return;
        if (secondWindow) {
            ChildFrm* firstFrame = f.frame().currentChild();
            f.app->NewDocument();
            second = f.currentView();
            f.frame().mdiArea()->setActiveSubWindow(firstFrame);
        }
        ViewFixture::click(*first, kNucleus[0], Qt::LeftButton);
        EXPECT_EQ(f.state().lastNucleiA, 0);
        f.state().thresholdRed = 255.0f;
        f.state().thresholdGreen = 255.0f;
    }

    // What the forwarder did; its answer in answer. The spot checks run for real:
    // their question shows that they ran.
    Ran run(const Forwarder& forwarder, int& answer)
    {
        f.prompts->calls.clear();
        f.notifiedViews.clear();
        answer = forwarder.call(f.app.app());
        Ran ran;
        ran.notified.insert(f.notifiedViews.begin(), f.notifiedViews.end());
        for (const QString& call : f.prompts->calls)
            if (call.endsWith(QStringLiteral("ThresholdTooHigh")))
                ran.asked << call;
        return ran;
    }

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
        const Ran ran = world.run(f, answer);
        EXPECT_TRUE(ran.notified.empty());
        EXPECT_TRUE(ran.asked.isEmpty());
        EXPECT_THAT(world.f.prompts->calls, IsEmpty());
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
        const Ran ran = world.run(f, answer);
        // The operation ran for the current window's view: only its windows were told
        // anything, and a spot check asked its question.
        EXPECT_THAT(ran.notified, ::testing::Each(world.first));
        if (f.dialog != nullptr) {
            ASSERT_FALSE(ran.asked.isEmpty());
            EXPECT_EQ(ran.asked.front(), QString::fromLatin1(f.dialog));
        } else {
            EXPECT_FALSE(ran.notified.empty());
        }
        if (f.dialog != nullptr) {
            EXPECT_EQ(answer, 0);  // the check's own answer
        }
    }
}

TEST(ZelvoraAppForwarders, OpenImageMakesAWindowWhenNoneIsOpen)
{
    StartedApp app;
    ImageWriter files;
    const QString one = files.write(FourNuclei(), ImageFileKind::Bmp24, QStringLiteral("one"));
    const QString two = files.write(FourNuclei(), ImageFileKind::Bmp24, QStringLiteral("two"));
    app->ActiveViewOpenImage(one);  // into the current window
    EXPECT_THAT(windowTitles(*app->mainFrame()), ElementsAre(one.toStdString()));
    app->mainFrame()->mdiArea()->closeAllSubWindows();
    processEvents();
    app->ActiveViewOpenImage(two);

    // A window was made for it, which shows it.
    EXPECT_THAT(windowTitles(*app->mainFrame()), ElementsAre(two.toStdString()));
    ASSERT_NE(app->mainFrame()->currentChild(), nullptr);
    EXPECT_EQ(app->mainFrame()->currentChild()->document()->imagePath, two);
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
