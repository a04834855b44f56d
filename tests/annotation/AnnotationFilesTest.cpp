// Annotation files, the stream an image writes, the TIFF annotation tag and burn-in.

#include "tests/annotation/AnnotationTestSupport.h"
#include "tests/support/AnnotatedTiff.h"

#include "platform/annotation/AnnotationFiles.h"
#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/KitState.h"
#include "platform/annotation/TextBlock.h"
#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ErrorStack.h"

#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <tuple>

namespace {

using namespace annotation;
using imaging::ImageHandle;
using zelvora::test::Bytes;
using zelvora::test::ErrorCodes;
using zelvora::test::Int32At;
using zelvora::test::TextRecord;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A file that cannot be opened reads as an empty array, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT inside this void helper only returns from the helper, so the calling test goes on running
// after a failed write.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The global records an image's stream starts with: "KTOrient", then the kit's
// other global blocks newest first.
Bytes globalRecords()
{
    // Each global record is written as type 2, then 12, then an 8-byte name, a size and the data.
    // KTOrient carries 32 zero bytes.
    Bytes out;
    out.i32(2).i32(12).name("KTOrient").i32(32).raw(QByteArray(32, '\0'));
    const std::vector<NamedBlock>& globals = kitState().globals();
    // Walks the kit's globals in reverse, so the last entry in the vector is written right after
    // KTOrient.
    for (auto it = globals.rbegin(); it != globals.rend(); ++it)
        out.i32(2).i32(12).raw(QByteArray(reinterpret_cast<const char*>(it->name.bytes().data()), 8))
            .i32(static_cast<std::int32_t>(it->data.size())).raw(it->data);
    return out;
}

class AnnotationFiles : public ::testing::Test {
protected:
    // Each test gets its own temporary folder for files and a fresh 64 by 48 image.
    void SetUp() override
    {
        zelvora::test::EnsureGuiApplication();
        ASSERT_TRUE(dir.isValid());
        image = zelvora::test::MakeImage(64, 48);
        ASSERT_NE(image, 0);
    }
    void TearDown() override { imaging::ImageDelete(image); }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A text mark 20 wide, from row 2 to row 14, whose left edge tells it apart in lefts(). Its
    // text block is set from the given bytes.
    MarkHandle addText(ImageHandle target, int left, const QByteArray& text)
    {
        MarkHandle mark = kNoMark;
        EXPECT_EQ(ANN_mark_create(target, TextRecord(left, 2, left + 20, 14), mark), 0);
        EXPECT_EQ(ANN_mark_block_create(target, mark, block_name::kText, EncodeTextBlock(text)), 0);
        return mark;
    }

    // Gives the left edges from the top mark down. The tests use this list to tell which marks an
    // image holds and in what order.
    static std::vector<std::int32_t> lefts(ImageHandle target)
    {
        std::vector<std::int32_t> out;
        MarkHandle mark = kNoMark;
        MarkAttributes attributes;
        (void)ANN_mark_first(target, mark, &attributes);
        while (mark != kNoMark) {
            out.push_back(attributes.left);
            (void)ANN_mark_next(target, mark, &attributes);
        }
        return out;
    }

    QTemporaryDir dir;
    ImageHandle image = 0;
};

TEST_F(AnnotationFiles, AnImageWritesItsStreamByteForByte)
{
    std::int32_t count = -1;
    // This is a first kit call on the image. existing() is only required to find the image's marks
    // after it.
    ASSERT_EQ(ANN_mark_count(image, count), 0);
    const ImageMarks* marks = kitState().existing(image);
    ASSERT_NE(marks, nullptr);
    // No marks: the header and the global records only.
    EXPECT_EQ(ImageStreamBytes(*marks), Bytes().i32(0).i32(1).raw(globalRecords().bytes()).bytes());

    // Once the mark exists, its stream holds a type 5 record of 164 attributes bytes, followed by
    // type 6 blocks for text, group and index. The index is the mark's number 1 as text with a
    // closing NUL.
    const MarkHandle tag = addText(image, 3, "7");
    MarkAttributes record;
    ASSERT_EQ(ANN_mark_query(image, tag, record), 0);
    QByteArray group;
    std::int32_t size = 0;
    // The group block is read back from the kit because the kit added it itself, not the test.
    ASSERT_EQ(ANN_mark_block_query(image, tag, block_name::kGroup, &group, size), 0);
    const QByteArray text = EncodeTextBlock("7");
    const QByteArray index("1\0", 2);
    const QByteArray expected = Bytes()
                                    .i32(0).i32(1).raw(globalRecords().bytes())
                                    .i32(5).i32(164).record(record)
                                    .i32(6).i32(12).name("OiAnText").i32(text.size()).raw(text)
                                    .i32(6).i32(12).name("OiGroup").i32(group.size()).raw(group)
                                    .i32(6).i32(12).name("OiIndex").i32(2).raw(index)
                                    .bytes();
    EXPECT_EQ(ImageStreamBytes(*kitState().existing(image)), expected);
}

TEST_F(AnnotationFiles, ExportsPutTheNewestPageFirstAndImportReadsAnyPage)
{
    const QString file = path("marks.ann");
    addText(image, 1, "old");
    ASSERT_EQ(ANN_file_export(image, file, 1, 0), 0);
    QByteArray bytes = readAll(file);
    const QByteArray firstStream = ImageStreamBytes(*kitState().existing(image));
    // An export file is a 132-byte page header followed by the stream. The field at offset 12
    // holds the page's full length, for example 132 plus the stream size. The field at offset 16
    // holds the page count.
    ASSERT_EQ(bytes.size(), 132 + firstStream.size());
    EXPECT_EQ(Int32At(bytes, 0), 132);
    EXPECT_EQ(static_cast<std::uint32_t>(Int32At(bytes, 4)), 0xD2A45F9CU);
    EXPECT_EQ(Int32At(bytes, 8), 0x00020123);
    EXPECT_EQ(Int32At(bytes, 12), 132 + firstStream.size());
    EXPECT_EQ(Int32At(bytes, 16), 1);
    EXPECT_EQ(bytes.mid(20, 112), QByteArray(112, '\0'));
    EXPECT_EQ(bytes.mid(132), firstStream);

    addText(image, 30, "new");
    ASSERT_EQ(ANN_file_export(image, file, 1, 0), 0);
    bytes = readAll(file);
    // The new page goes first. Its length at offset 12 locates the old page, whose own 132-byte
    // header comes before the unchanged first stream.
    const std::int32_t firstPage = Int32At(bytes, 12);
    EXPECT_EQ(Int32At(bytes, 16), 2);
    EXPECT_EQ(bytes.size(), firstPage + 132 + firstStream.size());
    EXPECT_EQ(bytes.mid(firstPage + 132), firstStream);

    const ImageHandle target = zelvora::test::MakeImage(64, 48);
    ASSERT_EQ(ANN_file_import(target, file, 1), 0);
    // Page 1 is the newest export, with 30 on top of 1. Page 2 is the older one. Importing
    // replaces the target's marks instead of adding to them, and leaves no undo step.
    EXPECT_THAT(lefts(target), ElementsAre(30, 1));  // top first
    ASSERT_EQ(ANN_file_import(target, file, 2), 0);
    EXPECT_THAT(lefts(target), ElementsAre(1));
    std::int32_t undo = -1;
    ASSERT_EQ(ANN_edit_undo_count(target, undo), 0);
    EXPECT_EQ(undo, 0);

    // A page the file does not have: refused, the marks stay.
    EXPECT_NE(ANN_file_import(target, file, 3), 0);
    // A page past the last one is refused with a single error, and the marks from the earlier
    // import stay.
    EXPECT_THAT(ErrorCodes(), ElementsAre(imaging::error::kPageDoesNotExist));
    EXPECT_THAT(lefts(target), ElementsAre(1));

    // Replace: page 1 is written in place of the old page 1.
    const QByteArray before = readAll(file);
    // With the last argument set to 1, the export writes over page 1 instead of adding a page. The
    // count stays 2, and everything from page 2 on is byte for byte as before.
    ASSERT_EQ(ANN_file_export(target, file, 1, 1), 0);
    bytes = readAll(file);
    EXPECT_EQ(Int32At(bytes, 16), 2);
    EXPECT_EQ(bytes.mid(Int32At(bytes, 12)), before.mid(Int32At(before, 12)));
    // Page 0 gives the same marks as the page 1 just written.
    ASSERT_EQ(ANN_file_import(image, file, 0), 0);
    EXPECT_THAT(lefts(image), ElementsAre(1));
    imaging::ImageDelete(target);
}

TEST_F(AnnotationFiles, ExportImportExportGivesTheSameBytes)
{
    // A deleted mark leaves a gap in the numbering, and a hidden mark is included. Both must
    // survive the round trip for the two exports to match.
    addText(image, 2, "A");
    addText(image, 9, "B");
    MarkHandle hidden = addText(image, 20, "C");
    ASSERT_EQ(ANN_mark_visible(image, hidden, 0), 0);
    ASSERT_EQ(ANN_mark_delete(image, 1), 0);  // handles 2 and 3 remain
    const QString first = path("first.ann");
    const QString second = path("second.ann");
    ASSERT_EQ(ANN_file_export(image, first, 1, 0), 0);
    const ImageHandle target = zelvora::test::MakeImage(64, 48);
    ASSERT_EQ(ANN_file_import(target, first, 1), 0);
    MarkHandle top = kNoMark;
    ASSERT_EQ(ANN_mark_first(target, top, nullptr), 0);
    EXPECT_EQ(top, 3);  // each mark keeps its number
    ASSERT_EQ(ANN_file_export(target, second, 1, 0), 0);
    EXPECT_EQ(readAll(first), readAll(second));
    imaging::ImageDelete(target);
}

TEST_F(AnnotationFiles, FilesThatDoNotParseAreRefusedAndChangeNothing)
{
    const QString good = path("good.ann");
    addText(image, 5, "kept");
    ASSERT_EQ(ANN_file_export(image, good, 1, 0), 0);
    const QByteArray valid = readAll(good);
    // Copies the valid file and writes `value` into four bytes at `at`, lowest byte first, so 20
    // becomes the bytes 14 00 00 00 in hex.
    const auto withInt = [&](qsizetype at, std::int32_t value) {
        QByteArray bytes = valid;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xff);
        return bytes;
    };
    QByteArray corrupt = valid;
    corrupt.replace(0, 8, QByteArray(8, 'x'));  // neither layout's header
    QByteArray brokenStream = valid;
    brokenStream.chop(3);  // the page says more than there is
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<int> importCodes;
    };
    // "short" cuts the file to 100 bytes, below one 132-byte page header. "page below a header"
    // sets a page length of 20 at offset 12, which is less than the header it must contain.
    const std::vector<Case> cases = {
        {"short", valid.left(100), {-2100, -2030}},
        {"truncated", brokenStream, {-2100}},
        {"huge page", withInt(12, 0x7fffffff), {-2100}},
        {"page below a header", withInt(12, 20), {-2100}},
        {"corrupt", corrupt, {-2100, -2060}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path("bad.ann");
        writeAll(file, c.bytes);
        const ImageHandle target = zelvora::test::MakeImage(64, 48);
        // The target's own mark at 11 must still be there after each refused import.
        addText(target, 11, "mine");
        EXPECT_NE(ANN_file_import(target, file, 1), 0);
        EXPECT_THAT(ErrorCodes(), ElementsAreArray(c.importCodes));
        EXPECT_THAT(lefts(target), ElementsAre(11));
        // An export onto it refuses too and leaves the file as it was.
        EXPECT_NE(ANN_file_export(target, file, 1, 0), 0);
        EXPECT_EQ(readAll(file), c.bytes);
        imaging::ImageDelete(target);
    }
    // A missing file gives the same code twice and leaves the image's mark at 5.
    EXPECT_NE(ANN_file_import(image, path("missing.ann"), 1), 0);
    EXPECT_THAT(ErrorCodes(), ElementsAre(-2030, -2030));
    EXPECT_THAT(lefts(image), ElementsAre(5));
}

// A file of the older layout: the 256-byte header with these counts, then the entries.
QByteArray oldFile(std::int32_t marks, std::int32_t texts, std::int32_t fonts, std::int32_t pictures,
                   const QByteArray& entries)
{
    // The header is laid out as zero, the magic, 12 zero bytes, and then four counts with 8-byte
    // gaps between them. That puts marks at offset 20, texts at 32, fonts at 44 and pictures at
    // 56, with zeros padding the rest up to kOldHeaderSize.
    const QByteArray gap(8, '\0');
    QByteArray bytes = Bytes()
                           .i32(0)
                           .i32(static_cast<std::int32_t>(ann_file::kMagic))
                           .raw(QByteArray(12, '\0'))
                           .i32(marks)
                           .raw(gap)
                           .i32(texts)
                           .raw(gap)
                           .i32(fonts)
                           .raw(gap)
                           .i32(pictures)
                           .bytes();
    bytes.resize(ann_file::kOldHeaderSize, '\0');
    return bytes + entries;
}

// The 40-byte bitmap header of a picture entry.
QByteArray pictureHeader(std::int32_t width, std::int32_t height, std::int32_t bits, std::int32_t used)
{
    // The fourth word holds 1 in its low 16 bits and the bit count in its high 16 bits. Four
    // words, 16 zero bytes and two more words make 40 bytes, with the number of colours used
    // second to last.
    return Bytes().i32(40).i32(width).i32(height).i32(1 | (bits << 16)).raw(QByteArray(16, '\0')).i32(used).i32(0).bytes();
}

TEST(OldAnnotationFile, MarksTextsFontsAndPicturesBecomeOneStream)
{
    // The font entry is the raw bytes of this LogFont, and the stream carries it as the mark's
    // font.
    LogFont font;
    font.height = -12;
    font.weight = 700;
    font.setFaceName("Courier");
    const QByteArray fontBytes(reinterpret_cast<const char*>(&font), sizeof font);
    // Three pixels at 1 bit fill a row padded to 4 bytes, and 2 rows make 8 bytes. Add a table of
    // two 4-byte colours and the body is 16 bytes. The second picture has 2 pixels of 24 bits,
    // which is 6 bytes padded to 8, with no table.
    const QByteArray onePicture = pictureHeader(3, -2, 1, 0);  // top-down, two colours, rows of 4 bytes
    const QByteArray onePictureBody("\1\2\3\0\4\5\6\0rowarow2", 16);
    const QByteArray twoPicture = pictureHeader(2, 1, 24, 0);  // no colour table, a row of 8 bytes
    const QByteArray twoPictureBody("abcdefgh", 8);
    Bytes entries;
    // Marks 7 (with colour and line width) and 9, corners in 1/32767 of the image.
    entries.i32(7).i32(28).i32(mark_type::kStraightLine).i32(16383).i32(32767).i32(32767).i32(8191)
        .raw(QByteArray("\x10\x20\x30\0", 4)).i32(5);
    // Each mark entry is a number, a record size of 28 or 20, the type and four corners. The
    // 28-byte form adds 4 colour bytes and a line width.
    entries.i32(9).i32(20).i32(mark_type::kTypedText).i32(-32767).i32(3277).i32(3277).i32(0);
    // Texts: mark 7's, and one of a mark the file does not hold.
    entries.i16(7).i32(5).raw("hello").i16(99).i32(2).raw("xx");
    // A font entry is the mark's number followed by the font bytes. Text and picture entries name
    // their mark with 16 bits instead.
    entries.i32(9).raw(fontBytes);
    entries.i16(7).raw(onePicture).raw(onePictureBody).i16(9).raw(twoPicture).raw(twoPictureBody);

    QByteArray stream;
    // Corners are scaled to the 320 by 200 size passed here. For mark 7, 16383 times 320 over
    // 32767 is 159.99, which truncates to 159, and 8191 times 200 over 32767 gives 49. For mark 9,
    // 3277 gives 20 across 200 and 32 across 320, while -32767 gives -320.
    ASSERT_EQ(ReadOldAnnotationFile(oldFile(2, 2, 1, 2, entries.bytes()), 320, 200, stream), 0);

    AnnotationStream expected;
    StreamMark seven;
    seven.attributes.markType = mark_type::kStraightLine;
    seven.attributes.left = 159;  // scaled and truncated
    seven.attributes.top = 200;
    seven.attributes.right = 320;
    seven.attributes.bottom = 49;
    // The colour bytes 10 20 30 arrive as red 0x30, green 0x20 and blue 0x10, so the first byte is
    // taken as blue.
    seven.attributes.primaryColor = MarkColour::fromRgb(0x30, 0x20, 0x10);
    seven.attributes.lineWidth = 5;
    seven.attributes.visible = 1;
    // Each later entry's block goes in front of the ones the mark has.
    seven.blocks = {{block_name::kDib, onePicture + onePictureBody},
                    {block_name::kText, EncodeTextBlock("hello")},
                    {block_name::kIndex, NumberText(7)}};
    // The text for mark 99 is dropped because the file holds no such mark. Mark 9 gets only its
    // picture and its index.
    StreamMark nine;
    nine.attributes.markType = mark_type::kTypedText;
    nine.attributes.left = -320;
    nine.attributes.top = 20;
    nine.attributes.right = 32;
    nine.attributes.bottom = 0;
    nine.attributes.font = font;
    nine.attributes.visible = 1;
    nine.blocks = {{block_name::kDib, twoPicture + twoPictureBody}, {block_name::kIndex, NumberText(9)}};
    expected.marks = {seven, nine};
    EXPECT_EQ(stream, EncodeStream(expected));
}

TEST(OldAnnotationFile, EntriesThatRunPastTheBytesAreRefused)
{
    // Builds one mark of a 20-byte record plus one picture for it, with `body` bytes after the
    // header.
    const auto withPicture = [](const QByteArray& header, qsizetype body) {
        return oldFile(1, 0, 0, 1,
                       Bytes().i32(1).i32(20).raw(QByteArray(20, '\0')).i16(1).raw(header).raw(QByteArray(body, 'p')).bytes());
    };
    QByteArray wrongMagic = oldFile(0, 0, 0, 0, {});
    wrongMagic[4] = 'x';
    struct Case {
        const char* name;
        QByteArray file;
    };
    const std::vector<Case> cases = {
        {"short header", oldFile(0, 0, 0, 0, {}).left(255)},
        {"another magic", wrongMagic},
        {"a negative count", oldFile(0, -1, 0, 0, {})},
        {"more marks than the bytes hold", oldFile(1000, 0, 0, 0, QByteArray(64, '\0'))},
        {"a mark record below 20 bytes", oldFile(1, 0, 0, 0, Bytes().i32(1).i32(16).raw(QByteArray(16, '\0')).bytes())},
        {"a mark record cut", oldFile(1, 0, 0, 0, Bytes().i32(1).i32(28).raw(QByteArray(20, '\0')).bytes())},
        {"a text cut", oldFile(0, 1, 0, 0, Bytes().i16(1).i32(10).raw("abc").bytes())},
        {"a font cut", oldFile(0, 0, 1, 0, Bytes().i32(1).raw(QByteArray(59, '\0')).bytes())},
        {"a picture of 0 bits", withPicture(pictureHeader(1, 1, 0, 0), 64)},
        {"a picture of 33 bits", withPicture(pictureHeader(1, 1, 33, 0), 64)},
        {"a picture of negative width", withPicture(pictureHeader(-1, 1, 8, 0), 64)},
        {"a picture of 257 colours", withPicture(pictureHeader(1, 1, 8, 257), 2048)},
        {"rows wider than the file", withPicture(pictureHeader(0x7fffffff, 1, 32, 0), 64)},
        {"more rows than the file", withPicture(pictureHeader(1, 0x7fffffff, 32, 0), 64)},
        {"more rows upwards than the file", withPicture(pictureHeader(1, -0x7fffffff - 1, 32, 0), 64)},
        {"a picture a byte short", withPicture(pictureHeader(3, 2, 1, 0), 15)},
    };
    // The last case with its byte is read: each case fails on what it names.
    QByteArray whole;
    // The same picture is accepted with exactly 16 body bytes. That proves the 15-byte case below
    // fails only on its length.
    ASSERT_EQ(ReadOldAnnotationFile(withPicture(pictureHeader(3, 2, 1, 0), 16), 64, 48, whole), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray stream("untouched");
        // The error stack is cleared before each case, so ErrorCodes() shows only this call's
        // code.
        imaging::errorStack().clear();
        EXPECT_NE(ReadOldAnnotationFile(c.file, 64, 48, stream), 0);
        EXPECT_EQ(stream, "untouched");
        EXPECT_THAT(ErrorCodes(), ElementsAre(imaging::error::kCannotReadFile));
    }
}

TEST_F(AnnotationFiles, StreamsRebuildBoundsFromPointsAndRenumberByIndex)
{
    MarkAttributes line;
    line.markType = mark_type::kPolyline;
    line.left = 5;
    line.top = 6;
    line.right = 6;
    line.bottom = 7;
    line.visible = 1;
    // The points are (3, 4), (10, 7) and (99, 99), after two header words, 3 and 2. Only the first
    // two points shape the bounds and are moved. The 99, 99 pair comes back unchanged.
    const QByteArray points = Bytes().i32(3).i32(2).i32(3).i32(4).i32(10).i32(7).i32(99).i32(99).bytes();
    const QByteArray stream = Bytes()
                                  .i32(0x55).i32(1)
                                  .i32(5).i32(164).record(line)
                                  .i32(6).i32(12).name("OiAnoDat").i32(points.size()).raw(points)
                                  .i32(6).i32(12).name("OiIndex").i32(2).raw(QByteArray("7\0", 2))
                                  .i32(5).i32(164).record(TextRecord(1, 1, 4, 4))
                                  .i32(6).i32(12).name("OiIndex").i32(2).raw(QByteArray("7\0", 2))
                                  .bytes();
    // The bounds are rebuilt from the points. The smallest point (3, 4) is added to the record's
    // corner (5, 6), giving left 8 and top 10. The points are then shifted to (0, 0) and (7, 3),
    // so right is 8 + 7 + 1 = 16 and bottom is 10 + 3 + 1 = 14.
    BuiltState built = BuildStateFromStream(stream, false);
    std::unique_ptr<ImageMarks>& state = built.state;
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(built.cut);
    EXPECT_EQ(state->streamWord, 0x55);
    ASSERT_EQ(state->count(), 2u);
    const Mark& polyline = state->marks()[0];
    EXPECT_EQ(polyline.handle, 7);
    EXPECT_EQ(polyline.attributes.left, 8);
    EXPECT_EQ(polyline.attributes.top, 10);
    EXPECT_EQ(polyline.attributes.right, 16);  // one past the right-most point
    EXPECT_EQ(polyline.attributes.bottom, 14);
    EXPECT_EQ(polyline.block(block_name::kMarkData)->data,
              Bytes().i32(3).i32(2).i32(0).i32(0).i32(7).i32(3).i32(99).i32(99).bytes());
    const Mark& text = state->marks()[1];
    // Both marks claim index 7. The text mark gets 8, and its index block is rewritten to match.
    EXPECT_EQ(text.handle, 8);  // 7 was taken
    EXPECT_EQ(text.block(block_name::kIndex)->data, QByteArray("8\0", 2));
    EXPECT_EQ(state->undoCount(), 0u);

    // A point list bigger than its block is left as it stands.
    const QByteArray wild = Bytes().i32(0x7fffffff).i32(1).i32(0).i32(0).bytes();
    // Here the record's bounds 5, 6, 6, 7 are kept as written.
    const QByteArray stream2 = Bytes()
                                   .i32(0).i32(1)
                                   .i32(5).i32(164).record(line)
                                   .i32(6).i32(12).name("OiAnoDat").i32(wild.size()).raw(wild)
                                   .bytes();
    // `state` is a reference to the member built.state, so after this assignment it refers to the
    // newly built state.
    built = BuildStateFromStream(stream2, false);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->marks()[0].attributes.left, 5);

    // So is one whose bounds would not fit in 32 bits: clamped bounds would move its
    // points, on every export and import again.
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // In the first two cases, the points span from the lowest to the highest 32-bit value. In the
    // third, a left edge of kMax - 5 plus a point at 10 would pass kMax. In each case the record
    // and points must come back as given.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Wide {
        const char* name;
        std::int32_t left, top;
        QByteArray points;
    };
    const Wide wide[] = {
        {"span wider than 32 bits", 0, 0, Bytes().i32(2).i32(2).i32(kMin).i32(0).i32(kMax).i32(0).bytes()},
        {"span taller than 32 bits", 0, 0, Bytes().i32(2).i32(2).i32(0).i32(kMin).i32(0).i32(kMax).bytes()},
        {"right edge beyond 32 bits", kMax - 5, 0, Bytes().i32(2).i32(2).i32(0).i32(0).i32(10).i32(0).bytes()},
    };
    for (const Wide& w : wide) {
        SCOPED_TRACE(w.name);
        MarkAttributes far = line;
        far.left = w.left;
        far.top = w.top;
        far.right = w.left + 1;
        far.bottom = w.top + 1;
        const QByteArray farStream = Bytes().i32(0).i32(1)
                                         .i32(5).i32(164).record(far)
                                         .i32(6).i32(12).name("OiAnoDat").i32(w.points.size()).raw(w.points)
                                         .bytes();
        built = BuildStateFromStream(farStream, false);
        ASSERT_NE(state, nullptr);
        const Mark& read = state->marks()[0];
        EXPECT_EQ(std::tie(read.attributes.left, read.attributes.top, read.attributes.right, read.attributes.bottom),
                  std::tie(far.left, far.top, far.right, far.bottom));
        EXPECT_EQ(read.block(block_name::kMarkData)->data, w.points);
        // and the stream it writes reads back the same
        const BuiltState again = BuildStateFromStream(ImageStreamBytes(*state), false);
        ASSERT_NE(again.state, nullptr);
        EXPECT_EQ(again.state->marks()[0].attributes, read.attributes);
        EXPECT_EQ(again.state->marks()[0].block(block_name::kMarkData)->data, w.points);
    }
}

TEST_F(AnnotationFiles, MarksNamingTakenNumbersGetFreeOnes)
{
    // The indices run bottom first, the same order as marks(). A number already taken goes to the
    // lowest free number. After kMax, that is 1. In the third case, the second 5 gets 6, which
    // makes the "6" that follows taken, so it gets 7.
    constexpr MarkHandle kMax = std::numeric_limits<MarkHandle>::max();
    struct Case {
        const char* name;
        std::vector<const char*> indices;  // bottom first
        std::vector<MarkHandle> handles;
    };
    const Case cases[] = {
        {"the highest number twice", {"2147483647", "2147483647"}, {kMax, 1}},
        {"the highest number three times", {"2147483647", "1", "2147483647", "2147483647"}, {kMax, 1, 2, 3}},
        {"a taken number below the highest", {"5", "5", "6"}, {5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stream;
        stream.i32(0).i32(1);
        for (const char* index : c.indices) {
            // The length includes the closing NUL, the same form as the "7\0" index blocks above.
            const QByteArray text(index, static_cast<qsizetype>(std::strlen(index)) + 1);
            stream.i32(5).i32(164).record(TextRecord(1, 1, 4, 4))
                .i32(6).i32(12).name("OiIndex").i32(text.size()).raw(text);
        }
        const BuiltState built = BuildStateFromStream(stream.bytes(), false);
        ASSERT_NE(built.state, nullptr);
        std::vector<MarkHandle> handles;
        for (const Mark& mark : built.state->marks()) {
            handles.push_back(mark.handle);
            // each mark's block names the mark itself
            EXPECT_EQ(mark.block(block_name::kIndex)->data, NumberText(mark.handle));
        }
        EXPECT_EQ(handles, c.handles);
    }
}

TEST_F(AnnotationFiles, AGlobalGroupIsTheGroupOfTheMarksAfterIt)
{
    // The kit's own global group is saved here and put back right after the build, before any
    // ASSERT, so a failing check cannot leave "Earlier" in the kit for later tests.
    const NamedBlock kept = *kitState().global(block_name::kGroup);
    // The group left by some earlier read is not the one these marks get.
    kitState().setGlobal(block_name::kGroup, QByteArray("Earlier\0", 8));
    const QByteArray first("First\0", 6);
    const QByteArray second("Second\0", 7);
    const QByteArray own("Own\0", 4);
    const QByteArray stream = Bytes()
                                  .i32(0).i32(1)
                                  .i32(2).i32(12).name("OiGroup").i32(first.size()).raw(first)
                                  .i32(5).i32(164).record(TextRecord(1, 1, 4, 4))
                                  .i32(2).i32(12).name("OiGroup").i32(second.size()).raw(second)
                                  .i32(5).i32(164).record(TextRecord(2, 1, 4, 4))
                                  .i32(5).i32(164).record(TextRecord(3, 1, 4, 4))
                                  .i32(6).i32(12).name("OiGroup").i32(own.size()).raw(own)
                                  .bytes();
    // A global group applies to each mark after it until the next one. The third mark's own group
    // block takes precedence over "Second".
    const BuiltState built = BuildStateFromStream(stream, false);
    kitState().setGlobal(kept.name, kept.data);
    ASSERT_NE(built.state, nullptr);
    std::vector<QByteArray> groups;
    for (const Mark& mark : built.state->marks())
        groups.push_back(mark.block(block_name::kGroup)->data);
    EXPECT_THAT(groups, ElementsAre(first, second, own));
    // Both global records go to the kit, in their order.
    EXPECT_THAT(built.globals, ElementsAre(NamedBlock{"OiGroup", first}, NamedBlock{"OiGroup", second}));
}

TEST_F(AnnotationFiles, AStreamCutShortGivesTheMarksBeforeTheCut)
{
    const ImageHandle source = zelvora::test::MakeImage(64, 48);
    addText(source, 3, "one");
    addText(source, 17, "two");
    const QByteArray good = ImageStreamBytes(*kitState().existing(source));
    imaging::ImageDelete(source);
    const QByteArray refusedGroup("Refused\0", 8);
    const QByteArray groupRecord =
        Bytes().i32(2).i32(12).name("OiGroup").i32(refusedGroup.size()).raw(refusedGroup).bytes();
    // A type 5 head followed by only 100 bytes, short of the 164-byte record that 164 announces.
    const QByteArray markCut = Bytes().i32(5).i32(164).raw(QByteArray(100, '\0')).bytes();

    struct Case {
        const char* name;
        QByteArray stream;
        std::vector<std::int32_t> lefts;  // top first; {11}: the image's own mark kept
        std::vector<int> codes;
    };
    // "the second mark cut" takes 3 bytes off the end, inside the last mark's final block after
    // its record, and both marks still arrive. "nothing but a cut mark" has no whole mark, so its
    // group record must not reach the kit.
    const std::vector<Case> cases = {
        {"a mark record cut", good + markCut, {17, 3}, {-1013}},
        {"block data cut", good + Bytes().i32(6).i32(12).name("OiAnText").i32(40).raw("abc").bytes(), {17, 3}, {-1013}},
        {"a record head cut", good + QByteArray("\5\0\0", 3), {17, 3}, {-1013}},
        {"the second mark cut", good.left(good.size() - 3), {17, 3}, {-1013}},
        {"nothing but a cut mark", Bytes().i32(0).i32(1).raw(groupRecord).raw(markCut).bytes(), {11}, {-1013}},
        {"a header cut", QByteArray(5, '\0'), {11}, {-1013}},
        {"no stream at all", QByteArray(), {11}, {-1013}},
        {"whole, with no marks", Bytes().i32(0).i32(1).bytes(), {}, {}},
    };
    const QByteArray groupBefore = kitState().global(block_name::kGroup)->data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path("cut.ann");
        QByteArray page = MakeAnnotationPage(c.stream);
        page[16] = 1;  // page count
        writeAll(file, page);
        const ImageHandle target = zelvora::test::MakeImage(64, 48);
        addText(target, 11, "mine");
        std::int32_t undoBefore = 0;
        ASSERT_EQ(ANN_edit_undo_count(target, undoBefore), 0);
        const int result = ANN_file_import(target, file, 1);
        // The import returns the number of errors. A stream that is cut but partly read still
        // returns 1 while bringing in the marks before the cut.
        EXPECT_EQ(result, static_cast<int>(c.codes.size()));
        EXPECT_THAT(ErrorCodes(), ElementsAreArray(c.codes));
        EXPECT_THAT(lefts(target), ElementsAreArray(c.lefts));
        std::int32_t undo = -1;
        ASSERT_EQ(ANN_edit_undo_count(target, undo), 0);
        // A refused stream leaves the image as it was, its undo steps too.
        EXPECT_EQ(undo, c.lefts == std::vector<std::int32_t>{11} ? undoBefore : 0);
        // and sets none of its global blocks
        EXPECT_EQ(kitState().global(block_name::kGroup)->data, groupBefore);
        imaging::ImageDelete(target);
    }
}


// A small grey RGB TIFF, with the annotation tag when tag is not empty.
bool writeTiff(const QString& file, int width, int height, const QByteArray& tag)
{
    // The pixels are a flat grey in 8 bits per channel, and the tag bytes go to the annotated-TIFF
    // writer.
    QImage pixels(width, height, QImage::Format_RGB888);
    pixels.fill(QColor(0x80, 0x80, 0x80));
    return zelvora::test::WriteAnnotatedTiff(file, pixels, tag);
}

TEST_F(AnnotationFiles, ATiffsAnnotationTagGivesItsImageTheMarks)
{
    addText(image, 4, "tiff");
    addText(image, 12, "two");
    const QByteArray stream = ImageStreamBytes(*kitState().existing(image));
    const QString tagged = path("tagged.tif");
    const QString plain = path("plain.tif");
    const QString cut = path("cut.tif");
    const QString refused = path("refused.tif");
    ASSERT_TRUE(writeTiff(tagged, 8, 6, stream));
    ASSERT_TRUE(writeTiff(plain, 8, 6, {}));
    ASSERT_TRUE(writeTiff(cut, 8, 6, stream + Bytes().i32(5).i32(164).raw(QByteArray(30, '\0')).bytes()));
    ASSERT_TRUE(writeTiff(refused, 8, 6, Bytes().i32(0).i32(1).i32(5).i32(164).raw(QByteArray(30, '\0')).bytes()));

    ImageHandle loaded = 0;
    ASSERT_EQ(imaging::ImageLoadFile(tagged, loaded), 0);
    // An image made after the load has no marks, so the tag stays with the image it was read into.
    const ImageHandle other = zelvora::test::MakeImage();  // made after the load: no marks
    EXPECT_THAT(lefts(loaded), ElementsAre(12, 4));
    QByteArray text;
    std::int32_t size = 0;
    MarkHandle top = kNoMark;
    ASSERT_EQ(ANN_mark_first(loaded, top, nullptr), 0);
    ASSERT_EQ(ANN_mark_block_query(loaded, top, block_name::kText, &text, size), 0);
    // The top mark is the second one added, so its text is "two".
    EXPECT_EQ(DecodeTextBlock(text)->text, "two");
    EXPECT_TRUE(lefts(other).empty());

    // A tag that ends in a cut record gives the marks before it.
    ImageHandle partly = 0;
    ASSERT_EQ(imaging::ImageLoadFile(cut, partly), 0);
    EXPECT_THAT(lefts(partly), ElementsAre(12, 4));
    imaging::ImageDelete(partly);

    // A TIFF with no tag, or with a tag that holds no whole mark, still loads with a result of 0,
    // just without marks.
    for (const QString& file : {plain, refused}) {
        ImageHandle none = 0;
        ASSERT_EQ(imaging::ImageLoadFile(file, none), 0);
        EXPECT_TRUE(lefts(none).empty());
        imaging::ImageDelete(none);
    }
    imaging::ImageDelete(loaded);
    imaging::ImageDelete(other);
}

TEST_F(AnnotationFiles, TheLibraryHandsATiffsTagOutOnce)
{
    addText(image, 4, "tag");
    const QByteArray stream = ImageStreamBytes(*kitState().existing(image));
    const QString tagged = path("tagged.tif");
    const QString plain = path("plain.tif");
    ASSERT_TRUE(writeTiff(tagged, 8, 6, stream));
    ASSERT_TRUE(writeTiff(plain, 8, 6, {}));

    // Taken before the kit's first call: the kit then finds no marks.
    ImageHandle taken = 0;
    // The library keeps the tag until it is taken. The second take finds it empty, and so does the
    // kit.
    ASSERT_EQ(imaging::ImageLoadFile(tagged, taken), 0);
    EXPECT_EQ(imaging::ImageTakeAnnotationTag(taken), stream);
    EXPECT_TRUE(imaging::ImageTakeAnnotationTag(taken).isEmpty());
    EXPECT_TRUE(lefts(taken).empty());

    // Taken by the kit's first call: the library holds it no more.
    ImageHandle marked = 0;
    // Here lefts() is the kit's first call on the image, so it takes the tag, and the library then
    // has nothing left to hand out.
    ASSERT_EQ(imaging::ImageLoadFile(tagged, marked), 0);
    EXPECT_THAT(lefts(marked), ElementsAre(4));
    EXPECT_TRUE(imaging::ImageTakeAnnotationTag(marked).isEmpty());

    ImageHandle none = 0;
    ASSERT_EQ(imaging::ImageLoadFile(plain, none), 0);
    EXPECT_TRUE(imaging::ImageTakeAnnotationTag(none).isEmpty());
    for (const ImageHandle loaded : {taken, marked, none})
        imaging::ImageDelete(loaded);
}

TEST_F(AnnotationFiles, AnEncryptionPasswordIsStoredMaskedInEveryForm)
{
    // The password fills a 32-byte field, padded with NULs, that starts after 20 zero bytes,
    // making a 52-byte block.
    QByteArray field("open sesame");
    field.resize(32, '\0');
    const QByteArray clear = QByteArray(20, '\0') + field;
    QByteArray masked = clear;
    // Each of the 32 field bytes is XORed with the matching kPasswordMask byte.
    for (int i = 0; i < 32; ++i)
        masked[20 + i] = static_cast<char>(static_cast<std::uint8_t>(field[i]) ^ kPasswordMask[static_cast<std::size_t>(i)]);
    // If masking left the bytes unchanged, the counts in `stored` could not tell the masked form
    // from the clear one.
    ASSERT_NE(masked, clear);

    MarkAttributes record = TextRecord(2, 3, 30, 20);
    record.markType = mark_type::kEncryption;
    record.visible = 0;
    MarkHandle mark = kNoMark;
    ASSERT_EQ(ANN_mark_create(image, record, mark), 0);
    ASSERT_EQ(ANN_mark_block_create(image, mark, block_name::kMarkData, clear), 0);
    // Another type's block of the same name and bytes is stored as it stands.
    MarkHandle line = kNoMark;
    // The line is created after the encryption mark, so it lies on top of it.
    MarkAttributes lineRecord = TextRecord(2, 3, 30, 20);
    lineRecord.markType = mark_type::kStraightLine;
    ASSERT_EQ(ANN_mark_create(image, lineRecord, line), 0);
    ASSERT_EQ(ANN_mark_block_create(image, line, block_name::kMarkData, clear), 0);

    const auto stored = [&](const QByteArray& bytes) {
        EXPECT_EQ(bytes.count("open sesame"), 1);  // in the line's block only
        // Exactly one masked copy is expected, from the encryption mark, and exactly one clear
        // copy, from the line.
        EXPECT_EQ(bytes.count(Bytes().name("OiAnoDat").i32(52).raw(masked).bytes()), 1);
        EXPECT_EQ(bytes.count(Bytes().name("OiAnoDat").i32(52).raw(clear).bytes()), 1);  // the line's
    };
    const auto readBack = [&](ImageHandle target) {
        MarkHandle top = kNoMark;
        ASSERT_EQ(ANN_mark_first(target, top, nullptr), 0);
        ASSERT_EQ(ANN_mark_next(target, top, nullptr), 0);  // the encryption mark, under the line
        QByteArray data;
        std::int32_t size = 0;
        ASSERT_EQ(ANN_mark_block_query(target, top, block_name::kMarkData, &data, size), 0);
        // Each path hands back the clear bytes, so the mask is undone on reading.
        EXPECT_EQ(data, clear);
    };

    {
        SCOPED_TRACE("annotation file");
        const QString file = path("secret.ann");
        ASSERT_EQ(ANN_file_export(image, file, 1, 0), 0);
        stored(readAll(file));
        const ImageHandle target = zelvora::test::MakeImage(64, 48);
        ASSERT_EQ(ANN_file_import(target, file, 1), 0);
        readBack(target);
        imaging::ImageDelete(target);
    }
    {
        SCOPED_TRACE("TIFF tag");
        const QByteArray tag = ImageStreamBytes(*kitState().existing(image));
        stored(tag);
        const QString file = path("secret.tif");
        ASSERT_TRUE(writeTiff(file, 8, 6, tag));
        ImageHandle loaded = 0;
        ASSERT_EQ(imaging::ImageLoadFile(file, loaded), 0);
        readBack(loaded);
        imaging::ImageDelete(loaded);
    }
    {
        SCOPED_TRACE("clipboard");
        const MarkHandle both[] = {mark, line};
        // Both marks are copied. The clipboard data under kClipboardFormat must follow the same
        // masking rule as files and tags.
        ASSERT_EQ(ANN_edit_copy(image, both), 0);
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        stored(mime->data(QString::fromLatin1(kClipboardFormat)));
        const ImageHandle target = zelvora::test::MakeImage(64, 48);
        ASSERT_EQ(ANN_edit_paste(target), 0);
        readBack(target);
        imaging::ImageDelete(target);
    }
}

TEST_F(AnnotationFiles, BurnInDrawsTheVisibleMarksAndKeepsTheDepth)
{
    for (const int bits : {24, 8}) {
        SCOPED_TRACE(bits);
        // The burn-in runs once on a 24-bit image and once on an 8-bit indexed image. The palette
        // for the 8-bit image includes the red entry (250, 10, 10), which the pixel check below
        // looks for.
        QImage pixels(40, 30, bits == 24 ? QImage::Format_RGB32 : QImage::Format_Indexed8);
        if (bits == 8) {
            pixels.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(250, 10, 10)});
            pixels.fill(0);
        } else {
            pixels.fill(qRgb(255, 255, 255));
        }
        ImageHandle target = 0;
        ASSERT_EQ(imaging::ImageCreate(pixels, target), 0);
        MarkHandle shown = kNoMark;
        MarkAttributes record = TextRecord(0, 0, 40, 30);
        record.font.height = -24;
        ASSERT_EQ(ANN_mark_create(target, record, shown), 0);
        ASSERT_EQ(ANN_mark_block_create(target, shown, block_name::kText, EncodeTextBlock("WW")), 0);

        // A hidden mark draws nothing with the visible-only flag.
        ASSERT_EQ(ANN_mark_visible(target, shown, 0), 0);
        // With the only mark hidden, a visible-only burn-in leaves the revision unchanged, meaning
        // no pixels were written.
        const std::uint64_t untouched = imaging::ImageGetRevision(target);
        ASSERT_EQ(ANN_image_burn_in(target, burn_in::kVisible, {}, {}), 0);
        EXPECT_EQ(imaging::ImageGetRevision(target), untouched);

        ASSERT_EQ(ANN_mark_visible(target, shown, 1), 0);
        ASSERT_EQ(ANN_image_burn_in(target, burn_in::kVisible, {}, {}), 0);
        const QImage after = imaging::ImageToQImage(target);
        std::int32_t width = 0, height = 0, depth = 0;
        ASSERT_EQ(imaging::ImageGetDimensions(target, width, height, depth), 0);
        EXPECT_EQ(depth, bits);
        int red = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                red += qRed(after.pixel(x, y)) > 200 && qGreen(after.pixel(x, y)) < 60 ? 1 : 0;
        EXPECT_GT(red, 0);
        if (bits == 8) {
            // The 8-bit image keeps its three-colour table after the burn-in.
            EXPECT_EQ(after.colorCount(), 3);
        }
        std::int32_t count = 0;
        ASSERT_EQ(ANN_mark_count(target, count), 0);
        EXPECT_EQ(count, 1);  // the kit leaves the marks to the caller
        imaging::ImageDelete(target);
    }
}

}  // namespace
