/*
 * Checks the fixed 164-byte mark record field by field, the face name limit, 8-byte block names
 * and the text block layout. Records are encoded, read with Int32At at known offsets and decoded
 * back for comparison. Text blocks are held against hand-built Bytes and decoded from short, lying
 * and negative lengths.
 */
#include "platform/annotation/MarkAttributes.h"
#include "platform/annotation/NamedBlock.h"
#include "platform/annotation/TextBlock.h"
#include "tests/annotation/AnnotationTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace annotation;
using zelvora::test::Bytes;
using zelvora::test::Int32At;

namespace {

// Every field a different value, none of them symmetric in its bytes, so a field
// written at the wrong offset, in the wrong order or with the wrong width shows.
MarkAttributes distinctRecord()
{
    MarkAttributes a;
    a.markType = 0x01020304;
    a.left = -2;
    a.top = 0x11223344;
    a.right = 0x21222324;
    a.bottom = 0x31323334;
    a.primaryColor = {0x41, 0x42, 0x43, 0x44};
    a.secondaryColor = {0x51, 0x52, 0x53, 0x54};
    a.highlight = 0x61626364;
    a.transparent = 0x71727374;
    a.lineWidth = 0x0a0b0c0d;
    for (std::size_t i = 0; i < a.reserved1.size(); ++i)
        a.reserved1[i] = static_cast<std::uint8_t>(0x80 + i);
    a.font.height = -7;
    a.font.width = 0x12345678;
    a.font.escapement = 900;
    a.font.orientation = 1800;
    a.font.weight = 700;
    a.font.italic = 1;
    a.font.underline = 2;
    a.font.strikeOut = 3;
    a.font.charSet = 4;
    a.font.outPrecision = 5;
    a.font.clipPrecision = 6;
    a.font.quality = 7;
    a.font.pitchAndFamily = 0x20;
    a.font.setFaceName("Arial");
    // Encodes as 0x000FF83F, checked at offset 108.
    a.markFlags = kCreatedMarkFlags;
    a.createdTime = 0x5f5e0ff1;
    a.visible = 1;
    for (std::size_t i = 0; i < a.reserved2.size(); ++i)
        a.reserved2[i] = static_cast<std::uint8_t>(0xc0 + i);
    return a;
}

}  // namespace

TEST(MarkAttributes, EachFieldLandsAtItsOffsetLittleEndianAndDecodesBack)
{
    const MarkAttributes record = distinctRecord();
    const MarkAttributes::Bytes encoded = record.encode();
    const QByteArray bytes(reinterpret_cast<const char*>(encoded.data()), static_cast<qsizetype>(encoded.size()));
    ASSERT_EQ(bytes.size(), 164);

    struct Int32Field {
        const char* name;
        qsizetype offset;
        std::int32_t value;
    };
    // The eight one-byte font fields pack four to a word at 68 and 72, read little-endian, so
    // italic 1 is the lowest byte of 0x04030201. reserved1 and the face name are checked as bytes
    // below.
    const Int32Field ints[] = {
        {"markType", 0, 0x01020304},   {"left", 4, -2},           {"top", 8, 0x11223344},
        {"right", 12, 0x21222324},     {"bottom", 16, 0x31323334}, {"primaryColor", 20, 0x44434241},
        {"secondaryColor", 24, 0x54535251}, {"highlight", 28, 0x61626364}, {"transparent", 32, 0x71727374},
        {"lineWidth", 36, 0x0a0b0c0d}, {"font.height", 48, -7},   {"font.width", 52, 0x12345678},
        {"font.escapement", 56, 900},  {"font.orientation", 60, 1800}, {"font.weight", 64, 700},
        {"font bytes", 68, 0x04030201}, {"font bytes", 72, 0x20070605}, {"markFlags", 108, 0x000FF83F},
        {"createdTime", 112, 0x5f5e0ff1}, {"visible", 116, 1},
    };
    for (const Int32Field& field : ints)
        EXPECT_EQ(Int32At(bytes, field.offset), field.value) << field.name << " at " << field.offset;

    // blue, green, red, 0 as stored
    EXPECT_EQ(bytes.mid(20, 4), QByteArray("\x41\x42\x43\x44", 4));
    // reserved1 sits between lineWidth and the font height, its bytes in order.
    EXPECT_EQ(bytes.mid(40, 8), QByteArray("\x80\x81\x82\x83\x84\x85\x86\x87", 8));
    QByteArray face("Arial");
    face.resize(32, '\0');
    // The face name fills 32 bytes, zero after the text.
    EXPECT_EQ(bytes.mid(76, 32), face);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[120]), 0xc0);
    // reserved2 runs from 120 to the last byte, 163, which holds its 44th byte, 0xc0 + 43.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[163]), 0xc0 + 43);

    EXPECT_EQ(MarkAttributes::decode(encoded), record);
}

TEST(MarkAttributes, ACleanRecordIsAllZeroAndColoursAreStoredBlueFirst)
{
    MarkAttributes record;
    const MarkAttributes::Bytes zero = record.encode();
    // A default record has every field zero, reserved bytes included.
    EXPECT_TRUE(std::all_of(zero.begin(), zero.end(), [](std::uint8_t b) { return b == 0; }));

    // fromRgb takes red, green, blue but fills the fields blue first, and toQColor turns them
    // back.
    record.primaryColor = MarkColour::fromRgb(255, 255, 0);  // the tags' yellow
    EXPECT_EQ(record.primaryColor.blue, 0);
    EXPECT_EQ(record.primaryColor.green, 255);
    EXPECT_EQ(record.primaryColor.red, 255);
    EXPECT_EQ(record.primaryColor.toQColor(), QColor(255, 255, 0));
}

TEST(MarkAttributes, FaceNameIsCutToThirtyOneCharactersAndNulTerminated)
{
    LogFont font;
    font.setFaceName("A face name that is far longer than thirty-two");
    // Cut to 31 characters, the last a space, leaving byte 31 for the terminating zero.
    EXPECT_EQ(font.face(), "A face name that is far longer ");
    EXPECT_EQ(font.faceName[31], '\0');
    font.setFaceName("Arial");
    EXPECT_EQ(font.face(), "Arial");
    // The terminator directly follows the five letters.
    EXPECT_EQ(font.faceName[5], '\0');
    EXPECT_EQ(font.faceName[31], '\0');
}

TEST(BlockName, IsPaddedWithZerosAndComparedOverAllEightBytes)
{
    const BlockName dib("OiDib");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(dib.bytes().data()), 8), QByteArray("OiDib\0\0\0", 8));
    const std::uint8_t withTail[8] = {'O', 'i', 'D', 'i', 'b', 0, 0, 'X'};
    // A byte after the first zero still counts, so the names differ.
    EXPECT_NE(BlockName::fromBytes(withTail), dib);
    const std::uint8_t same[8] = {'O', 'i', 'D', 'i', 'b', 0, 0, 0};
    EXPECT_EQ(BlockName::fromBytes(same), dib);
    // Names longer than eight bytes are cut to eight.
    EXPECT_EQ(BlockName("OiAnTextLonger"), BlockName("OiAnText"));
    EXPECT_TRUE(BlockName().isNull());
    EXPECT_FALSE(dib.isNull());
}

TEST(TextBlock, IsLengthPlusTwentyBytesAndReadsBackSafely)
{
    // The head is the orientation, two zero words and length 3, the text plus its NUL. The text
    // follows with four zero bytes: 22 bytes for 2 characters.
    const QByteArray block = EncodeTextBlock("12", 900);
    EXPECT_EQ(block, Bytes().i32(900).i32(0).i32(0).i32(3).raw(QByteArray("12\0\0\0\0", 6)).bytes());
    // Text stops at the first NUL, so the b is not written.
    EXPECT_EQ(EncodeTextBlock(QByteArray("a\0b", 3)), EncodeTextBlock("a"));

    struct Case {
        const char* name;
        QByteArray data;
        bool valid;
        QByteArray text;
    };
    // A length past the data reads what is there, and a shorter one cuts the text. Fewer than 16
    // head bytes or a negative length refuse the block.
    const Case cases[] = {
        {"as written", block, true, "12"},
        {"all zero: empty text", QByteArray(20, '\0'), true, ""},
        {"length past the data", Bytes().i32(0).i32(0).i32(0).i32(1000).raw("abc").bytes(), true, "abc"},
        {"length shorter than the text", Bytes().i32(0).i32(0).i32(0).i32(2).raw("abc").bytes(), true, "ab"},
        {"head cut short", QByteArray(15, '\0'), false, ""},
        {"negative length", Bytes().i32(0).i32(0).i32(0).i32(-5).raw("abc").bytes(), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TextBlock> decoded = DecodeTextBlock(c.data);
        ASSERT_EQ(decoded.has_value(), c.valid);
        if (decoded) {
            EXPECT_EQ(decoded->text, c.text);
        }
    }
    // The orientation comes back from the first word of the head.
    EXPECT_EQ(DecodeTextBlock(block)->orientation, 900);
}
