/*
 * Tests the annotation kit's C-style calls on fresh images. It covers mark handles, z-order,
 * per-mark and global blocks, selection order, undo steps and groups, clipboard copy and paste,
 * stale-handle errors, tool templates and repaint requests. The Kit fixture gives each test its
 * own image and walk helpers that turn the kit's first/next enumerations into vectors. A Snapshot
 * of z-order, selection, records and undo depth lets a test prove that a refused call changed
 * nothing. The tests call the kit directly and read the error stack through ErrorCodes, which the
 * next successful call clears.
 */
#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/AnnotationStream.h"
#include "platform/annotation/TextBlock.h"
#include "tests/annotation/AnnotationTestSupport.h"

#include <QClipboard>
#include <QDateTime>
#include <QMimeData>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using namespace annotation;
using zelvora::test::ErrorCodes;
using zelvora::test::TextRecord;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Every test works on an image of its own: a fresh annotation state.
class Kit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A GUI application must exist before the clipboard and display calls used by later tests
        // will work.
        zelvora::test::EnsureGuiApplication();
        image = zelvora::test::MakeImage(64, 48);
        // An assertion inside SetUp stops the test before its body runs, so no test body runs
        // against image 0.
        ASSERT_NE(image, 0);
    }
    // The result is ignored because a failed delete here cannot affect a test that has already
    // finished.
    void TearDown() override { (void)imaging::ImageDelete(image); }

    // Each mark gets a fixed 20 x 10 rectangle at (left, top); for example, create(2, 3) spans (2,
    // 3) to (22, 13). A text block is added only when the text is not empty.
    MarkHandle create(int left, int top, QByteArray text = {})
    {
        MarkHandle mark = kNoMark;
        // EXPECT rather than ASSERT keeps the helper usable from a function that returns a value.
        // On failure the caller gets kNoMark or whatever the kit wrote.
        EXPECT_EQ(ANN_mark_create(image, TextRecord(left, top, left + 20, top + 10), mark), 0);
        if (!text.isEmpty()) {
            EXPECT_EQ(ANN_mark_block_create(image, mark, "OiAnText", EncodeTextBlock(text)), 0);
        }
        return mark;
    }

    // Handles from the top of the z-order down.
    std::vector<MarkHandle> zOrder()
    {
        std::vector<MarkHandle> handles;
        MarkHandle m = kNoMark;
        // On an image with no marks, first sets m to kNoMark, so the loop never runs and the
        // vector is empty.
        EXPECT_EQ(ANN_mark_first(image, m, nullptr), 0);
        while (m != kNoMark) {
            handles.push_back(m);
            // Next moves m to the mark below it and yields kNoMark past the bottom, which ends the
            // walk.
            EXPECT_EQ(ANN_mark_next(image, m, nullptr), 0);
        }
        return handles;
    }

    std::vector<MarkHandle> selection()
    {
        std::vector<MarkHandle> handles;
        MarkHandle m = kNoMark;
        // Selected-next follows the order in which marks were selected, not the z-order.
        EXPECT_EQ(ANN_mark_selected_first(image, m), 0);
        while (m != kNoMark) {
            handles.push_back(m);
            EXPECT_EQ(ANN_mark_selected_next(image, m), 0);
        }
        return handles;
    }

    std::vector<QByteArray> blockNames(MarkHandle mark)
    {
        std::vector<QByteArray> names;
        BlockName name;
        EXPECT_EQ(ANN_mark_block_first(image, mark, name), 0);
        // A null BlockName marks the end of the block list; block_first gives one on a mark
        // without blocks.
        while (!name.isNull()) {
            names.push_back(name.text());
            EXPECT_EQ(ANN_mark_block_next(image, mark, name), 0);
        }
        return names;
    }

    QByteArray block(MarkHandle mark, const BlockName& name)
    {
        QByteArray data;
        std::int32_t size = -1;
        // The kit reports the size it wrote, and the helper requires that size to match the bytes
        // returned.
        EXPECT_EQ(ANN_mark_block_query(image, mark, name, &data, size), 0);
        EXPECT_EQ(size, data.size());
        return data;
    }

    MarkAttributes record(MarkHandle mark)
    {
        MarkAttributes attributes;
        EXPECT_EQ(ANN_mark_query(image, mark, attributes), 0);
        return attributes;
    }

    std::int32_t undoCount()
    {
        std::int32_t n = -1;
        EXPECT_EQ(ANN_edit_undo_count(image, n), 0);
        return n;
    }

    // Everything a change could touch, to check that a refused call changed nothing.
    struct Snapshot {
        // z-order and selection are kept as ordered vectors, so a change in order alone makes two
        // snapshots differ.
        std::vector<MarkHandle> zOrder, selection;
        std::vector<MarkAttributes> records;
        std::int32_t undoSteps = 0;
        // The defaulted comparison checks every member in declaration order, so undo depth counts
        // as well.
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };
    Snapshot snapshot()
    {
        // Records are left empty in the initializer and filled below, in z-order, from the handles
        // just collected.
        Snapshot s{zOrder(), selection(), {}, undoCount()};
        for (const MarkHandle m : s.zOrder)
            s.records.push_back(record(m));
        return s;
    }

    static void setClipboard(const QByteArray& bytes)
    {
        // The clipboard takes ownership of the QMimeData, so the helper allocates it and never
        // deletes it.
        auto* mime = new QMimeData;
        // Only the kit's own format is set, so a test can place arbitrary bytes exactly where
        // paste looks for them.
        mime->setData(QString::fromLatin1(kClipboardFormat), bytes);
        QGuiApplication::clipboard()->setMimeData(mime);
    }

    ImageHandle image = 0;
};

}  // namespace

TEST_F(Kit, NewMarksTakeTheSmallestFreeHandle)
{
    EXPECT_EQ(create(0, 0), 1);
    EXPECT_EQ(create(0, 0), 2);
    EXPECT_EQ(create(0, 0), 3);
    EXPECT_EQ(create(0, 0), 4);
    // Freeing 2 and 1 leaves gaps below 3, which the next two creations fill before any new number
    // is used.
    ASSERT_EQ(ANN_mark_delete(image, 2), 0);
    ASSERT_EQ(ANN_mark_delete(image, 1), 0);
    EXPECT_EQ(create(0, 0), 1);
    EXPECT_EQ(create(0, 0), 2);
    // With 1 through 4 all in use again, the next free handle is 5.
    EXPECT_EQ(create(0, 0), 5);
    ASSERT_EQ(ANN_mark_delete(image, 5), 0);
    ASSERT_EQ(ANN_mark_delete(image, 4), 0);
    // After 5 and 4 are freed, 4 is the smallest free handle, so 5 does not come back.
    EXPECT_EQ(create(0, 0), 4);
    // new marks go on top, in creation order below them
    EXPECT_THAT(zOrder(), ElementsAre(4, 2, 1, 3));
    // numbering is per image
    const ImageHandle other = zelvora::test::MakeImage();
    MarkHandle first = kNoMark;
    // A second image starts from 1 even though the fixture image already holds handles up to 4.
    EXPECT_EQ(ANN_mark_create(other, TextRecord(0, 0, 1, 1), first), 0);
    EXPECT_EQ(first, 1);
    (void)imaging::ImageDelete(other);
}

TEST_F(Kit, CreationCopiesTheRecordAndStampsFlagsTimeAndTheKitsBlocks)
{
    MarkAttributes given = TextRecord(3, 4, 5, 6);
    // The time is captured before creation, so the stamped time must fall between it and a few
    // seconds later.
    const std::int32_t before = static_cast<std::int32_t>(QDateTime::currentSecsSinceEpoch());
    MarkHandle mark = kNoMark;
    ASSERT_EQ(ANN_mark_create(image, given, mark), 0);
    given.left = 99;  // the kit holds its own copy

    const MarkAttributes stored = record(mark);
    EXPECT_EQ(stored.left, 3);
    // Whatever flags the caller passed, a new mark gets the kit's creation flags.
    EXPECT_EQ(stored.markFlags, kCreatedMarkFlags);
    EXPECT_GE(stored.createdTime, before);
    EXPECT_LE(stored.createdTime, before + 5);
    // Every new mark starts with these two blocks before the caller adds any.
    EXPECT_THAT(blockNames(mark), ElementsAre("OiIndex", "OiGroup"));
    // The index block holds the mark's handle as a NUL-terminated decimal string, here handle 1.
    EXPECT_EQ(block(mark, "OiIndex"), QByteArray("1\0", 2));
    // The group block is a copy of the kit's global group block at the time of creation.
    EXPECT_EQ(block(mark, "OiGroup"), GlobalBlock("OiGroup").value());

    // a creation time that is set is kept
    MarkAttributes timed = TextRecord(0, 0, 1, 1);
    timed.createdTime = 12345;
    ASSERT_EQ(ANN_mark_create(image, timed, mark), 0);
    EXPECT_EQ(record(mark).createdTime, 12345);
    // The second mark gets handle 2, and its index block follows it.
    EXPECT_EQ(block(mark, "OiIndex"), QByteArray("2\0", 2));
}

TEST_F(Kit, BlocksAreReplacedByNameAndKeepTheirOrder)
{
    const MarkHandle mark = create(0, 0);
    ASSERT_EQ(ANN_mark_block_create(image, mark, "OiAnText", EncodeTextBlock("one")), 0);
    ASSERT_EQ(ANN_mark_block_create(image, mark, "OiAnoDat", QByteArray(8, '\x7')), 0);
    ASSERT_EQ(ANN_mark_block_create(image, mark, "OiDib", QByteArray("dib")), 0);
    // Writing OiAnText again replaces its data in place, so it keeps third place in the list
    // instead of moving to the end.
    ASSERT_EQ(ANN_mark_block_create(image, mark, "OiAnText", EncodeTextBlock("second")), 0);

    EXPECT_THAT(blockNames(mark), ElementsAre("OiIndex", "OiGroup", "OiAnText", "OiAnoDat", "OiDib"));
    EXPECT_EQ(DecodeTextBlock(block(mark, "OiAnText"))->text, "second");
    // The size matches the encoding of "second", which shows the replaced data is held, not the
    // first encoding of "one".
    EXPECT_EQ(block(mark, "OiAnText").size(), 6 + 20);

    // names differ in any of their 8 bytes; a missing block has size 0
    const std::uint8_t tail[8] = {'O', 'i', 'D', 'i', 'b', 0, 0, 'X'};
    std::int32_t size = -1;
    // A null data pointer asks for the size alone; a block the mark lacks reports size 0 and still
    // returns 0.
    EXPECT_EQ(ANN_mark_block_query(image, mark, BlockName::fromBytes(tail), nullptr, size), 0);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(ANN_mark_block_query(image, mark, "OiDib", nullptr, size), 0);
    EXPECT_EQ(size, 3);

    // the next name after one the mark does not have is the end
    BlockName name("OiFilNam");
    // Asking for the name after one the mark lacks yields a null name rather than an error.
    EXPECT_EQ(ANN_mark_block_next(image, mark, name), 0);
    EXPECT_TRUE(name.isNull());
    // A null block name is refused with a return of 1 and a bad-argument code on the error stack.
    EXPECT_EQ(ANN_mark_block_create(image, mark, BlockName(), "x"), 1);
    EXPECT_THAT(ErrorCodes(), ElementsAre(imaging::error::kBadArgument));
}

TEST_F(Kit, GlobalBlocksBelongToTheKitAndIgnoreTheImage)
{
    EXPECT_EQ(GlobalBlock("OiGroup"), QByteArray("[Untitled]\0", 11));
    // Image handle 0 is accepted here, because global blocks are stored by the kit and not by any
    // image.
    EXPECT_EQ(ANN_global_block_create(0, "OiFilNam", QByteArray("test.wav\0", 9)), 0);
    EXPECT_EQ(GlobalBlock("OiFilNam"), QByteArray("test.wav\0", 9));
    // Writing the same name again replaces the whole value, length included.
    EXPECT_EQ(ANN_global_block_create(image, "OiFilNam", QByteArray("b.wav\0", 6)), 0);
    EXPECT_EQ(GlobalBlock("OiFilNam"), QByteArray("b.wav\0", 6));
    // An unknown global name gives an empty optional.
    EXPECT_FALSE(GlobalBlock("OiNone"));
}

TEST_F(Kit, SelectionKeepsTheOrderOfSelecting)
{
    for (int i = 0; i < 4; ++i)
        create(i, i);
    for (const MarkHandle m : {3, 1, 4, 2})
        ASSERT_EQ(ANN_mark_select(image, m, 1), 0);
    EXPECT_THAT(selection(), ElementsAre(3, 1, 4, 2));

    ASSERT_EQ(ANN_mark_select(image, 1, 0), 0);
    // Selecting an already selected mark leaves its place unchanged, while 1, deselected and
    // reselected, moves to the end.
    ASSERT_EQ(ANN_mark_select(image, 3, 1), 0);  // already selected: stays where it is
    ASSERT_EQ(ANN_mark_select(image, 1, 1), 0);
    EXPECT_THAT(selection(), ElementsAre(3, 4, 2, 1));

    std::int32_t flag = -1;
    std::int32_t count = -1;
    // Deleting a selected mark also drops it from the selection, and the others keep their order.
    ASSERT_EQ(ANN_mark_delete(image, 4), 0);
    EXPECT_THAT(selection(), ElementsAre(3, 2, 1));
    EXPECT_EQ(ANN_mark_select_count(image, count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ANN_mark_is_selected(image, 2, flag), 0);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(ANN_mark_select(image, 2, 0), 0);
    EXPECT_EQ(ANN_mark_is_selected(image, 2, flag), 0);
    EXPECT_EQ(flag, 0);
    // next of a mark that is not selected ends the walk
    MarkHandle m = 2;
    // Because 2 is no longer selected, next cannot find a successor and ends the walk with
    // kNoMark.
    EXPECT_EQ(ANN_mark_selected_next(image, m), 0);
    EXPECT_EQ(m, kNoMark);
}

TEST_F(Kit, UndoOfACutBringsEveryMarkBackInOneStepWithItsHandle)
{
    for (int i = 0; i < 5; ++i)
        create(2 * i, i, QByteArray::number(i));
    ASSERT_EQ(ANN_mark_select(image, 4, 1), 0);
    ASSERT_EQ(ANN_mark_select(image, 2, 1), 0);
    // Deleting 5 is its own undo step, which the second undo below takes back.
    ASSERT_EQ(ANN_mark_delete(image, 5), 0);
    const Snapshot before = snapshot();
    std::vector<std::vector<QByteArray>> blocksBefore;
    for (const MarkHandle m : before.zOrder)
        blocksBefore.push_back(blockNames(m));

    const MarkHandle cut[] = {4, 2};
    // Cutting 4 and 2 removes them from the z-order and clears the selection that held them, all
    // as one undo step.
    ASSERT_EQ(ANN_edit_cut(image, cut), 0);
    EXPECT_THAT(zOrder(), ElementsAre(3, 1));
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(undoCount(), before.undoSteps + 1);
    // a stale handle of a cut mark reports itself
    std::int32_t flag = 0;
    // A cut mark's handle is no longer valid, so a query on it returns 1.
    EXPECT_EQ(ANN_mark_is_selected(image, 4, flag), 1);

    ASSERT_EQ(ANN_edit_undo(image), 0);
    Snapshot after = snapshot();
    // The undo restores the handles, z-order, records, selection and undo depth exactly as before
    // the cut.
    EXPECT_EQ(after, before);
    for (std::size_t i = 0; i < after.zOrder.size(); ++i)
        EXPECT_EQ(blockNames(after.zOrder[i]), blocksBefore[i]);
    EXPECT_EQ(DecodeTextBlock(block(4, "OiAnText"))->text, "3");
    // the step before it is the delete of mark 5
    ASSERT_EQ(ANN_edit_undo(image), 0);
    EXPECT_THAT(zOrder(), ElementsAre(5, 4, 3, 2, 1));
}

TEST_F(Kit, UndoGroupsMakeOneStepAndRevertNewestFirst)
{
    for (int i = 0; i < 4; ++i)
        create(i, i);
    const std::int32_t created = undoCount();
    // Each of the four creations counts as its own undo step, since no group was open.
    EXPECT_EQ(created, 4);  // each creation outside a group is its own step
    for (const MarkHandle m : {2, 4, 1})
        ASSERT_EQ(ANN_mark_select(image, m, 1), 0);
    const Snapshot before = snapshot();

    // delete the selection the way the Delete Selected command does
    ASSERT_EQ(ANN_edit_undo_record(image, 1), 0);
    MarkHandle m = kNoMark;
    ASSERT_EQ(ANN_mark_selected_first(image, m), 0);
    while (m != kNoMark) {
        const MarkHandle kept = m;
        // The successor is taken before the delete, because after a mark is deleted it is no
        // longer selected and next from it would end the walk.
        ASSERT_EQ(ANN_mark_selected_next(image, m), 0);
        ASSERT_EQ(ANN_mark_delete(image, kept), 0);
    }
    ASSERT_EQ(ANN_edit_undo_record(image, 0), 0);
    // Of the four marks, only 3 was unselected, so it alone survives.
    EXPECT_THAT(zOrder(), ElementsAre(3));
    EXPECT_EQ(undoCount(), before.undoSteps + 1);
    ASSERT_EQ(ANN_edit_undo(image), 0);
    // One undo brings back all three marks and their selection order.
    EXPECT_EQ(snapshot(), before);

    // nested groups end with the outermost; a group without a change makes no step
    ASSERT_EQ(ANN_edit_undo_record(image, 1), 0);
    ASSERT_EQ(ANN_edit_undo_record(image, 1), 0);
    ASSERT_EQ(ANN_mark_select(image, 3, 1), 0);
    // The inner close does not end the step; only the outer close at the next 0 with no group left
    // open does.
    ASSERT_EQ(ANN_edit_undo_record(image, 0), 0);
    MarkAttributes moved = record(3);
    moved.left = 40;
    ASSERT_EQ(ANN_mark_modify(image, 3, moved), 0);
    // A visibility change alters the record, but it is not recorded as an undo step of its own.
    ASSERT_EQ(ANN_mark_visible(image, 3, 0), 0);  // not an undo step
    ASSERT_EQ(ANN_edit_undo_record(image, 0), 0);
    // This open and close pair holds no change, so it adds no step.
    ASSERT_EQ(ANN_edit_undo_record(image, 1), 0);
    ASSERT_EQ(ANN_edit_undo_record(image, 0), 0);
    // A close with no open group is accepted and ignored.
    ASSERT_EQ(ANN_edit_undo_record(image, 0), 0);  // a close without a group does nothing
    EXPECT_EQ(undoCount(), before.undoSteps + 1);
    ASSERT_EQ(ANN_edit_undo(image), 0);
    // the whole record comes back as the step found it
    EXPECT_EQ(record(3).left, 2);
    EXPECT_EQ(record(3).visible, 1);
    EXPECT_THAT(selection(), ElementsAre(2, 4, 1));

    // undo goes back through single steps to nothing, then does nothing
    while (undoCount() > 0)
        ASSERT_EQ(ANN_edit_undo(image), 0);
    EXPECT_TRUE(zOrder().empty());
    // Undo with an empty history returns 0 and changes nothing.
    EXPECT_EQ(ANN_edit_undo(image), 0);
}

TEST_F(Kit, StaleImageAndMarkHandlesGiveInvalidHandleAndChangeNothing)
{
    const MarkHandle mark = create(1, 1);
    const ImageHandle deleted = zelvora::test::MakeImage();
    MarkHandle onDeleted = kNoMark;
    ASSERT_EQ(ANN_mark_create(deleted, TextRecord(0, 0, 1, 1), onDeleted), 0);
    // The deleted image had a mark of its own, so its handle was live before this delete.
    ASSERT_EQ(imaging::ImageDelete(deleted), 0);
    const Snapshot before = snapshot();

    MarkAttributes attributes;
    std::int32_t n = 0;
    BlockName name;
    MarkHandle m = 0;
    // Handle 77 was never created, so a list holding it is invalid even though mark is live.
    const MarkHandle list[] = {mark, 77};
    using Call = std::function<int(ImageHandle image, MarkHandle mark)>;
    struct Case {
        const char* name;
        Call call;
        bool takesMark;
    };
    // Each case is run with the deleted image, image 0 and a negative handle. Cases that take a
    // mark are also run with a live image and the unknown handle 77.
    const Case cases[] = {
        {"mark_create", [&](ImageHandle i, MarkHandle) { return ANN_mark_create(i, attributes, m); }, false},
        {"mark_count", [&](ImageHandle i, MarkHandle) { return ANN_mark_count(i, n); }, false},
        {"edit_undo", [&](ImageHandle i, MarkHandle) { return ANN_edit_undo(i); }, false},
        {"edit_paste", [&](ImageHandle i, MarkHandle) { return ANN_edit_paste(i); }, false},
        {"tool_get", [&](ImageHandle i, MarkHandle) { return ANN_GUI_tool_get(i, attributes); }, false},
        {"mark_delete", [&](ImageHandle i, MarkHandle k) { return ANN_mark_delete(i, k); }, true},
        {"mark_query", [&](ImageHandle i, MarkHandle k) { return ANN_mark_query(i, k, attributes); }, true},
        {"mark_modify", [&](ImageHandle i, MarkHandle k) { return ANN_mark_modify(i, k, attributes); }, true},
        {"mark_visible", [&](ImageHandle i, MarkHandle k) { return ANN_mark_visible(i, k, 0); }, true},
        {"mark_select", [&](ImageHandle i, MarkHandle k) { return ANN_mark_select(i, k, 1); }, true},
        {"mark_block_create", [&](ImageHandle i, MarkHandle k) { return ANN_mark_block_create(i, k, "OiAnText", "x"); }, true},
        {"mark_block_first", [&](ImageHandle i, MarkHandle k) { return ANN_mark_block_first(i, k, name); }, true},
        {"mark_paint", [&](ImageHandle i, MarkHandle k) { return ANN_GUI_mark_paint(i, k, nullptr, 1); }, true},
        {"mark_next", [&](ImageHandle i, MarkHandle k) { m = k; return ANN_mark_next(i, m, nullptr); }, true},
        {"edit_copy", [&](ImageHandle i, MarkHandle) { return ANN_edit_copy(i, list); }, true},
        {"edit_cut", [&](ImageHandle i, MarkHandle) { return ANN_edit_cut(i, list); }, true},
    };
    // The clipboard is cleared first so the check after the loop shows that no refused copy or cut
    // wrote the kit's format.
    QGuiApplication::clipboard()->clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const ImageHandle bad : {deleted, ImageHandle{0}, ImageHandle{-5}}) {
            EXPECT_EQ(c.call(bad, mark), 1);
            // Each failure pushes exactly one invalid-handle code, which shows the call stopped at
            // the first bad handle.
            EXPECT_THAT(ErrorCodes(), ElementsAre(imaging::error::kInvalidHandle));
        }
        if (c.takesMark) {
            EXPECT_EQ(c.call(image, 77), 1);
            EXPECT_THAT(ErrorCodes(), ElementsAre(imaging::error::kInvalidHandle));
        }
        // The snapshot is taken after each case, so a partial change by any one call fails under
        // that case's name.
        EXPECT_EQ(snapshot(), before);
    }
    const QMimeData* onClipboard = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(onClipboard == nullptr || !onClipboard->hasFormat(QString::fromLatin1(kClipboardFormat)));
    // the next call clears the stack
    EXPECT_EQ(ANN_mark_count(image, n), 0);
    EXPECT_TRUE(ErrorCodes().empty());
}

TEST_F(Kit, CopyAndPasteCarryMarksThroughTheClipboard)
{
    const MarkHandle low = create(10, 20, "low");
    const MarkHandle high = create(4, 30, "high");
    ASSERT_EQ(ANN_mark_block_create(image, high, "OiAnoDat", QByteArray("\x01\x02", 2)), 0);
    const MarkHandle list[] = {high, low};
    ASSERT_EQ(ANN_edit_copy(image, list), 0);
    // The two creations are the only steps, so copying adds none.
    EXPECT_EQ(undoCount(), 2);  // copy is no undo step

    // the block on the clipboard: in list order, positions relative to the group
    const QByteArray bytes =
        QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(kClipboardFormat));
    const std::optional<ClipboardBlock> onClipboard = DecodeClipboardBlock(bytes);
    ASSERT_TRUE(onClipboard);
    ASSERT_EQ(onClipboard->marks.size(), 2u);
    const MarkAttributes& first = onClipboard->marks[0].attributes;
    const MarkAttributes& second = onClipboard->marks[1].attributes;
    // The group's top-left is (4, 20), the corner of the union of both rectangles. High spans (4,
    // 30) to (24, 40) and so becomes (0, 10) to (20, 20) relative to it.
    EXPECT_EQ(QRect(QPoint(first.left, first.top), QPoint(first.right, first.bottom)), QRect(QPoint(0, 10), QPoint(20, 20)));
    // Low spans (10, 20) to (30, 30) and so becomes (6, 0) to (26, 10) relative to the same
    // corner.
    EXPECT_EQ(QRect(QPoint(second.left, second.top), QPoint(second.right, second.bottom)), QRect(QPoint(6, 0), QPoint(26, 10)));
    // newest block first
    ASSERT_EQ(onClipboard->marks[0].blocks.size(), 4u);
    // The clipboard lists blocks newest first, so OiAnoDat comes first here even though the pasted
    // mark lists it last.
    EXPECT_EQ(onClipboard->marks[0].blocks[0].name, BlockName("OiAnoDat"));

    // paste into another image scrolled to show point (7, 5) at the top-left corner
    const ImageHandle target = zelvora::test::MakeImage(64, 48);
    QRect rect(0, 0, 32, 24);
    // At zoom 100, one image pixel maps to one window pixel, so the scroll offsets below are in
    // image pixels too.
    ASSERT_EQ(imaging::DisplaySetZoom(target, 100, rect), 0);
    ASSERT_EQ(imaging::DisplayScroll(target, 0, 0, 7), 0);
    ASSERT_EQ(imaging::DisplayScroll(target, 1, 0, 5), 0);
    MarkHandle existing = kNoMark;
    ASSERT_EQ(ANN_mark_create(target, TextRecord(0, 0, 1, 1), existing), 0);
    // This selection must be replaced by the pasted marks, and restored by the undo.
    ASSERT_EQ(ANN_mark_select(target, existing, 1), 0);

    std::int32_t count = 0;
    ASSERT_EQ(ANN_edit_paste_count(target, count), 0);
    // The count comes from the clipboard block without changing the target image.
    EXPECT_EQ(count, 2);
    ASSERT_EQ(ANN_edit_paste(target), 0);

    std::int32_t marks = 0;
    ASSERT_EQ(ANN_mark_count(target, marks), 0);
    EXPECT_EQ(marks, 3);
    // pasted on top in block order, selected in that order, the earlier selection gone
    MarkHandle m = kNoMark;
    MarkAttributes top;
    ASSERT_EQ(ANN_mark_first(target, m, &top), 0);
    // The existing mark holds 1. High is pasted first as 2 and low second as 3, so low ends up on
    // top.
    EXPECT_EQ(m, 3);
    // The group corner lands on the visible top-left (7, 5), so low's relative (6, 0) becomes (13,
    // 5).
    EXPECT_EQ(QRect(QPoint(top.left, top.top), QPoint(top.right, top.bottom)), QRect(QPoint(13, 5), QPoint(33, 15)));
    MarkAttributes below;
    ASSERT_EQ(ANN_mark_next(target, m, &below), 0);
    EXPECT_EQ(m, 2);
    // High's relative (0, 10) becomes (7, 15).
    EXPECT_EQ(QRect(QPoint(below.left, below.top), QPoint(below.right, below.bottom)), QRect(QPoint(7, 15), QPoint(27, 25)));
    // Font fields survive the round trip, matching those of a plain text record.
    EXPECT_EQ(below.font, TextRecord(0, 0, 0, 0).font);
    std::int32_t selected = 0;
    ASSERT_EQ(ANN_mark_select_count(target, selected), 0);
    EXPECT_EQ(selected, 2);
    ASSERT_EQ(ANN_mark_selected_first(target, m), 0);
    EXPECT_EQ(m, 2);

    // the blocks come over in their order; the index names the new handle
    QByteArray text;
    std::int32_t size = 0;
    ASSERT_EQ(ANN_mark_block_query(target, 2, "OiAnText", &text, size), 0);
    EXPECT_EQ(DecodeTextBlock(text)->text, "high");
    ASSERT_EQ(ANN_mark_block_query(target, 2, "OiIndex", &text, size), 0);
    // The pasted mark's index block is rewritten with its new handle 2 rather than keeping the
    // copied value.
    EXPECT_EQ(text, QByteArray("2\0", 2));
    BlockName name;
    ASSERT_EQ(ANN_mark_block_first(target, 2, name), 0);
    EXPECT_EQ(name, BlockName("OiIndex"));
    for (const char* expected : {"OiGroup", "OiAnText", "OiAnoDat"}) {
        ASSERT_EQ(ANN_mark_block_next(target, 2, name), 0);
        EXPECT_EQ(name, BlockName(expected));
    }

    // one undo step takes the paste back and restores the selection
    ASSERT_EQ(ANN_edit_undo(target), 0);
    ASSERT_EQ(ANN_mark_count(target, marks), 0);
    EXPECT_EQ(marks, 1);
    ASSERT_EQ(ANN_mark_selected_first(target, m), 0);
    EXPECT_EQ(m, existing);
    (void)imaging::ImageDelete(target);
}

TEST_F(Kit, AMalformedClipboardBlockIsRefusedAndChangesNothing)
{
    create(1, 2, "a");
    create(3, 4, "b");
    ASSERT_EQ(ANN_mark_select(image, 2, 1), 0);
    const MarkHandle list[] = {1, 2};
    ASSERT_EQ(ANN_edit_copy(image, list), 0);
    const QByteArray good = QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(kClipboardFormat));
    // Overwrites four bytes at an offset with an encoded 32-bit value, so each case differs from
    // valid data only in that field.
    const auto with = [&good](qsizetype offset, std::int32_t value) {
        QByteArray bytes = good;
        bytes.replace(offset, 4, zelvora::test::Bytes().i32(value).bytes());
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"truncated", good.left(good.size() - 3)},
        {"lying block length", with(16 + 172 + 16, 0x10000)},
        {"huge count", with(12, 0x40000000)},
    };
    // Taken after the copy, so each refused paste must leave the image exactly as it was.
    const Snapshot before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setClipboard(c.bytes);
        std::int32_t count = -1;
        // A malformed block fails the count query as well, with count set to 0 rather than left at
        // -1.
        EXPECT_EQ(ANN_edit_paste_count(image, count), 1);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(ANN_edit_paste(image), 1);
        // Both the count query and the paste fail, yet the stack holds a single header error, so
        // the failed paste leaves only its own.
        EXPECT_THAT(ErrorCodes(), ElementsAre(imaging::error::kInvalidFileHeader));
        EXPECT_EQ(snapshot(), before);
    }

    // no block at all: nothing to paste, and no error
    QGuiApplication::clipboard()->clear();
    std::int32_t count = -1;
    // An empty clipboard is not an error: both calls return 0 and nothing is pasted.
    EXPECT_EQ(ANN_edit_paste_count(image, count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ANN_edit_paste(image), 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Kit, EnumerationRunsFromTheTopAndTheToolTemplateStartsAsSelection)
{
    EXPECT_TRUE(zOrder().empty());
    create(1, 1);
    create(2, 2);
    MarkHandle m = kNoMark;
    MarkAttributes top;
    ASSERT_EQ(ANN_mark_first(image, m, &top), 0);
    // Mark 2 was created last, so it is at the top, and its record is returned along with the
    // handle.
    EXPECT_EQ(m, 2);
    EXPECT_EQ(top.left, 2);
    ASSERT_EQ(ANN_mark_next(image, m, &top), 0);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(top.left, 1);
    ASSERT_EQ(ANN_mark_next(image, m, &top), 0);
    EXPECT_EQ(m, kNoMark);

    MarkAttributes tool;
    tool.markType = 99;
    ASSERT_EQ(ANN_GUI_tool_get(image, tool), 0);
    // The template starts as a default record, and the query overwrites every field the caller
    // set, markType included.
    EXPECT_EQ(tool, MarkAttributes{});
    const MarkAttributes polyline = [] {
        MarkAttributes t;
        t.markType = mark_type::kPolyline;
        t.lineWidth = 2;
        return t;
    }();
    ASSERT_EQ(ANN_GUI_tool_set(image, &polyline), 0);
    ASSERT_EQ(ANN_GUI_tool_get(image, tool), 0);
    EXPECT_EQ(tool, polyline);
    // Passing null resets the template to the select tool.
    ASSERT_EQ(ANN_GUI_tool_set(image, nullptr), 0);
    ASSERT_EQ(ANN_GUI_tool_get(image, tool), 0);
    EXPECT_EQ(tool.markType, mark_type::kSelect);
}

TEST_F(Kit, PaintAsksTheWindowForTheMarksAreaOrTheWholeWindow)
{
    struct RecordingWindow : MarkWindow {
        void invalidate(const QRect& area) override { areas.push_back(area); }
        void updateNow() override { ++updates; }
        std::vector<QRect> areas;
        int updates = 0;
    } window;
    QRect rect(10, 10, 100, 80);
    // At zoom 200 with the display at (10, 10), an image point (x, y) maps to window (10 + 2x, 10
    // + 2y).
    ASSERT_EQ(imaging::DisplaySetZoom(image, 200, rect), 0);
    const MarkHandle mark = create(2, 3);  // 20 x 10 image pixels

    // The mark spans (2, 3) to (22, 13), which maps to (14, 16) with size 40 x 20. The request
    // must cover that rectangle, staying within a small border around it.
    ASSERT_EQ(ANN_GUI_mark_paint(image, mark, &window, 1), 0);
    // kNoMark asks for the whole window, which the window receives as a null rectangle.
    ASSERT_EQ(ANN_GUI_mark_paint(image, kNoMark, &window, 0), 0);
    ASSERT_EQ(window.areas.size(), 2u);
    EXPECT_TRUE(window.areas[0].contains(QRect(14, 16, 40, 20)));
    EXPECT_TRUE(QRect(10, 12, 48, 28).contains(window.areas[0]));
    EXPECT_TRUE(window.areas[1].isNull());
    // Only the first call passed 1, and it alone asked the window for an immediate update.
    EXPECT_EQ(window.updates, 1);
}
