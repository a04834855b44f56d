// The edit commands on the marks of an image and the selection of a mark by a
// press, against the real annotation kit and clipboard, with a window that notes
// every redraw asked of it.

#include "platform/annotation/AnnotationEdit.h"
#include "platform/annotation/AnnotationKit.h"
#include "tests/annotation/AnnotationTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace zelvora;
using annotation::kNoMark;
using annotation::MarkAttributes;
using annotation::MarkHandle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Stands in for a window on screen: every invalidate() call appends its area and every updateNow()
// call adds one to a count, so a test can check exactly which redraws a command asked for.
class RecordingWindow : public annotation::MarkWindow {
public:
    void invalidate(const QRect& area) override { invalidated.push_back(area); }
    void updateNow() override { ++updates; }

    std::vector<QRect> invalidated;
    int updates = 0;
};

// Three marks on a small image: a at (2, 2) 5 wide, b at (10, 2) 6 wide, c at
// (4, 4) 7 wide, which lies over a (made last, so on top).
class Edit : public ::testing::Test {
protected:
    // Each test starts from a fresh 40 by 30 white image. Because c is created after a and b, the
    // list from the top reads c, b, a, which gives the widths {7, 6, 5} that the tests expect when
    // nothing has changed.
    void SetUp() override
    {
        test::EnsureGuiApplication();
        QImage pixels(40, 30, QImage::Format_RGB32);
        pixels.fill(Qt::white);
        ASSERT_EQ(imaging::ImageCreate(pixels, image), 0);
        a = add(2, 2, 5);
        b = add(10, 2, 6);
        c = add(4, 4, 7);
        // The baseline is taken after the three marks exist, so later checks count only the steps
        // a test's own commands add.
        steps = undoCount();
    }
    void TearDown() override { (void)imaging::ImageDelete(image); }

    // Every mark is 5 high and `width` wide, so a mark can be told apart by right minus left. For
    // example, add(10, 2, 6) gives left 10, right 16, top 2, bottom 7. EXPECT is used rather than
    // ASSERT because gtest's ASSERT macros only work in functions that return void.
    MarkHandle add(int left, int top, int width, int visible = 1)
    {
        MarkAttributes record;
        record.markType = annotation::mark_type::kHollowRectangle;
        record.left = left;
        record.top = top;
        record.right = left + width;
        record.bottom = top + 5;
        record.visible = visible;
        MarkHandle mark = kNoMark;
        EXPECT_EQ(annotation::ANN_mark_create(image, record, mark), 0);
        return mark;
    }
    // Marks join the selection in the order given, which is the order that selection() later
    // reports. The baseline is retaken afterwards, so the selecting itself is not counted against
    // the command under test.
    void select(std::initializer_list<MarkHandle> marks)
    {
        for (const MarkHandle m : marks)
            ASSERT_EQ(annotation::ANN_mark_select(image, m, 1), 0);
        steps = undoCount();
    }
    // Walks the selected marks with first and next until the kit hands back kNoMark.
    [[nodiscard]] std::vector<MarkHandle> selection() const
    {
        std::vector<MarkHandle> marks;
        MarkHandle m = kNoMark;
        (void)annotation::ANN_mark_selected_first(image, m);
        while (m != kNoMark) {
            marks.push_back(m);
            (void)annotation::ANN_mark_selected_next(image, m);
        }
        return marks;
    }
    // The marks from the top, by their widths.
    [[nodiscard]] std::vector<int> widthsFromTop() const
    {
        // Walks every mark from the top down, reading each record through the pointer that first
        // and next fill in.
        std::vector<int> widths;
        MarkAttributes record;
        MarkHandle m = kNoMark;
        (void)annotation::ANN_mark_first(image, m, &record);
        while (m != kNoMark) {
            widths.push_back(record.right - record.left);
            (void)annotation::ANN_mark_next(image, m, &record);
        }
        return widths;
    }
    [[nodiscard]] std::int32_t undoCount() const
    {
        // Starts at -1, so if the query leaves n unwritten the result cannot be mistaken for a
        // real count.
        std::int32_t n = -1;
        (void)annotation::ANN_edit_undo_count(image, n);
        return n;
    }
    [[nodiscard]] std::int32_t pasteCount() const
    {
        std::int32_t n = -1;
        (void)annotation::ANN_edit_paste_count(image, n);
        return n;
    }
    // One whole-window redraw, drawn at once.
    void expectRepainted(const RecordingWindow& window) const
    {
        // A single default QRect stands for the whole window, and exactly one updateNow() means
        // the redraw happened at once.
        EXPECT_THAT(window.invalidated, ElementsAre(QRect()));
        EXPECT_EQ(window.updates, 1);
    }

    imaging::ImageHandle image = 0;
    MarkHandle a = kNoMark, b = kNoMark, c = kNoMark;
    std::int32_t steps = 0;
};

}  // namespace

TEST_F(Edit, CutAndCopyWithNothingSelectedChangeNothingAndKeepTheClipboard)
{
    // Puts known text on the clipboard so the test can show that neither cut nor copy replaced it
    // when nothing is selected.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    RecordingWindow window;
    AnnotationCut(image, &window);
    AnnotationCopy(image);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(pasteCount(), 0);
    EXPECT_EQ(widthsFromTop(), (std::vector<int>{7, 6, 5}));
    EXPECT_EQ(undoCount(), steps);
    EXPECT_THAT(window.invalidated, IsEmpty());
    EXPECT_EQ(window.updates, 0);
}

TEST_F(Edit, CopyPutsTheSelectionInSelectionOrderAndRedrawsNothing)
{
    QGuiApplication::clipboard()->clear();
    // The selection order is c then a, which is not the stacking order, so the clipboard order can
    // be checked.
    select({c, a});
    AnnotationCopy(image);
    EXPECT_EQ(pasteCount(), 2);
    EXPECT_EQ(undoCount(), steps);
    EXPECT_EQ(widthsFromTop(), (std::vector<int>{7, 6, 5}));

    // The pasted marks land on top in the order copied: c, then a over it.
    RecordingWindow window;
    // Pasting adds one undo step, and the two pasted marks become the selection. Copying added no
    // step.
    AnnotationPaste(image, &window);
    expectRepainted(window);
    EXPECT_EQ(widthsFromTop(), (std::vector<int>{5, 7, 7, 6, 5}));
    EXPECT_EQ(selection().size(), 2u);
    EXPECT_EQ(undoCount(), steps + 1);
}

TEST_F(Edit, UndoBringsBackEveryMarkOfACutOrADeleteInOneStep)
{
    // Cut and Delete Selected share the same undo behaviour and differ only in how many marks they
    // leave on the clipboard: 2 for cut, 0 for delete.
    struct Case {
        const char* name;
        std::function<void(imaging::ImageHandle, annotation::MarkWindow*)> run;
        std::int32_t onClipboard;
    };
    const Case cases[] = {
        {"Cut", AnnotationCut, 2},
        {"Delete Selected", DeleteSelectedMarks, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The clipboard is cleared in each case, so the delete case's count of 0 is not marks left
        // over by the cut case.
        QGuiApplication::clipboard()->clear();
        select({c, a});
        RecordingWindow window;
        k.run(image, &window);
        expectRepainted(window);
        // Only b, which is 6 wide, stays after c and a go.
        EXPECT_EQ(widthsFromTop(), (std::vector<int>{6}));
        EXPECT_EQ(pasteCount(), k.onClipboard);
        EXPECT_EQ(undoCount(), steps + 1);

        RecordingWindow undoWindow;
        AnnotationUndo(image, &undoWindow);
        expectRepainted(undoWindow);
        EXPECT_EQ(widthsFromTop(), (std::vector<int>{7, 6, 5}));
        // Undo brings back both the stacking order and the selection as it was. The query loop
        // below shows the same handles come back.
        EXPECT_THAT(selection(), ElementsAre(c, a));
        EXPECT_EQ(undoCount(), steps);
        for (const MarkHandle m : {a, b, c}) {
            MarkAttributes record;
            EXPECT_EQ(annotation::ANN_mark_query(image, m, record), 0) << m;
        }
        // Clearing a and c from the selection lets the next case's select({c, a}) rebuild the same
        // order from empty.
        for (const MarkHandle m : {a, c})
            ASSERT_EQ(annotation::ANN_mark_select(image, m, 0), 0);
    }
}

TEST_F(Edit, SelectAllIsOneStepThatUndoTakesBackAndNothingWhenAllAreSelected)
{
    select({b});
    RecordingWindow window;
    // b was already selected, so it stays first, and the rest join from the top down: c, then a.
    SelectAllMarks(image, &window);
    expectRepainted(window);
    EXPECT_THAT(selection(), ElementsAre(b, c, a));  // the rest from the top
    EXPECT_EQ(undoCount(), steps + 1);

    // Everything selected: no step, no redraw.
    RecordingWindow again;
    SelectAllMarks(image, &again);
    EXPECT_EQ(undoCount(), steps + 1);
    EXPECT_THAT(again.invalidated, IsEmpty());
    EXPECT_EQ(again.updates, 0);

    // Passing no window still undoes the step. The selection returns to just b.
    AnnotationUndo(image, nullptr);
    EXPECT_THAT(selection(), ElementsAre(b));
}

TEST_F(Edit, UndoAndPasteWithNothingToDoChangeNothing)
{
    // With an empty clipboard, paste adds no marks.
    QGuiApplication::clipboard()->clear();
    AnnotationPaste(image, nullptr);
    EXPECT_EQ(widthsFromTop(), (std::vector<int>{7, 6, 5}));
    // The loop undoes as many steps as the count shows at the start. Since no marks remain
    // afterwards, the creation of the three marks in SetUp must itself be undoable.
    for (std::int32_t i = undoCount(); i > 0; --i)
        AnnotationUndo(image, nullptr);
    ASSERT_EQ(widthsFromTop(), std::vector<int>{});
    // Undo with no steps left changes nothing.
    AnnotationUndo(image, nullptr);
    EXPECT_EQ(widthsFromTop(), std::vector<int>{});

    // Without an image every command is a no-op.
    for (const auto& command : {AnnotationUndo, AnnotationCut, AnnotationPaste, DeleteSelectedMarks, SelectAllMarks}) {
        // AnnotationCopy is left out of this list because it is called with only an image, while
        // every command listed also takes a window.
        RecordingWindow window;
        command(0, &window);
        EXPECT_EQ(window.updates, 0);
    }
}

// Bounds run from left and top up to, but not including, right and bottom. a covers columns 2 to 6
// and rows 2 to 6, b covers columns 10 to 15 and rows 2 to 6, and c covers columns 4 to 10 and
// rows 4 to 8. At (10, 6), b and c overlap and c wins because it is on top. At (11, 6), c has
// ended and b is hit.
TEST_F(Edit, APressSelectsTheTopMostVisibleMarkUnderIt)
{
    (void)add(20, 20, 5, 0);  // hidden
    struct Case {
        QPoint pixel;
        MarkHandle mark;
    };
    const Case cases[] = {
        {{4, 4}, c},   // a and c overlap: c lies on top
        {{3, 3}, a},   {{6, 6}, c},  {{10, 6}, c},  // right edge of c is column 10
        {{11, 6}, b},  {{15, 6}, b}, {{16, 6}, kNoMark},  // one past b's right
        {{12, 7}, kNoMark},  // one past b's bottom
        {{21, 21}, kNoMark},  // hidden
    };
    for (const Case& k : cases)
        EXPECT_EQ(MarkAt(image, k.pixel), k.mark) << k.pixel.x() << "," << k.pixel.y();
    // The baseline is retaken after the hidden mark is added, so its creation is not counted.
    steps = undoCount();

    RecordingWindow missed;
    // A press on empty space returns false and asks for no redraw.
    EXPECT_FALSE(SelectMarkAt(image, QPoint(30, 2), false, &missed));
    EXPECT_EQ(missed.updates, 0);

    RecordingWindow window;
    ASSERT_TRUE(SelectMarkAt(image, QPoint(3, 3), false, &window));
    expectRepainted(window);
    EXPECT_THAT(selection(), ElementsAre(a));
    // With Ctrl, the pressed mark joins the selection. A second Ctrl press on b adds neither a
    // mark nor a step, so the three presses so far give two steps.
    ASSERT_TRUE(SelectMarkAt(image, QPoint(12, 3), true, nullptr));
    EXPECT_THAT(selection(), ElementsAre(a, b));
    ASSERT_TRUE(SelectMarkAt(image, QPoint(12, 3), true, nullptr));  // already in it
    EXPECT_THAT(selection(), ElementsAre(a, b));
    EXPECT_EQ(undoCount(), steps + 2);
    // Without Ctrl the mark pressed becomes the whole selection, in one step.
    ASSERT_TRUE(SelectMarkAt(image, QPoint(6, 6), false, nullptr));
    // Replacing a and b with c counts as one step, and one undo restores a and b.
    EXPECT_THAT(selection(), ElementsAre(c));
    EXPECT_EQ(undoCount(), steps + 3);
    AnnotationUndo(image, nullptr);
    EXPECT_THAT(selection(), ElementsAre(a, b));
}
