// The nucleus tags and the annotation edit commands of a real view: the Show/Hide
// Nuclei Tag button, the edit keys, the menu states from the kit's counts, the
// redraws, and the selection of a tag by a press in zoom mode.

#include "tests/shell/ZelvoraViewTestSupport.h"

#include "platform/annotation/AnnotationKit.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace zelvora::test {
namespace {

using annotation::MarkHandle;
using ::testing::ElementsAre;

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    // Reset by the test before each step; a step counts as redrawn when this is above zero after
    // it runs.
    int paints = 0;

protected:
    // Only counts paint events and then defers to QObject's filter, which returns false, so every
    // event still reaches the watched widget.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Nuclei 0 and 1 of the image in group A, each with its tag.
class AnnotationCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from a fresh view of the four-nuclei image, with no nucleus in either
        // group.
        view = f.open(FourNuclei());
        ASSERT_NE(view, nullptr);
        // An empty clipboard means EditPaste and its menu state depend only on what the current
        // test copies itself.
        QGuiApplication::clipboard()->clear();
    }

    void selectTwo()
    {
        ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
        ViewFixture::click(*view, kNucleus[1], Qt::LeftButton);
        // lastNucleiA is the index of the newest A nucleus, so two selections leave it at 1.
        ASSERT_EQ(f.state().lastNucleiA, 1);
        // Lets the view finish its pending work so the tags exist before the test counts or hits
        // them.
        ViewFixture::settle(view);
    }

    [[nodiscard]] imaging::ImageHandle image() const { return view->GetDocument()->image; }
    [[nodiscard]] MarkHandle tag(int i) { return f.state().nucleiA[i].tagMark; }
    [[nodiscard]] std::int32_t count(int (*query)(imaging::ImageHandle, std::int32_t&)) const
    {
        // Starting at -1 means a query that fails without writing a count also shows up as -1,
        // besides failing the check.
        std::int32_t n = -1;
        EXPECT_EQ(query(image(), n), 0);
        return n;
    }
    [[nodiscard]] std::int32_t marks() const { return count(annotation::ANN_mark_count); }
    [[nodiscard]] std::int32_t selected() const { return count(annotation::ANN_mark_select_count); }
    [[nodiscard]] std::vector<MarkHandle> selection() const
    {
        // Walks the kit's selected marks from first to next until it hands back kNoMark; the call
        // results are ignored, so only kNoMark stops the loop.
        std::vector<MarkHandle> out;
        MarkHandle m = annotation::kNoMark;
        (void)annotation::ANN_mark_selected_first(image(), m);
        while (m != annotation::kNoMark) {
            out.push_back(m);
            (void)annotation::ANN_mark_selected_next(image(), m);
        }
        return out;
    }
    [[nodiscard]] int visible(MarkHandle mark) const
    {
        annotation::MarkAttributes record;
        EXPECT_EQ(annotation::ANN_mark_query(image(), mark, record), 0);
        // The tag test adds this for both tags and expects 0 with the tags hidden and 2 with them
        // shown.
        return record.visible;
    }
    // Toolbar state, while the menu-state test reads CommandPlace::Menu.
    CommandState button(int id) { return f.frame().registry().state(id, CommandPlace::Toolbar); }

    // A press of the left button over an image pixel, with modifiers.
    void press(QPoint pixel, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint device = ViewFixture::deviceOf(*view, pixel);
        // Built here instead of with ViewFixture::send so the press can carry keyboard modifiers
        // such as Ctrl.
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(device), QPointF(view->mapToGlobal(device)),
                          Qt::LeftButton, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(view, &event);
        // Remembered so release() lets go at the same device point as the press.
        lastPress = device;
    }
    void release() { ViewFixture::send(*view, QEvent::MouseButtonRelease, lastPress, Qt::LeftButton); }

    ViewFixture f;
    ZelvoraView* view = nullptr;
    QPoint lastPress;
};

TEST_F(AnnotationCommands, TheTagButtonIsOfferedWithANucleusAndShowsAndHidesTheTags)
{
    // Disabled with both groups empty, yet pressed as the view shows tags.
    EXPECT_FALSE(button(cmd::ShowHideNucleiTag).enabled);
    EXPECT_TRUE(button(cmd::ShowHideNucleiTag).checked);
    EXPECT_FALSE(f.frame().registry().execute(cmd::ShowHideNucleiTag));

    // Each selected nucleus gets one tag, so two nuclei mean two marks.
    selectTwo();
    EXPECT_EQ(marks(), 2);
    EXPECT_TRUE(button(cmd::ShowHideNucleiTag).enabled);
    ASSERT_TRUE(f.frame().registry().execute(cmd::ShowHideNucleiTag));
    EXPECT_FALSE(button(cmd::ShowHideNucleiTag).checked);
    EXPECT_EQ(view->fields().showNucleiTag, 0);
    EXPECT_EQ(visible(tag(0)) + visible(tag(1)), 0);
    ASSERT_TRUE(f.frame().registry().execute(cmd::ShowHideNucleiTag));
    EXPECT_TRUE(button(cmd::ShowHideNucleiTag).checked);
    EXPECT_EQ(visible(tag(0)) + visible(tag(1)), 2);
}

TEST_F(AnnotationCommands, TheEditKeysReachTheirCommands)
{
    MainFrm& frame = f.frame();
    // The frame has to be the active window and the view must hold focus, or the key presses would
    // not reach the shortcuts.
    frame.activateWindow();
    QApplication::setActiveWindow(&frame);
    processEvents();
    std::vector<int> ran;
    for (const int id : {cmd::EditUndo, cmd::EditCut, cmd::EditCopy, cmd::EditPaste})
        view->commands().set(id, [&ran, id] { ran.push_back(id); });
    frame.refreshCommands();
    view->setFocus();

    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        int id;
    };
    // Each edit command has two key combinations: a Ctrl letter key and a second one built on
    // Backspace, Delete or Insert.
    const Key keys[] = {
        {Qt::Key_Z, Qt::ControlModifier, cmd::EditUndo},     {Qt::Key_Backspace, Qt::AltModifier, cmd::EditUndo},
        {Qt::Key_X, Qt::ControlModifier, cmd::EditCut},      {Qt::Key_Delete, Qt::ShiftModifier, cmd::EditCut},
        {Qt::Key_C, Qt::ControlModifier, cmd::EditCopy},     {Qt::Key_Insert, Qt::ControlModifier, cmd::EditCopy},
        {Qt::Key_V, Qt::ControlModifier, cmd::EditPaste},    {Qt::Key_Insert, Qt::ShiftModifier, cmd::EditPaste},
    };
    for (const Key& k : keys) {
        ran.clear();
        QKeyEvent event(QEvent::KeyPress, k.key, k.modifiers);
        QCoreApplication::sendEvent(view, &event);
        // On a failure the message names the key combination, not the bare key code.
        EXPECT_THAT(ran, ElementsAre(k.id)) << QKeySequence(k.key | k.modifiers.toInt()).toString().toStdString();
    }
}

TEST_F(AnnotationCommands, TheCommandsWorkOnTheViewsImageAndRedrawItButCopy)
{
    selectTwo();
    PaintCounter counter;
    view->installEventFilter(&counter);
    MainFrm& frame = f.frame();
    struct Step {
        int id;
        std::int32_t marks;
        std::int32_t selected;
        bool repaints;
    };
    // Traced in order: Select All selects both tags. Copy changes nothing and draws nothing. Cut
    // removes both, and one Undo restores both. Delete removes them and Undo restores them. A
    // second Undo takes back Select All, leaving 2 marks with none selected. Paste then adds the
    // copied two, selected, for 4.
    const Step steps[] = {
        {cmd::SelectAllMarks, 2, 2, true},
        {cmd::EditCopy, 2, 2, false},
        {cmd::EditCut, 0, 0, true},
        {cmd::EditUndo, 2, 2, true},          // both back in one step
        {cmd::DeleteSelectedMarks, 0, 0, true},
        {cmd::EditUndo, 2, 2, true},
        {cmd::EditUndo, 2, 0, true},          // Select All taken back
        {cmd::EditPaste, 4, 2, true},         // the copy, selected
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        counter.paints = 0;
        // Every step must run through the registry; a refused command stops the test here.
        ASSERT_TRUE(frame.registry().execute(s.id));
        EXPECT_EQ(marks(), s.marks);
        EXPECT_EQ(selected(), s.selected);
        EXPECT_EQ(counter.paints > 0, s.repaints);
    }
    // The nuclei themselves are not touched.
    EXPECT_EQ(f.state().lastNucleiA, 1);
    view->removeEventFilter(&counter);
}

TEST_F(AnnotationCommands, TheMenuStatesFollowTheKitsCounts)
{
    struct Row {
        int id;
        bool noMarks, tagged, allSelected, copied;
    };
    // The columns give each command's expected Menu enabled state at four stages: no marks, two
    // tags, all selected, and after Copy.
    const Row rows[] = {
        {cmd::EditUndo, false, true, true, true},
        {cmd::EditPaste, false, false, false, true},
        {cmd::EditCut, false, false, true, true},
        {cmd::EditCopy, false, false, true, true},
        {cmd::DeleteSelectedMarks, false, false, true, true},
        {cmd::MarkProperties, false, false, true, true},
        {cmd::SelectAllMarks, false, true, true, true},
        {cmd::BurnInAnnotations, false, true, true, true},
    };
    CommandRegistry& registry = f.frame().registry();
    // Takes a pointer to a Row column, so one loop checks every command against that stage.
    const auto states = [&](bool Row::*column) {
        for (const Row& r : rows)
            EXPECT_EQ(registry.state(r.id, CommandPlace::Menu).enabled, r.*column) << r.id;
    };
    // The kit's counts are read for the image drawn last, which must be this view's image for the
    // rows to hold.
    ASSERT_EQ(f.app->fields().drawnImage, image());
    states(&Row::noMarks);
    selectTwo();
    states(&Row::tagged);
    ASSERT_TRUE(registry.execute(cmd::SelectAllMarks));
    states(&Row::allSelected);
    ASSERT_TRUE(registry.execute(cmd::EditCopy));
    states(&Row::copied);

    // With the image drawn last gone nothing is offered.
    f.app->fields().drawnImage = 0;
    // With no drawn image every row is disabled, whatever the marks.
    for (const Row& r : rows)
        EXPECT_FALSE(registry.state(r.id, CommandPlace::Menu).enabled) << r.id;
}

TEST_F(AnnotationCommands, InZoomModeAPressOnATagSelectsItInsteadOfZooming)
{
    selectTwo();
    ASSERT_TRUE(f.frame().registry().execute(cmd::Zoom));
    const int zoom = view->zoomPercent();
    // A point 3 pixels right of and below the loop start of A nucleus i, where its tag lies.
    const auto onTag = [&](int i) {
        const PointI32 start = f.state().nucleiA[i].loopStart;
        return QPoint(start.x + 3, start.y + 3);
    };

    press(onTag(0));
    release();
    EXPECT_THAT(selection(), ElementsAre(tag(0)));
    EXPECT_EQ(view->zoomPercent(), zoom);
    EXPECT_EQ(f.state().lastNucleiA, 1);  // the click took no nucleus out

    // Ctrl adds tag 1 to the selection; the plain press after it makes tag 1 the only selected
    // one.
    press(onTag(1), Qt::ControlModifier);
    release();
    EXPECT_THAT(selection(), ElementsAre(tag(0), tag(1)));
    press(onTag(1));
    release();
    EXPECT_THAT(selection(), ElementsAre(tag(1)));
    EXPECT_EQ(f.state().lastNucleiA, 1);

    // Elsewhere the press zooms as before and the selection stays.
    press(QPoint(2, 2));
    // A press away from any tag zooms in one step, 25 percent above the level read after Zoom mode
    // was turned on.
    EXPECT_EQ(view->zoomPercent(), zoom + 25);
    EXPECT_THAT(selection(), ElementsAre(tag(1)));

    // Out of zoom mode a click on a tag is a click on the image.
    ASSERT_TRUE(f.frame().registry().execute(cmd::Zoom));
    ViewFixture::settle(view);
    ViewFixture::click(*view, kNucleus[1], Qt::LeftButton);
    // Outside zoom mode the click removes nucleus 1 from A, leaving only nucleus 0, so the index
    // drops to 0.
    EXPECT_EQ(f.state().lastNucleiA, 0);
}

}  // namespace
}  // namespace zelvora::test
