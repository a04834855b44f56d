// The main window: its two menu sets, the menu and toolbar enabling, the toolbar's
// entries, the keys and the Window menu.

#include "tests/shell/FrameTestSupport.h"

#include "core/AnalysisFile.h"
#include "core/AnalysisState.h"
#include "platform/annotation/AnnotationKit.h"
#include "platform/imaging/ImageLibrary.h"
#include "shell/ChildFrm.h"
#include "shell/commands/ApplicationCommands.h"
#include "shell/CommandIds.h"
#include "shell/KeyIndicators.h"
#include "shell/MainFrm.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"
#include "tests/support/ImageWriter.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace zelvora;
using namespace zelvora::test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// "text|id" per item, "-" for a separator.
std::vector<std::string> describe(const QMenu& menu)
{
    // Separators become "-". Other items become "text|id", where id is the action's data read as
    // an int; actions without data, such as the Window list entries, read as 0.
    std::vector<std::string> items;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            items.push_back("-");
        else
            items.push_back(action->text().toStdString() + "|" + std::to_string(action->data().toInt()));
    }
    return items;
}

std::vector<std::string> menuBarTitles(MainFrm& frame)
{
    std::vector<std::string> titles;
    for (const QAction* action : frame.menuBar()->actions())
        titles.push_back(action->text().toStdString());
    return titles;
}

// Returns null when no top-level title matches; callers dereference the result directly, so the
// title must be present.
QMenu* menuBarMenu(MainFrm& frame, const QString& title)
{
    for (QAction* action : frame.menuBar()->actions())
        if (action->text() == title)
            return action->menu();
    return nullptr;
}

// Returns the first non-separator item whose data equals id, or null; the recent-file test relies
// on the null.
QAction* menuItem(QMenu& menu, int id)
{
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->data().toInt() == id)
            return action;
    return nullptr;
}

void closeAllWindows(MainFrm& frame)
{
    // Events are processed after the close so the closing finishes, and the menu set swaps, before
    // the test reads the frame.
    frame.mdiArea()->closeAllSubWindows();
    processEvents();
}

// The File menu of the no-window set. Its Save Analysis text has no trailing period, unlike the
// one in the set shown with a window open.
const std::vector<std::string> kFileMenuNoWindow = {
    "&Open...\tCtrl+O|57601", "&Close|57602", "Save Analysis (*.zlv)|57604", "-", "Print|134", "-",
    "Recent File|57616",      "-",            "E&xit|57665"};

}  // namespace

TEST(MainFrmMenus, SwapBetweenTheTwoSetsAsWindowsOpenAndClose)
{
    StartedApp app;
    MainFrm& frame = *app->mainFrame();

    // The started application has one window open, so the window set is shown first.
    EXPECT_EQ(frame.menuSet(), MainFrm::kWindowMenu);
    EXPECT_THAT(menuBarTitles(frame), ElementsAre("&File", "&Window", "&Help"));
    EXPECT_THAT(describe(*menuBarMenu(frame, QStringLiteral("&File"))),
                ElementsAre("&Open...\tCtrl+O|57601", "&Close|57602", "Save Analysis (*.zlv).|57604", "-",
                            "Print|134", "-", "Recent File|57616", "-", "E&xit|57665"));
    EXPECT_THAT(describe(*menuBarMenu(frame, QStringLiteral("&Window"))),
                ElementsAre("&New Window|57648", "&Cascade|57650", "&Tile|57651", "&Arrange Icons|57649"));
    EXPECT_THAT(describe(*menuBarMenu(frame, QStringLiteral("&Help"))),
                ElementsAre("&About...|57664", "&About DNA Threshold|31802", "About Top - Bottom Method|32827",
                            "About Spot Analysis Method|31810", "About Colocalization Method|32837", "-"));

    // Once the last window closes, the no-window set replaces it: View instead of Window, and a
    // different Help menu.
    closeAllWindows(frame);
    EXPECT_EQ(frame.menuSet(), MainFrm::kNoWindowMenu);
    EXPECT_THAT(menuBarTitles(frame), ElementsAre("&File", "&View", "&Help"));
    EXPECT_THAT(describe(*menuBarMenu(frame, QStringLiteral("&File"))), ElementsAreArray(kFileMenuNoWindow));
    EXPECT_THAT(describe(*menuBarMenu(frame, QStringLiteral("&View"))),
                ElementsAre("&Toolbar|59392", "&Status Bar|59393"));
    EXPECT_THAT(describe(*menuBarMenu(frame, QStringLiteral("&Help"))),
                ElementsAre("&Help Topics|57667", "-", "&About DNA Threshold|31802", "&About Zelvora...|57664"));

    // A new document swaps back to the window set.
    app->NewDocument();
    EXPECT_EQ(frame.menuSet(), MainFrm::kWindowMenu);
    EXPECT_THAT(menuBarTitles(frame), ElementsAre("&File", "&Window", "&Help"));
}

TEST(MainFrmMenus, SaveAnalysisAndPrintAreGreyedUntilAnImageIsDrawn)
{
    StartedApp app;
    MainFrm& frame = *app->mainFrame();
    // Enabled and checked states are refreshed when the menu is about to show, so the signal is
    // emitted before each read.
    const auto fileMenuStates = [&] {
        QMenu* file = menuBarMenu(frame, QStringLiteral("&File"));
        emit file->aboutToShow();
        return std::vector<bool>{menuItem(*file, cmd::SaveAnalysis)->isEnabled(),
                                 menuItem(*file, cmd::PrintImage)->isEnabled(),
                                 menuItem(*file, cmd::PrintImage)->isChecked()};
    };

    EXPECT_THAT(fileMenuStates(), ElementsAre(false, false, false));

    // Print is checked while the annotation tool of the drawn image is the polyline.
    QImage pixels(4, 3, QImage::Format_RGB888);
    pixels.fill(Qt::darkBlue);
    imaging::ImageHandle image = 0;
    ASSERT_EQ(imaging::ImageCreate(pixels, image), 0);
    app->fields().drawnImage = image;
    // With an image drawn, Save Analysis and Print are enabled; the image's tool is still the
    // selection tool, so Print is not checked.
    EXPECT_THAT(fileMenuStates(), ElementsAre(true, true, false));  // the selection tool
    annotation::MarkAttributes tool;
    // Polyline, freehand, polyline: the check goes on, off and on again, so it follows the tool on
    // every refresh and does not merely latch.
    for (const std::int32_t type : {annotation::mark_type::kPolyline, annotation::mark_type::kFreehandLine,
                                    annotation::mark_type::kPolyline}) {
        tool.markType = type;
        ASSERT_EQ(annotation::ANN_GUI_tool_set(image, &tool), 0);
        EXPECT_THAT(fileMenuStates(), ElementsAre(true, true, type == annotation::mark_type::kPolyline)) << type;
    }

    // The image goes with its window; nothing else has been drawn since.
    imaging::ImageDelete(image);
    // drawnImage still holds the deleted handle, yet both items go back to greyed.
    EXPECT_THAT(fileMenuStates(), ElementsAre(false, false, false));

    // Items without a handler keep their state: with no window open Close and
    // About DNA Threshold stay enabled (and do nothing), so does Help Topics.
    closeAllWindows(frame);
    QMenu* file = menuBarMenu(frame, QStringLiteral("&File"));
    QMenu* help = menuBarMenu(frame, QStringLiteral("&Help"));
    emit file->aboutToShow();
    EXPECT_TRUE(menuItem(*file, cmd::FileClose)->isEnabled());
    EXPECT_TRUE(menuItem(*help, cmd::AboutDonutHole)->isEnabled());
    EXPECT_TRUE(menuItem(*help, cmd::HelpTopics)->isEnabled());
    // RecentFile1 stands for the list's placeholder, greyed while no file has been opened.
    EXPECT_FALSE(menuItem(*file, cmd::RecentFile1)->isEnabled());  // the list is empty
    // Triggering Close and Help Topics with no window opens nothing: the frame stays without
    // children.
    menuItem(*file, cmd::FileClose)->trigger();
    menuItem(*help, cmd::HelpTopics)->trigger();
    EXPECT_TRUE(frame.children().empty());
}

TEST(MainFrmMenus, AMenuItemShowsACheckWhileCheckedAndNoBoxOtherwiseWhileButtonsStayToggles)
{
    StartedApp app;
    MainFrm& frame = *app->mainFrame();
    // How an item is drawn: with a box at all, and with a check mark in it.
    using Look = std::pair<bool, bool>;
    const Look none{false, false};
    const Look check{true, true};
    const auto look = [](const QAction* action) { return Look{action->isCheckable(), action->isChecked()}; };

    // File > Print, checked only while the drawn image's tool is the polyline.
    QMenu* file = menuBarMenu(frame, QStringLiteral("&File"));
    QImage pixels(4, 3, QImage::Format_RGB888);
    pixels.fill(Qt::darkBlue);
    imaging::ImageHandle image = 0;
    ASSERT_EQ(imaging::ImageCreate(pixels, image), 0);
    app->fields().drawnImage = image;
    // One drawn-image tool per row, with the look Print must have under it; a selection or
    // freehand tool gives Print no box at all.
    const struct {
        std::int32_t tool;
        Look print;
    } tools[] = {{annotation::mark_type::kSelect, none},
                 {annotation::mark_type::kPolyline, check},
                 {annotation::mark_type::kFreehandLine, none},
                 {annotation::mark_type::kPolyline, check}};
    for (const auto& t : tools) {
        annotation::MarkAttributes tool;
        tool.markType = t.tool;
        ASSERT_EQ(annotation::ANN_GUI_tool_set(image, &tool), 0);
        emit file->aboutToShow();
        EXPECT_EQ(look(menuItem(*file, cmd::PrintImage)), t.print) << t.tool;
        EXPECT_EQ(look(menuItem(*file, cmd::SaveAnalysis)), none);
    }
    imaging::ImageDelete(image);
    emit file->aboutToShow();
    EXPECT_EQ(look(menuItem(*file, cmd::PrintImage)), none);

    // The Window list marks the current window only.
    frame.registry().execute(cmd::WindowNew);
    QMenu* window = menuBarMenu(frame, QStringLiteral("&Window"));
    emit window->aboutToShow();
    ASSERT_EQ(window->actions().size(), 7);
    EXPECT_EQ(look(window->actions().at(5)), none);
    EXPECT_EQ(look(window->actions().at(6)), check);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(look(window->actions().at(i)), none) << i;
    // Triggering the first entry makes its window current, and the check mark moves there.
    window->actions().at(5)->trigger();
    emit window->aboutToShow();
    EXPECT_EQ(look(window->actions().at(5)), check);
    EXPECT_EQ(look(window->actions().at(6)), none);

    // A toggle button keeps its box, pressed or not; its menu item (View > Toolbar)
    // loses it when clicked off and gets its check back when clicked on.
    QAction* red = frame.registry().actions(cmd::TurnOnRed, CommandPlace::Toolbar).at(0);
    // Refreshing takes the button's check from the view's update; red starts checked.
    frame.refreshCommands();
    EXPECT_EQ(look(red), check);
    red->trigger();
    EXPECT_EQ(look(red), Look(true, false));
    // After a click the refresh keeps the button unchecked, but it stays checkable (a toggle).
    frame.refreshCommands();
    EXPECT_EQ(look(red), Look(true, false));
    red->trigger();
    EXPECT_EQ(look(red), check);

    // View > Toolbar is only in the no-window set, so all windows are closed first.
    closeAllWindows(frame);
    QMenu* view = menuBarMenu(frame, QStringLiteral("&View"));
    emit view->aboutToShow();
    QAction* toolbar = menuItem(*view, cmd::ViewToolbar);
    EXPECT_EQ(look(toolbar), check);
    toolbar->trigger();
    EXPECT_TRUE(frame.toolBar()->isHidden());
    // Once the toolbar is hidden, the item loses its box entirely, and the next showing of the
    // menu keeps it that way.
    EXPECT_EQ(look(toolbar), none);
    emit view->aboutToShow();
    EXPECT_EQ(look(toolbar), none);
    toolbar->trigger();
    EXPECT_FALSE(frame.toolBar()->isHidden());
    EXPECT_EQ(look(toolbar), check);
}

TEST(MainFrmMenus, RecentFilesTakeThePlaceOfTheirPlaceholderAndOpenTheirDocument)
{
    StartedApp app;
    MainFrm& frame = *app->mainFrame();
    // Two analysis files of one image, one in a folder whose name has an ampersand.
    ImageWriter files;
    QImage pixels(8, 6, QImage::Format_RGB888);
    pixels.fill(Qt::blue);
    const QString image = files.write(pixels, ImageFileKind::Png24, QStringLiteral("cells"));
    // A fresh analysis state written with the image's path; an empty result marks a failed write.
    const QByteArray analysis = WriteAnalysisFile(*AnalysisState::create(), image.toUtf8()).value_or(QByteArray());
    ASSERT_FALSE(analysis.isEmpty());
    const QString oldFile = files.writeBytes(QStringLiteral("old.zlv"), analysis);
    ASSERT_TRUE(QDir().mkpath(files.path(QStringLiteral("R&D"))));
    const QString newFile = files.writeBytes(QStringLiteral("R&D/new.zlv"), analysis);
    ASSERT_TRUE(QFile::exists(newFile));
    // Added old then new, so the newer file is listed first.
    app->recentFiles().add(oldFile);
    app->recentFiles().add(newFile);
    QMenu* file = menuBarMenu(frame, QStringLiteral("&File"));
    emit file->aboutToShow();
    QString shownNew = newFile;
    // An ampersand is doubled in a menu text so it is shown instead of being taken as a mnemonic.
    shownNew.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The placeholder gives way to numbered entries that take consecutive ids from RecentFile1
    // (57616, 57617).
    EXPECT_THAT(describe(*file),
                ElementsAre("&Open...\tCtrl+O|57601", "&Close|57602", "Save Analysis (*.zlv).|57604", "-",
                            "Print|134", "-", "&1 " + shownNew.toStdString() + "|57616",
                            "&2 " + oldFile.toStdString() + "|57617", "-", "E&xit|57665"));

    // Opening the second entry moves old.zlv to the front of the list, so newFile becomes the
    // second entry.
    menuItem(*file, cmd::RecentFile1 + 1)->trigger();
    // The document read the file and opened its image.
    EXPECT_EQ(app->opened().openedFileName, QStringLiteral("old.zlv"));
    EXPECT_EQ(frame.currentChild()->windowTitle(), QStringLiteral("old.zlv"));
    EXPECT_THAT(app->recentFiles().entries(), ElementsAre(oldFile, newFile));

    // An entry that no longer opens leaves the list.
    ASSERT_TRUE(QFile::remove(newFile));
    emit file->aboutToShow();
    // newFile is now the second entry and no longer exists: triggering it drops it from the list,
    // and the menu then has no second entry.
    menuItem(*file, cmd::RecentFile1 + 1)->trigger();
    EXPECT_THAT(app->recentFiles().entries(), ElementsAre(oldFile));
    emit file->aboutToShow();
    EXPECT_EQ(menuItem(*file, cmd::RecentFile1 + 1), nullptr);
}

TEST(MainFrmToolBar, HasItsEntriesInOrderWithTheirPictures)
{
    StartedApp app;
    // Command ids in toolbar order, with 0 for a separator. Every button must carry exactly one
    // icon size, 26 x 25.
    const std::vector<int> expected = {57600, 57601, 57603, 0,     57635, 57634, 57637, 0,     31781,
                                       57664, 57669, 0,     31814, 31815, 31816, 0,     31818, 31819,
                                       31820, 31821, 31822, 31823, 31824, 32825, 31811, 32834, 32835,
                                       32836, 0,     31801, 32826, 31813, 32828, 32838, 32839};
    std::vector<int> ids;
    for (const QAction* action : app->mainFrame()->toolBar()->actions()) {
        ids.push_back(action->isSeparator() ? 0 : action->data().toInt());
        if (!action->isSeparator()) {
            SCOPED_TRACE(action->data().toInt());
            EXPECT_THAT(action->icon().availableSizes(), ElementsAre(QSize(26, 25)));
        }
    }
    EXPECT_EQ(ids, expected);
}

TEST(MainFrmToolBar, ButtonsCarryTheirToolTipsAndStatusPrompts)
{
    StartedApp app;
    struct Case {
        int id;
        const char* tip;
        const char* prompt;
    };
    const Case cases[] = {
        {cmd::FileOpen, "Open", "Open an existing document"},
        {cmd::EditCut, "Cut", "Cut the selection and put it on the Clipboard"},
        {cmd::Top5Bot20, "Top5 - Bot20", "Top5 - Bot20"},
        {cmd::Top5Bot40, "", ""},  // this command has no texts
        {cmd::ToolbarPrint, "", ""},
        {cmd::SpotIntegrate, "Spot Analysis (Integrate)", "Spot Analysis (Integrate)"},
        {cmd::ColocalizationGreen, "Colocalization by Green View", "Colocalization by Green View"},
        {cmd::ShowHideNucleiTag, "Show/Hide Nuclei Tag", "Show/Hide Nuclei Tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QAction* button = app->mainFrame()->registry().actions(c.id, CommandPlace::Toolbar).at(0);
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(c.tip));
        EXPECT_EQ(button->statusTip(), QString::fromLatin1(c.prompt));
    }
}

TEST(MainFrmKeys, UndoReachedByKeysAloneCarriesItsPromptAndToolTip)
{
    StartedApp app;
    // Undo has no menu item or button: exactly one action stands for its key.
    const std::vector<QAction*> keys = app->mainFrame()->registry().actions(cmd::EditUndo, CommandPlace::Key);
    ASSERT_EQ(keys.size(), 1U);
    EXPECT_EQ(keys[0]->statusTip(), QStringLiteral("Undo the last action"));
    EXPECT_EQ(keys[0]->toolTip(), QStringLiteral("Undo"));
}

TEST(MainFrmToolBar, AButtonIsEnabledOnlyWhileAHandlerTakesItsCommand)
{
    StartedApp app;
    MainFrm& frame = *app->mainFrame();
    const auto enabledButtons = [&] {
        // Enabling is read only after a refresh, because the refresh is what asks the handlers.
        frame.refreshCommands();
        std::vector<int> enabled;
        for (const QAction* action : frame.toolBar()->actions())
            if (!action->isSeparator() && action->isEnabled())
                enabled.push_back(action->data().toInt());
        return enabled;
    };
    // Open (the document's, or the main window's with no window), the document's
    // Save, the view's Cut, Copy, Paste and Print, About and the view's display
    // toggles, which are always offered.
    const std::vector<int> withWindow = {cmd::FileOpen,      cmd::FileSave,         cmd::EditCut,
                                         cmd::EditCopy,      cmd::EditPaste,        cmd::ToolbarPrint,
                                         cmd::AppAbout,      cmd::TurnOnRed,        cmd::TurnOnGreen,
                                         cmd::TurnOnBlue,    cmd::Zoom,             cmd::ShowDoublePositive,
                                         cmd::TagGreenPositive, cmd::TagRedPositive};
    EXPECT_EQ(enabledButtons(), withWindow);
    closeAllWindows(frame);
    EXPECT_THAT(enabledButtons(), ElementsAre(cmd::FileOpen, cmd::AppAbout));

    app->NewDocument();
    ZelvoraView* view = frame.currentView();
    int redToggles = 0;
    // The update function checks red on every refresh, whatever the click did.
    view->commands().set(cmd::TurnOnRed, [&] { ++redToggles; }, [](CommandState& s) { s.setCheck(true); });
    // A handler whose update disables the command leaves the button off.
    view->commands().set(cmd::Top5Bot20, [] {}, [](CommandState& s) { s.enable(false); });
    // A handler set without an update function counts as enabled.
    view->commands().set(cmd::Zoom, [] {});
    // Context help has no handler of its own; one given here offers its button.
    view->commands().set(cmd::ContextHelp, [] {});
    // Removing the view's Cut handler greys the Cut button.
    view->commands().remove(cmd::EditCut);
    EXPECT_THAT(enabledButtons(),
                ElementsAre(cmd::FileOpen, cmd::FileSave, cmd::EditCopy, cmd::EditPaste, cmd::ToolbarPrint,
                            cmd::AppAbout, cmd::ContextHelp, cmd::TurnOnRed, cmd::TurnOnGreen, cmd::TurnOnBlue,
                            cmd::Zoom, cmd::ShowDoublePositive, cmd::TagGreenPositive, cmd::TagRedPositive));

    QAction* red = frame.registry().actions(cmd::TurnOnRed, CommandPlace::Toolbar).at(0);
    EXPECT_TRUE(red->isChecked());
    red->trigger();
    EXPECT_EQ(redToggles, 1);
    EXPECT_TRUE(red->isChecked());  // the update function, not the click, decides
    // A disabled command does not run, whoever asks.
    EXPECT_FALSE(frame.registry().execute(cmd::Top5Bot20));
    EXPECT_FALSE(frame.registry().execute(cmd::FileNew));
}

TEST(MainFrmToolBar, FileOpenWithNoWindowMakesOneAndRunsItsViewsOpen)
{
    StartedApp app;
    MainFrm& frame = *app->mainFrame();
    closeAllWindows(frame);
    // The view's File Open asks for the file over the view (the script cancels).
    frame.registry().actions(cmd::FileOpen, CommandPlace::Toolbar).at(0)->trigger();
    EXPECT_EQ(frame.children().size(), 1u);
    ZelvoraView* made = frame.currentView();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetDocument()->title(), QStringLiteral("Zelvora2"));
    EXPECT_THAT(app.dialogs().fileParents, ElementsAre(made));

    // With a window open its view takes the command: no further window.
    frame.registry().execute(cmd::FileOpen);
    EXPECT_THAT(app.dialogs().fileParents, ElementsAre(made, made));
    EXPECT_EQ(frame.children().size(), 1u);
}

TEST(MainFrmKeys, EnterUpAndDownReachTheView)
{
    StartedApp app;
    MainFrm& frame = *app->mainFrame();
    // The frame must be the active window for key presses to be handled.
    frame.activateWindow();
    QApplication::setActiveWindow(&frame);
    processEvents();
    ZelvoraView* view = frame.currentView();
    std::vector<std::string> calls;
    view->commands().set(cmd::CommitThreshold, [&] { calls.push_back("commit"); });
    view->commands().set(cmd::ThresholdUp, [&] { calls.push_back("up"); });
    view->commands().set(cmd::ThresholdDown, [&] { calls.push_back("down"); });
    // A refresh is needed so the key actions pick up the handlers just set.
    frame.refreshCommands();
    view->setFocus();

    // Return and Enter both map to CommitThreshold; Up and Down map to the threshold steps.
    for (const int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
    }
    EXPECT_THAT(calls, ElementsAre("up", "down", "commit", "commit"));

    // Keys without a handler (Ctrl+N) do nothing.
    QKeyEvent newKey(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
    QCoreApplication::sendEvent(view, &newKey);
    EXPECT_EQ(frame.children().size(), 1u);
}

TEST(MainFrmWindows, NewWindowShowsTheDocumentTwiceAndStartsAFreshAnalysis)
{
    StartedApp app;
    MainFrm& frame = *app->mainFrame();
    AnalysisState& state = app.state();

    // Values are changed first so the reset that a new window makes can be seen.
    state.thresholdBlue = 80.0f;
    state.lastNucleiA = 3;
    frame.registry().execute(cmd::WindowNew);
    // The document's two windows are told apart by the ":1" and ":2" suffixes.
    EXPECT_EQ(frame.currentChild()->windowTitle(), QStringLiteral("Zelvora1:2"));
    EXPECT_EQ(frame.children().front()->windowTitle(), QStringLiteral("Zelvora1:1"));
    EXPECT_EQ(frame.currentView()->GetDocument(), frame.children().front()->document());
    // A new window resets the analysis: the blue threshold goes back to 50 and lastNucleiA to -1.
    EXPECT_EQ(state.thresholdBlue, 50.0f);
    EXPECT_EQ(state.lastNucleiA, -1);

    // The Window menu lists the open windows after its commands, the current one checked.
    QMenu* window = menuBarMenu(frame, QStringLiteral("&Window"));
    emit window->aboutToShow();
    EXPECT_THAT(describe(*window),
                ElementsAre("&New Window|57648", "&Cascade|57650", "&Tile|57651", "&Arrange Icons|57649", "-",
                            "&1 Zelvora1:1|0", "&2 Zelvora1:2|0"));
    EXPECT_FALSE(window->actions().at(5)->isChecked());
    EXPECT_TRUE(window->actions().at(6)->isChecked());
    window->actions().at(5)->trigger();
    EXPECT_EQ(frame.currentChild(), frame.children().front());

    // While an analysis file awaits its replay a new view keeps what was read.
    state.analysisLoaded = 1;
    state.thresholdBlue = 80.0f;
    state.lastNucleiA = 3;
    app->NewDocument();
    EXPECT_EQ(state.thresholdBlue, 80.0f);
    EXPECT_EQ(state.lastNucleiA, 3);

    // Close takes every window of the active document.
    frame.mdiArea()->setActiveSubWindow(frame.children().front());
    // FileClose closes both windows of Zelvora1, leaving only Zelvora2 from the NewDocument call.
    frame.registry().execute(cmd::FileClose);
    processEvents();
    ASSERT_EQ(frame.children().size(), 1u);
    EXPECT_EQ(frame.children().front()->windowTitle(), QStringLiteral("Zelvora2"));
}

TEST(MainFrmWindows, CascadeGivesEveryWindowAUsableSizeEachATitleBarFurther)
{
    StartedApp app;
    MainFrm& frame = *app->mainFrame();
    // Two more documents make three windows in all.
    app->NewDocument();
    app->NewDocument();
    processEvents();
    // Image windows are shown maximised; a minimised one stays so.
    ChildFrm* minimised = frame.children().front();
    minimised->showMinimized();
    ChildFrm* active = frame.children().at(1);
    frame.mdiArea()->setActiveSubWindow(active);
    active->showMaximized();
    processEvents();
    ASSERT_TRUE(minimised->isMinimized());
    ASSERT_TRUE(active->isMaximized());
    ASSERT_EQ(frame.currentChild(), active);

    // After the cascade, the minimised window stays minimised. Each other window is unmaximised,
    // at least half the viewport in each direction, inside the viewport, and shows a view at least
    // a third of the viewport high.
    frame.registry().execute(cmd::WindowCascade);
    processEvents();
    const QSize area = frame.mdiArea()->viewport()->size();
    std::vector<QRect> placed;
    for (ChildFrm* child : frame.children()) {
        if (child == minimised) {
            EXPECT_TRUE(child->isMinimized());
            continue;
        }
        EXPECT_FALSE(child->isMaximized());
        EXPECT_GE(child->width(), area.width() / 2);
        EXPECT_GE(child->height(), area.height() / 2);
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(child->geometry())) << child->x() << "," << child->y();
        EXPECT_GE(child->view()->height(), area.height() / 3) << "the image shows below the title";
        placed.push_back(child->geometry());
    }
    ASSERT_EQ(placed.size(), 2u);
    // The two placed windows have equal sizes.
    EXPECT_EQ(placed[0].size(), placed[1].size());
    // The active window comes last, on top, a title bar's height down and right.
    const QRect& below = placed[0] == active->geometry() ? placed[1] : placed[0];
    // The step between them must be diagonal (equal x and y) and no larger than the active
    // window's title bar, measured as the offset of its content widget.
    const QPoint step = active->geometry().topLeft() - below.topLeft();
    EXPECT_GT(step.y(), 0);
    EXPECT_EQ(step.x(), step.y());
    EXPECT_LE(step.y(), active->widget()->mapTo(active, QPoint(0, 0)).y());
    EXPECT_EQ(frame.currentChild(), active);
    EXPECT_EQ(frame.mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), active);
}

TEST(MainFrmWindows, ExitClosesEveryWindowWithoutAsking)
{
    StartedApp app;
    MainFrm& frame = *app->mainFrame();
    app->NewDocument();
    frame.registry().execute(cmd::AppExit);
    processEvents();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_TRUE(frame.children().empty());
    // The one modal is the Image Colors dialog shown at start-up; Exit asks nothing.
    EXPECT_EQ(app.dialogs().modals.size(), 1u);  // Image Colors at start-up, nothing since
}

TEST(MainFrmWindows, TheAnnotationPaletteToggleShowsAndHidesTheCurrentDocumentsPalette)
{
    StartedApp app;
    MainFrm& frame = *app->mainFrame();
    QWidget palette;
    // A plain widget stands in as the current document's annotation toolbar, so its visibility can
    // be checked.
    frame.currentChild()->document()->annotationToolbar = &palette;

    ASSERT_TRUE(frame.registry().execute(cmd::ToggleAnnotationToolbar));
    EXPECT_EQ(app->fields().showAnnotationToolbar, 1);
    EXPECT_TRUE(palette.isVisible());
    // The command's checked state, read at its key place, follows the flag.
    EXPECT_TRUE(frame.registry().state(cmd::ToggleAnnotationToolbar, CommandPlace::Key).checked);

    ASSERT_TRUE(frame.registry().execute(cmd::ToggleAnnotationToolbar));
    EXPECT_EQ(app->fields().showAnnotationToolbar, 0);
    EXPECT_FALSE(palette.isVisible());
    EXPECT_FALSE(frame.registry().state(cmd::ToggleAnnotationToolbar, CommandPlace::Key).checked);

    // Without a window only the flag changes.
    frame.currentChild()->document()->annotationToolbar = nullptr;
    closeAllWindows(frame);
    // With no window there is no palette to show; calling the handler directly only flips the flag
    // from 0 to 1.
    ApplicationCommands::OnToggleAnnotationToolbar(app.app());
    EXPECT_EQ(app->fields().showAnnotationToolbar, 1);
}

TEST(MainFrmWindows, ViewMenuTogglesTheToolbarAndStatusBar)
{
    StartedApp app;
    MainFrm& frame = *app->mainFrame();
    closeAllWindows(frame);
    QMenu* view = menuBarMenu(frame, QStringLiteral("&View"));
    emit view->aboutToShow();
    EXPECT_TRUE(menuItem(*view, cmd::ViewToolbar)->isChecked());
    menuItem(*view, cmd::ViewToolbar)->trigger();
    menuItem(*view, cmd::ViewStatusBar)->trigger();
    emit view->aboutToShow();
    EXPECT_FALSE(frame.toolBar()->isVisible());
    EXPECT_FALSE(frame.statusBar()->isVisible());
    EXPECT_FALSE(menuItem(*view, cmd::ViewToolbar)->isChecked());
    EXPECT_FALSE(menuItem(*view, cmd::ViewStatusBar)->isChecked());
}

namespace {

// A keyboard whose indicators the test sets; nullopt: it cannot be read.
class ScriptedKeyIndicators final : public KeyIndicatorReader {
public:
    // Holds a reference, so read() sees every later change the test makes to the optional,
    // including its reset.
    explicit ScriptedKeyIndicators(const std::optional<KeyIndicatorState>& state) : state_(state) {}
    std::optional<KeyIndicatorState> read() override { return state_; }

private:
    const std::optional<KeyIndicatorState>& state_;
};

// Sets the lit bits and the indicator name at each given bit position; unlisted positions keep no
// name.
KeyIndicatorState keyboard(std::uint32_t on, std::vector<std::pair<int, const char*>> names)
{
    KeyIndicatorState state;
    state.on = on;
    for (const auto& [bit, name] : names)
        state.names[std::size_t(bit)] = QString::fromLatin1(name);
    return state;
}

}  // namespace

TEST(MainFrmKeyIndicators, EachLockIsFoundByItsIndicatorName)
{
    const std::vector<std::pair<int, const char*>> usual = {
        {0, "Caps Lock"}, {1, "Num Lock"}, {2, "Scroll Lock"}, {3, "Compose"}, {4, "Kana"}, {5, "Sleep"}};
    const std::vector<std::pair<int, const char*>> moved = {{0, "Num Lock"}, {4, "Caps Lock"}, {31, "Scroll Lock"}};
    struct Case {
        const char* name;
        KeyIndicatorState state;
        KeyIndicatorTexts expected;
    };
    // With names present, a lock is found only at the bit its name sits on. In "the usual places
    // mean nothing then", bits 1 and 2 carry no names, so 0b111 gives only NUM, from bit 0.
    // Without names, bits 0, 1 and 2 stand for Caps, Num and Scroll; 0xFFFFFFF8 clears exactly
    // those three, so nothing shows.
    const Case cases[] = {
        {"all off", keyboard(0, usual), {}},
        {"all on", keyboard(0b111, usual), {"CAP", "NUM", "SCRL"}},
        {"num lock only", keyboard(0b010, usual), {"", "NUM", ""}},
        {"other lights are not locks", keyboard(0b111000, usual), {}},
        {"names elsewhere", keyboard(1u << 4 | 1u << 31, moved), {"CAP", "", "SCRL"}},
        {"the usual places mean nothing then", keyboard(0b111, moved), {"", "NUM", ""}},
        {"a named keyboard without the light", keyboard(0b111, {{0, "Caps Lock"}, {1, "Num Lock"}}),
         {"CAP", "NUM", ""}},
        {"no names: the usual places", keyboard(0b101, {}), {"CAP", "", "SCRL"}},
        {"no names, higher bits ignored", keyboard(0xFFFFFFF8u, {}), {}},
    };
    const auto shown = [](const KeyIndicatorTexts& texts) {
        return (texts.caps + QLatin1Char('|') + texts.num + QLatin1Char('|') + texts.scroll).toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(KeyIndicatorTextsFor(c.state)), shown(c.expected));
    }
}

TEST(MainFrmKeyIndicators, PanesFollowTheKeyboardAtIdleTimeAndStayEmptyWithoutOne)
{
    // Declared first: the frame reads it until it is gone.
    std::optional<KeyIndicatorState> state;
    StartedApp app;
    MainFrm& frame = *app->mainFrame();
    processEvents();
    const QLabel* message = frame.findChild<QLabel*>(QStringLiteral("messagePane"));
    std::vector<const QLabel*> panes;
    for (const char* name : {"capsPane", "numPane", "scrollPane"})
        panes.push_back(frame.findChild<QLabel*>(QLatin1String(name)));
    ASSERT_THAT(panes, ::testing::Each(::testing::NotNull()));
    const auto texts = [&panes] {
        std::vector<std::string> shown;
        for (const QLabel* pane : panes)
            shown.push_back(pane->text().toStdString());
        return shown;
    };

    // Offscreen there is no keyboard to ask.
    EXPECT_THAT(texts(), ElementsAre("", "", ""));
    // Right of the message pane in this order, each wide enough for its text.
    const char* const widest[] = {"CAP", "NUM", "SCRL"};
    // Each pane must start right of the previous one's right edge and be wide enough for its
    // widest text.
    int left = message->geometry().right();
    for (std::size_t i = 0; i < panes.size(); ++i) {
        SCOPED_TRACE(widest[i]);
        EXPECT_GT(panes[i]->geometry().left(), left);
        left = panes[i]->geometry().right();
        EXPECT_GE(panes[i]->contentsRect().width(),
                  panes[i]->fontMetrics().horizontalAdvance(QLatin1String(widest[i])));
    }

    state = keyboard(0b001, {{0, "Caps Lock"}, {1, "Num Lock"}, {2, "Scroll Lock"}});
    // Installing a reader refreshes the panes at once; bit 0 (Caps Lock) alone gives CAP.
    frame.setKeyIndicatorReader(std::make_unique<ScriptedKeyIndicators>(state));
    EXPECT_THAT(texts(), ElementsAre("CAP", "", ""));

    // Caps Lock off, Num Lock and Scroll Lock on: seen once a key release makes the
    // program idle.
    state->on = 0b110;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_ScrollLock, Qt::NoModifier);
    // The key release makes the program idle, and the panes are refreshed at idle from the changed
    // bits.
    QCoreApplication::sendEvent(&frame, &release);
    processEvents();
    EXPECT_THAT(texts(), ElementsAre("", "NUM", "SCRL"));

    // A keyboard that cannot be read shows no lock on.
    state.reset();
    // The reset optional means the keyboard cannot be read, so an idle pass empties every pane.
    app->OnIdle();
    EXPECT_THAT(texts(), ElementsAre("", "", ""));
}
