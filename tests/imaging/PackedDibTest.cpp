// The packed DIB decoder shared by the picture marks and window capture printing:
// row order, colours, and every header it must refuse without reading past the
// block.

#include "platform/imaging/PackedDib.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

struct Header {
    std::int32_t size = 40;
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint16_t planes = 1;
    std::uint16_t bits = 8;
    std::int32_t compression = 0;
    std::int32_t used = 2;
};

void put(QByteArray& bytes, int at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The header, then extra (colour table and rows).
QByteArray dib(const Header& h, const QByteArray& extra)
{
    QByteArray bytes(40, '\0');
    put(bytes, 0, static_cast<std::uint32_t>(h.size), 4);
    put(bytes, 4, static_cast<std::uint32_t>(h.width), 4);
    put(bytes, 8, static_cast<std::uint32_t>(h.height), 4);
    put(bytes, 12, h.planes, 2);
    put(bytes, 14, h.bits, 2);
    put(bytes, 16, static_cast<std::uint32_t>(h.compression), 4);
    put(bytes, 32, static_cast<std::uint32_t>(h.used), 4);
    return bytes + extra;
}

// Two colours (red, blue), then two rows of 4 bytes: the first in the block is the
// bottom row (index 1, 0), the second the top row (0, 1).
const QByteArray kTwoColours("\x00\x00\xff\x00\xff\x00\x00\x00", 8);
const QByteArray kRows("\x01\x00\x00\x00\x00\x01\x00\x00", 8);

TEST(PackedDib, RowsComeBottomFirstUnlessTheHeightIsNegative)
{
    const QImage bottomUp = imaging::DecodePackedDib(dib({}, kTwoColours + kRows));
    ASSERT_FALSE(bottomUp.isNull());
    EXPECT_EQ(bottomUp.size(), QSize(2, 2));
    EXPECT_EQ(bottomUp.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(bottomUp.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(bottomUp.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(bottomUp.pixel(1, 1), qRgb(255, 0, 0));

    Header topDown;
    topDown.height = -2;
    const QImage flipped = imaging::DecodePackedDib(dib(topDown, kTwoColours + kRows));
    ASSERT_FALSE(flipped.isNull());
    EXPECT_EQ(flipped.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(flipped.pixel(1, 1), qRgb(0, 0, 255));
}

TEST(PackedDib, RefusesWhatIsNotAWholeReadableBitmap)
{
    struct Case {
        const char* name;
        std::function<void(Header&)> edit;
        QByteArray extra = kTwoColours + kRows;
    };
    const Case cases[] = {
        {"header size beyond the block", [](Header& h) { h.size = 1000; }},
        {"header size below 40", [](Header& h) { h.size = 12; }},
        {"two planes", [](Header& h) { h.planes = 2; }},
        {"no width", [](Header& h) { h.width = 0; }},
        {"negative width", [](Header& h) { h.width = -2; }},
        {"no height", [](Header& h) { h.height = 0; }},
        {"wider than the limit", [](Header& h) { h.width = imaging::kMaxPackedDibSide + 1; }},
        // 1 bit, 8200 x 8200: every row is there, but the picture is past the limit
        {"more pixels than the limit", [](Header& h) { h.bits = 1; h.width = h.height = 8200; },
         kTwoColours + QByteArray(1028 * 8200, '\0')},
        {"two bits", [](Header& h) { h.bits = 2; }},
        {"run-length compressed", [](Header& h) { h.compression = 1; }},
        {"bit fields on palette rows", [](Header& h) { h.compression = 3; }},
        {"more colours than eight bits have", [](Header& h) { h.used = 257; }},
        {"negative colour count", [](Header& h) { h.used = -1; }},
        {"rows cut short", [](Header&) {}, kTwoColours + kRows.left(7)},
        {"no colour table", [](Header&) {}, QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Header h;
        c.edit(h);
        EXPECT_TRUE(imaging::DecodePackedDib(dib(h, c.extra)).isNull());
    }
    EXPECT_TRUE(imaging::DecodePackedDib(dib({}, {}).left(39)).isNull());
}

}  // namespace
