/*
 * Checks the two byte layouts of annotation data against bytes built by hand. A stream is two
 * header words and then records, each headed by a type and a length: type 2 holds a global named
 * block, 5 a 164-byte mark record and 6 a named block of the mark before it. DecodeStream walks
 * each record by its own layout and ignores the length. DecodeClipboardBlock, whose marks follow a
 * four-word header and end with -1, refuses lengths, counts or header words that do not match.
 */
#include "platform/annotation/AnnotationStream.h"
#include "tests/annotation/AnnotationTestSupport.h"

#include <gtest/gtest.h>

using namespace annotation;
using zelvora::test::Bytes;
using zelvora::test::TextRecord;

namespace {

StreamMark markWithBlocks(int left, int top, std::vector<NamedBlock> blocks)
{
    return {TextRecord(left, top, left + 20, top + 20), std::move(blocks)};
}

// Mark 0 has two blocks, one with a NUL inside its data, and mark 1 has none.
ClipboardBlock twoMarks()
{
    ClipboardBlock block;
    block.marks.push_back(markWithBlocks(0, 5, {{"OiAnText", "abc"}, {"OiIndex", QByteArray("1\0", 2)}}));
    block.marks.push_back(markWithBlocks(7, 0, {}));
    return block;
}

}  // namespace

TEST(AnnotationStream, WritesHeaderGlobalsAndMarksWithTheirBlocks)
{
    AnnotationStream stream;
    // Comes back as the first header word, before the constant 1.
    stream.streamWord = 0x1234;
    stream.globals = {{"KTOrient", QByteArray(32, '\0')}, {"OiGroup", QByteArray("[Untitled]\0", 11)}};
    stream.marks = {markWithBlocks(1, 2, {{"OiAnText", "xy"}}), markWithBlocks(3, 4, {})};

    // Global blocks and mark blocks share one layout: length 12 for the 8-byte name and 4-byte
    // size, then the data. A mark without blocks is its record alone.
    const QByteArray expected = Bytes()
                                    .i32(0x1234).i32(1)
                                    .i32(2).i32(12).name("KTOrient").i32(32).raw(QByteArray(32, '\0'))
                                    .i32(2).i32(12).name("OiGroup").i32(11).raw(QByteArray("[Untitled]\0", 11))
                                    .i32(5).i32(164).record(stream.marks[0].attributes)
                                    .i32(6).i32(12).name("OiAnText").i32(2).raw("xy")
                                    .i32(5).i32(164).record(stream.marks[1].attributes)
                                    .bytes();
    EXPECT_EQ(EncodeStream(stream), expected);
    EXPECT_EQ(DecodeStream(expected), stream);
}

TEST(AnnotationStream, WalksRecordsByTheirOwnLayoutAndRefusesOnesThatRunPastTheEnd)
{
    const MarkAttributes record = TextRecord(1, 2, 3, 4);
    // The length fields lie; the walk does not follow them.
    const QByteArray lyingLengths = Bytes().i32(0).i32(1)
                                        .i32(5).i32(999).record(record)
                                        .i32(6).i32(0).name("OiAnText").i32(2).raw("hi")
                                        .bytes();
    // The record is read as 164 bytes despite its 999, and the block by its name and size despite
    // its 0.
    const std::optional<AnnotationStream> read = DecodeStream(lyingLengths);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->marks.size(), 1u);
    EXPECT_EQ(read->marks[0].attributes, record);
    EXPECT_EQ(read->marks[0].blocks, (std::vector<NamedBlock>{{"OiAnText", "hi"}}));

    // An unknown record type is skipped by its 8-byte head; a block before any mark
    // belongs to none.
    const QByteArray odd = Bytes().i32(0).i32(1).i32(6).i32(12).name("OiAnText").i32(1).raw("z")
                               .i32(9).i32(77).i32(5).i32(164).record(record).bytes();
    // Only the type and length of the unknown record are skipped, so reading resumes at the type-5
    // head after the 77.
    const std::optional<AnnotationStream> skipped = DecodeStream(odd);
    ASSERT_TRUE(skipped);
    ASSERT_EQ(skipped->marks.size(), 1u);
    EXPECT_TRUE(skipped->marks[0].blocks.empty());

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Seven bytes cannot hold the header. The mark stops 100 bytes into its record. A block size
    // asks for 50 bytes where 5 follow, or is negative. The last head holds only a type.
    const Case refused[] = {
        {"no header", QByteArray(7, '\0')},
        {"mark record cut short", lyingLengths.left(8 + 8 + 100)},
        {"block data past the end", Bytes().i32(0).i32(1).i32(2).i32(12).name("OiGroup").i32(50).raw("short").bytes()},
        {"negative block size", Bytes().i32(0).i32(1).i32(2).i32(12).name("OiGroup").i32(-1).bytes()},
        {"record head cut short", Bytes().i32(0).i32(1).i32(5).bytes()},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeStream(c.bytes));
    }
}

TEST(ClipboardBlock, LayoutSizeAndRoundTrip)
{
    const ClipboardBlock block = twoMarks();
    const QByteArray bytes = EncodeClipboardBlock(block);
    const QByteArray expected = Bytes()
                                    .i32(2).i32(1).i32(35).i32(2)
                                    .i32(5).i32(164).record(block.marks[0].attributes)
                                    .i32(6).i32(12).name("OiAnText").i32(3).raw("abc")
                                    .i32(6).i32(12).name("OiIndex").i32(2).raw(QByteArray("1\0", 2))
                                    .i32(5).i32(164).record(block.marks[1].attributes)
                                    .i32(-1)
                                    .bytes();
    EXPECT_EQ(bytes, expected);
    // The header and end word make 20. Mark 0 is 172 for head and record, plus two blocks with
    // 20-byte heads and 3 and 2 data bytes. Mark 1 is 172. That gives 409 bytes.
    EXPECT_EQ(bytes.size(), 20 + (172 + 20 + 3 + 20 + 2) + 172);
    EXPECT_EQ(DecodeClipboardBlock(bytes), block);
    EXPECT_EQ(DecodeClipboardBlock(EncodeClipboardBlock({})), ClipboardBlock{});
}

TEST(ClipboardBlock, AMalformedBlockIsRefused)
{
    const QByteArray good = EncodeClipboardBlock(twoMarks());
    // The header is 16 and mark 0's head and record 172, then the block's type, length and name
    // add 16.
    const qsizetype firstBlockSize = 16 + 172 + 16;  // the size field of mark 0's first block
    const auto with = [&good](qsizetype offset, std::int32_t value) {
        QByteArray bytes = good;
        bytes.replace(offset, 4, Bytes().i32(value).bytes());
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Unlike a stream, lying length fields are refused here. So are a changed first or third word
    // and a count one above or below the marks present.
    const Case cases[] = {
        {"empty", {}},
        {"truncated by one byte", good.left(good.size() - 1)},
        {"truncated inside a record", good.left(100)},
        {"header only", good.left(16)},
        {"wrong first word", with(0, 3)},
        {"wrong third word", with(8, 34)},
        {"huge count", with(12, 0x7fffffff)},
        {"negative count", with(12, -1)},
        {"one mark more than present", with(12, 3)},
        {"one mark fewer than present", with(12, 1)},
        {"record length lies", with(20, 165)},
        {"block length field lies", with(16 + 172 + 4, 13)},
        {"block size past the end", with(firstBlockSize, 100000)},
        {"block size negative", with(firstBlockSize, -3)},
        {"no end word", good.left(good.size() - 4)},
        {"wrong end word", with(good.size() - 4, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeClipboardBlock(c.bytes));
    }
}
