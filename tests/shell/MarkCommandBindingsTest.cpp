/*
 * Tests how the mark commands reach a view and what they do once they run. Each test builds a
 * ViewFixture and opens a document. Dialogs are scripted through f.app.dialogs(): a whileShown
 * callback edits and accepts the dialog, and queued modalResults supply the modal outcome. Checks
 * then read the annotation kit's state for the image, the fixture's settings, and the frame's
 * command actions and error log. The tests cover registry routing, mark placement from the
 * position dialog, per-window targeting, the palette's tool template and print check state, and
 * the error report when there is no image.
 */
#include "tests/shell/ZelvoraViewTestSupport.h"

#include "platform/annotation/AnnotationKit.h"
#include "platform/system/IniFile.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/ErrorReport.h"
#include "tools/marks/AnnotationToolbar.h"
#include "tools/marks/MarkCommands.h"
#include "tools/marks/PositionMarkDlg.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace zelvora;
using namespace zelvora::test;

namespace {

// Counts the paint events a widget gets.
class PaintWatch : public QObject {
public:
    // Holds a reference to the caller's counter, so that int must outlive this watcher.
    PaintWatch(QWidget& widget, int& paints) : paints_(paints) { widget.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints_;
        // Returning false lets the widget still handle the paint, so counting never suppresses
        // drawing.
        return false;
    }

private:
    int& paints_;
};

// The eighteen creation commands; the first test compares them as a set with the ids MarkCommands
// itself reports.
constexpr int kMarkCommandIds[] = {
    cmd::CreateFilledRectangle, cmd::CreateHollowRectangle, cmd::CreateStraightLine, cmd::CreateStar,
    cmd::CreateRandomWalk,      cmd::CreateFilledEllipse,   cmd::CreateHollowEllipse, cmd::CreateFilledPolygon,
    cmd::CreateHollowPolygon,   cmd::CreateHotSpot,         cmd::CreateArrow,        cmd::CreateTextStamp,
    cmd::CreateButton,          cmd::CreateNote,            cmd::CreatePinUpText,    cmd::CreateEncryption,
    cmd::CreateRuler,           cmd::CreateProtractor,
};

}  // namespace

TEST(MarkCommandBindings, EveryMarkCommandIsHandledByTheView)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    // The registry must resolve each id to the very entry in the view's own command table, which
    // is a pointer comparison.
    for (const int id : kMarkCommandIds)
        EXPECT_EQ(f.frame().registry().handlerFor(id), view->commands().find(id)) << id;
    // The two pixel-marking commands are not creation commands, but they must route to the view
    // the same way.
    for (const int id : {cmd::MarkPixelsAtLeast, cmd::MarkPixelsEqual})
        EXPECT_EQ(f.frame().registry().handlerFor(id), view->commands().find(id)) << id;
    // The shell's names and the commands' own table are the same ids.
    const auto ids = MarkCommands::CreateMarkCommands();
    // Sets are compared, so order and duplicates in either list do not matter.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), std::set<int>(std::begin(kMarkCommandIds), std::end(kMarkCommandIds)));
}

TEST(MarkCommandBindings, AMarkCommandPutsItsMarkOnTheViewsImage)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    const imaging::ImageHandle image = view->GetDocument()->image;
    std::int32_t before = 0;
    // A return of 0 is the success status; the count itself is written into before.
    ASSERT_EQ(annotation::ANN_mark_count(image, before), 0);

    // Types x=10, y=20, width=30 and height=40 into the position dialog and accepts it.
    f.app.dialogs().whileShown = [](QDialog& dialog) {
        if (auto* position = qobject_cast<PositionMarkDlg*>(&dialog)) {
            position->xEdit().setText(QStringLiteral("10"));
            position->yEdit().setText(QStringLiteral("20"));
            position->widthEdit().setText(QStringLiteral("30"));
            position->heightEdit().setText(QStringLiteral("40"));
            position->accept();
        }
    };
    // Queued outcome for the modal run of the position dialog.
    f.app.dialogs().modalResults.push_back(QDialog::Accepted);
    ASSERT_TRUE(f.frame().registry().execute(cmd::CreateStraightLine));

    std::int32_t after = 0;
    ASSERT_EQ(annotation::ANN_mark_count(image, after), 0);
    ASSERT_EQ(after, before + 1);
    annotation::MarkHandle top = annotation::kNoMark;
    annotation::MarkAttributes record;
    ASSERT_EQ(annotation::ANN_mark_first(image, top, &record), 0);
    EXPECT_EQ(record.markType, annotation::mark_type::kStraightLine);
    EXPECT_EQ(record.left, 10);
    // Bottom is y plus height: 20 + 40 = 60.
    EXPECT_EQ(record.bottom, 60);
    // The typed height is stored as the default mark height under the ANN section of the toolkit
    // ini file.
    EXPECT_EQ(IniFile(IniFile::toolkitPath()).value("ANN", "DefaultMarkHeight"), QStringLiteral("40"));
    // Processing the view's pending drawing here exercises painting of the new mark.
    ViewFixture::settle(view);  // the view draws the new mark without trouble
}

TEST(MarkCommandBindings, AWindowsOwnMarkCommandMarksItsImageOverItsWindowWhileAnotherIsCurrent)
{
    ViewFixture f;
    // Both windows show the same document type, and a stays the current view.
    const auto [a, b] = f.openTwoWithTheFirstCurrent(FourNuclei());
    ASSERT_TRUE(a != nullptr && b != nullptr);
    const imaging::ImageHandle imageA = a->GetDocument()->image;
    const imaging::ImageHandle imageB = b->GetDocument()->image;
    std::int32_t marksA = 0;
    std::int32_t marksB = 0;
    ASSERT_EQ(annotation::ANN_mark_count(imageA, marksA), 0);
    ASSERT_EQ(annotation::ANN_mark_count(imageB, marksB), 0);

    QWidget* positionParent = nullptr;
    f.app.dialogs().whileShown = [&](QDialog& dialog) {
        if (auto* position = qobject_cast<PositionMarkDlg*>(&dialog)) {
            positionParent = position->parentWidget();
            position->accept();
        }
    };
    f.app.dialogs().modalResults.push_back(QDialog::Accepted);
    int paintsA = 0;
    int paintsB = 0;
    PaintWatch watchA(*a, paintsA);
    PaintWatch watchB(*b, paintsB);
    // B's handler is taken from B's own table, because routing through the registry would reach
    // the current view a.
    const CommandHandler* mark = b->commands().find(cmd::CreateFilledRectangle);
    ASSERT_TRUE(mark != nullptr && mark->run);
    mark->run();
    processEvents();

    // The dialog is parented to B's window, not to the current one.
    EXPECT_EQ(positionParent, b);
    std::int32_t afterA = 0;
    std::int32_t afterB = 0;
    ASSERT_EQ(annotation::ANN_mark_count(imageA, afterA), 0);
    ASSERT_EQ(annotation::ANN_mark_count(imageB, afterB), 0);
    EXPECT_EQ(afterB, marksB + 1);
    EXPECT_EQ(afterA, marksA);
    // The new mark is drawn in B's window, not in the current one.
    EXPECT_GT(paintsB, 0);
    EXPECT_EQ(paintsA, 0);
    // Running B's command must not change which view is current.
    EXPECT_EQ(f.currentView(), a);
}

TEST(MarkCommandBindings, ThePalettesToolsSetTheKitsTemplate)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    const imaging::ImageHandle image = view->GetDocument()->image;
    // The palette may be a child of the frame or of the view's window, so both are searched.
    auto* palette = f.frame().findChild<AnnotationToolbar*>();
    if (palette == nullptr)
        palette = view->window()->findChild<AnnotationToolbar*>();
    ASSERT_NE(palette, nullptr);
    QToolButton* button = palette->button(annotation::mark_type::kHighlighter);
    ASSERT_NE(button, nullptr);
    button->click();
    annotation::MarkAttributes tool;
    ASSERT_EQ(annotation::ANN_GUI_tool_get(image, tool), 0);
    EXPECT_EQ(tool.markType, annotation::mark_type::kHighlighter);
    // Choosing the highlighter tool also sets the template's highlight flag to 1.
    EXPECT_EQ(tool.highlight, 1);
}

TEST(MarkCommandBindings, ThePolylineToolOfThePaletteChecksPrint)
{
    ViewFixture f;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    // The palette acts on the app's drawn image, so that image must be this view's.
    ASSERT_EQ(f.app->fields().drawnImage, view->GetDocument()->image);
    auto* palette = f.frame().findChild<AnnotationToolbar*>();
    if (palette == nullptr)
        palette = view->window()->findChild<AnnotationToolbar*>();
    ASSERT_NE(palette, nullptr);
    // Refreshes the command states, then requires a non-empty set of PrintImage menu actions that
    // are all checked.
    const auto printChecked = [&] {
        f.frame().refreshCommands();
        const std::vector<QAction*> items = f.frame().registry().actions(cmd::PrintImage, CommandPlace::Menu);
        EXPECT_FALSE(items.empty());
        return !items.empty() && std::all_of(items.begin(), items.end(), [](QAction* a) { return a->isChecked(); });
    };
    EXPECT_FALSE(printChecked());
    for (const std::int32_t type : {annotation::mark_type::kPolyline, annotation::mark_type::kHollowPolygon}) {
        QToolButton* button = palette->button(type);
        ASSERT_NE(button, nullptr) << type;
        button->click();
        // Order matters: polyline checks print (true), then hollow polygon clears it again
        // (false).
        EXPECT_EQ(printChecked(), type == annotation::mark_type::kPolyline) << type;
    }
}

TEST(MarkCommandBindings, AMarkCommandInAWindowWithoutAnImageReportsInvalidHandleAfterPositionMark)
{
    ViewFixture f;
    // No document is opened, so the current view's image handle is 0.
    ZelvoraView* view = f.currentView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetDocument()->image, 0);
    // Clears older entries so that the searches below only see this command's output.
    if (ErrorReportWindow* report = ErrorReportWindow::current())
        report->clearLog();
    int positionShown = 0;
    f.app.dialogs().whileShown = [&](QDialog& dialog) {
        if (qobject_cast<PositionMarkDlg*>(&dialog) != nullptr) {
            ++positionShown;
            dialog.accept();
        }
    };
    f.app.dialogs().modalResults.push_back(QDialog::Accepted);
    ASSERT_TRUE(f.frame().registry().execute(cmd::CreateFilledRectangle));
    // The position dialog is still shown once before the kit call fails, and the failure lands in
    // the error log.
    EXPECT_EQ(positionShown, 1);
    ASSERT_NE(ErrorReportWindow::current(), nullptr);
    EXPECT_TRUE(ErrorReportWindow::current()->logText().contains(QStringLiteral("Code=-3060")));
    EXPECT_TRUE(ErrorReportWindow::current()->logText().contains(QStringLiteral("Invalid handle")));
}
