// Annotation files, the stream an image writes, the TIFF annotation tag and burn-in.

#include "tests/annotation/AnnotationTestSupport.h"

#include "platform/annotation/AnnotationFiles.h"
#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/KitState.h"
#include "platform/annotation/TextBlock.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tiffio.h>

namespace {

using namespace annotation;
using imaging::ImageHandle;
using zelvora::test::Bytes;
using zelvora::test::ErrorCodes;
using zelvora::test::Int32At;
using zelvora::test::TextRecord;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    Bytes out;
    out.i32(2).i32(12).name("KTOrient").i32(32).raw(QByteArray(32, '\0'));
    const std::vector<NamedBlock>& globals = kitState().globals();
    for (auto it = globals.rbegin(); it != globals.rend(); ++it)
        out.i32(2).i32(12).raw(QByteArray(reinterpret_cast<const char*>(it->name.bytes().data()), 8))
            .i32(static_cast<std::int32_t>(it->data.size())).raw(it->data);
    return out;
}

class AnnotationFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        zelvora::test::EnsureGuiApplication();
        ASSERT_TRUE(dir.isValid());
        image = zelvora::test::MakeImage(64, 48);
        ASSERT_NE(image, 0);
    }
    void TearDown() override { imaging::ImageDelete(image); }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    MarkHandle addText(ImageHandle target, int left, const QByteArray& text)
    {
        MarkHandle mark = kNoMark;
        EXPECT_EQ(ANN_mark_create(target, TextRecord(left, 2, left + 20, 14), mark), 0);
        EXPECT_EQ(ANN_mark_block_create(target, mark, block_name::kText, EncodeTextBlock(text)), 0);
        return mark;
    }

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
    ASSERT_EQ(ANN_mark_count(image, count), 0);
    const ImageMarks* marks = kitState().existing(image);
    ASSERT_NE(marks, nullptr);
    // No marks: the header and the global records only.
    EXPECT_EQ(ImageStreamBytes(*marks), Bytes().i32(0).i32(1).raw(globalRecords().bytes()).bytes());

    const MarkHandle tag = addText(image, 3, "7");
    MarkAttributes record;
    ASSERT_EQ(ANN_mark_query(image, tag, record), 0);
    QByteArray group;
    std::int32_t size = 0;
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
    const std::int32_t firstPage = Int32At(bytes, 12);
    EXPECT_EQ(Int32At(bytes, 16), 2);
    EXPECT_EQ(bytes.size(), firstPage + 132 + firstStream.size());
    EXPECT_EQ(bytes.mid(firstPage + 132), firstStream);

    const ImageHandle target = zelvora::test::MakeImage(64, 48);
    ASSERT_EQ(ANN_file_import(target, file, 1), 0);
    EXPECT_THAT(lefts(target), ElementsAre(30, 1));  // top first
    ASSERT_EQ(ANN_file_import(target, file, 2), 0);
    EXPECT_THAT(lefts(target), ElementsAre(1));
    std::int32_t undo = -1;
    ASSERT_EQ(ANN_edit_undo_count(target, undo), 0);
    EXPECT_EQ(undo, 0);

    // A page the file does not have: refused, the marks stay.
    EXPECT_NE(ANN_file_import(target, file, 3), 0);
    EXPECT_THAT(ErrorCodes(), ElementsAre(imaging::error::kPageDoesNotExist));
    EXPECT_THAT(lefts(target), ElementsAre(1));

    // Replace: page 1 is written in place of the old page 1.
    const QByteArray before = readAll(file);
    ASSERT_EQ(ANN_file_export(target, file, 1, 1), 0);
    bytes = readAll(file);
    EXPECT_EQ(Int32At(bytes, 16), 2);
    EXPECT_EQ(bytes.mid(Int32At(bytes, 12)), before.mid(Int32At(before, 12)));
    ASSERT_EQ(ANN_file_import(image, file, 0), 0);
    EXPECT_THAT(lefts(image), ElementsAre(1));
    imaging::ImageDelete(target);
}

TEST_F(AnnotationFiles, ExportImportExportGivesTheSameBytes)
{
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
        addText(target, 11, "mine");
        EXPECT_NE(ANN_file_import(target, file, 1), 0);
        EXPECT_THAT(ErrorCodes(), ElementsAreArray(c.importCodes));
        EXPECT_THAT(lefts(target), ElementsAre(11));
        // An export onto it refuses too and leaves the file as it was.
        EXPECT_NE(ANN_file_export(target, file, 1, 0), 0);
        EXPECT_EQ(readAll(file), c.bytes);
        imaging::ImageDelete(target);
    }
    EXPECT_NE(ANN_file_import(image, path("missing.ann"), 1), 0);
    EXPECT_THAT(ErrorCodes(), ElementsAre(-2030, -2030));
    EXPECT_THAT(lefts(image), ElementsAre(5));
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
    const QByteArray points = Bytes().i32(3).i32(2).i32(3).i32(4).i32(10).i32(7).i32(99).i32(99).bytes();
    const QByteArray stream = Bytes()
                                  .i32(0x55).i32(1)
                                  .i32(5).i32(164).record(line)
                                  .i32(6).i32(12).name("OiAnoDat").i32(points.size()).raw(points)
                                  .i32(6).i32(12).name("OiIndex").i32(2).raw(QByteArray("7\0", 2))
                                  .i32(5).i32(164).record(TextRecord(1, 1, 4, 4))
                                  .i32(6).i32(12).name("OiIndex").i32(2).raw(QByteArray("7\0", 2))
                                  .bytes();
    std::vector<NamedBlock> globals;
    std::unique_ptr<ImageMarks> state = BuildStateFromStream(stream, false, globals);
    ASSERT_NE(state, nullptr);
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
    EXPECT_EQ(text.handle, 8);  // 7 was taken
    EXPECT_EQ(text.block(block_name::kIndex)->data, QByteArray("8\0", 2));
    EXPECT_EQ(state->undoCount(), 0u);

    // A point list bigger than its block is left as it stands.
    const QByteArray wild = Bytes().i32(0x7fffffff).i32(1).i32(0).i32(0).bytes();
    const QByteArray stream2 = Bytes()
                                   .i32(0).i32(1)
                                   .i32(5).i32(164).record(line)
                                   .i32(6).i32(12).name("OiAnoDat").i32(wild.size()).raw(wild)
                                   .bytes();
    state = BuildStateFromStream(stream2, false, globals);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->marks()[0].attributes.left, 5);
    EXPECT_EQ(BuildStateFromStream(stream2.left(stream2.size() - 1), false, globals), nullptr);
}

// A small RGB TIFF, with the annotation tag when tag is not empty.
bool writeTiff(const QString& file, int width, int height, const QByteArray& tag)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(file).constData(), "w");
    if (tiff == nullptr)
        return false;
    static const TIFFFieldInfo info[] = {
        {static_cast<ttag_t>(imaging::kAnnotationTiffTag), TIFF_VARIABLE2, TIFF_VARIABLE2, TIFF_BYTE, FIELD_CUSTOM, 1, 1,
         const_cast<char*>("Annotation")}};
    TIFFMergeFieldInfo(tiff, info, 1);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
    if (!tag.isEmpty())
        TIFFSetField(tiff, imaging::kAnnotationTiffTag, static_cast<std::uint32_t>(tag.size()), tag.constData());
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3, 0x80);
    bool ok = true;
    for (int y = 0; y < height && ok; ++y)
        ok = TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
    TIFFClose(tiff);
    return ok;
}

TEST_F(AnnotationFiles, ATiffsAnnotationTagGivesItsImageTheMarks)
{
    addText(image, 4, "tiff");
    addText(image, 12, "two");
    const QByteArray stream = ImageStreamBytes(*kitState().existing(image));
    const QString tagged = path("tagged.tif");
    const QString plain = path("plain.tif");
    const QString broken = path("broken.tif");
    ASSERT_TRUE(writeTiff(tagged, 8, 6, stream));
    ASSERT_TRUE(writeTiff(plain, 8, 6, {}));
    ASSERT_TRUE(writeTiff(broken, 8, 6, stream.left(stream.size() - 5)));

    ImageHandle loaded = 0;
    ASSERT_EQ(imaging::ImageLoadFile(tagged, loaded), 0);
    const ImageHandle other = zelvora::test::MakeImage();  // made after the load: no marks
    EXPECT_THAT(lefts(loaded), ElementsAre(12, 4));
    QByteArray text;
    std::int32_t size = 0;
    MarkHandle top = kNoMark;
    ASSERT_EQ(ANN_mark_first(loaded, top, nullptr), 0);
    ASSERT_EQ(ANN_mark_block_query(loaded, top, block_name::kText, &text, size), 0);
    EXPECT_EQ(DecodeTextBlock(text)->text, "two");
    EXPECT_TRUE(lefts(other).empty());

    for (const QString& file : {plain, broken}) {
        ImageHandle none = 0;
        ASSERT_EQ(imaging::ImageLoadFile(file, none), 0);
        EXPECT_TRUE(lefts(none).empty());
        imaging::ImageDelete(none);
    }
    imaging::ImageDelete(loaded);
    imaging::ImageDelete(other);
}

TEST_F(AnnotationFiles, BurnInDrawsTheVisibleMarksAndKeepsTheDepth)
{
    for (const int bits : {24, 8}) {
        SCOPED_TRACE(bits);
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
            EXPECT_EQ(after.colorCount(), 3);
        }
        std::int32_t count = 0;
        ASSERT_EQ(ANN_mark_count(target, count), 0);
        EXPECT_EQ(count, 1);  // the kit leaves the marks to the caller
        imaging::ImageDelete(target);
    }
}

}  // namespace
