/*
 * Converts MarkAttributes to and from its 164-byte little-endian form, and maps mark type numbers
 * to palette names. encode and decode write and read each field at a fixed offset through the
 * little-endian helpers, so the layout depends neither on the host's byte order nor on struct
 * padding. Reserved arrays and all 32 face-name bytes are copied raw, so decode(encode(a)) == a.
 */
#include "platform/annotation/MarkAttributes.h"

#include "platform/system/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace annotation {

namespace le = zelvora::le;

namespace {

struct TypeName {
    std::int32_t type;
    const char* name;
};

// Type numbers jump from 10 to 500; MarkTypeName searches these 26 rows linearly.
constexpr TypeName kTypeNames[] = {
    {0, "Select Annotations"}, {1, "Embedded Image"},  {2, "Image Reference"}, {3, "Straight Line"},
    {4, "Freehand Line"},      {5, "Hollow Rectangle"}, {6, "Filled Rectangle"}, {7, "Typed Text"},
    {8, "Text From File"},     {9, "Text Stamp"},       {10, "Attach A Note"},   {500, "Filled Polygon"},
    {501, "Hollow Polygon"},   {502, "Polyline"},       {503, "Audio"},          {504, "Filled Ellipse"},
    {505, "Hollow Ellipse"},   {506, "Arrow"},          {507, "Hot Spot"},       {508, "Redaction"},
    {509, "Encryption"},       {510, "Ruler"},          {511, "Protractor"},     {512, "Button"},
    {513, "Pin-Up Text"},      {514, "Highlighter"},
};

// Field offsets of the byte form.
constexpr std::size_t kType = 0, kLeft = 4, kTop = 8, kRight = 12, kBottom = 16, kPrimary = 20, kSecondary = 24,
                      kHighlight = 28, kTransparent = 32, kLineWidth = 36, kReserved1 = 40, kFont = 48,
                      kMarkFlags = 108, kCreated = 112, kVisible = 116, kReserved2 = 120;
// Within the font.
constexpr std::size_t kFontBytes = 20, kFaceName = 28;

// The byte order blue, green, red, zero matches MarkColour's member order.
void putColour(std::uint8_t* out, const MarkColour& colour)
{
    out[0] = colour.blue;
    out[1] = colour.green;
    out[2] = colour.red;
    out[3] = colour.zero;
}

MarkColour getColour(const std::uint8_t* in)
{
    return {in[0], in[1], in[2], in[3]};
}

}  // namespace

const char* MarkTypeName(std::int32_t markType) noexcept
{
    for (const TypeName& row : kTypeNames) {
        if (row.type == markType)
            return row.name;
    }
    // An unknown type gives an empty string, never nullptr.
    return "";
}

void LogFont::setFaceName(std::string_view face) noexcept
{
    // Clearing all 32 bytes and copying at most 31 keeps a NUL at the end: a 40-character face
    // keeps its first 31.
    faceName.fill('\0');
    const std::size_t n = std::min(face.size(), faceName.size() - 1);
    std::copy_n(face.begin(), n, faceName.begin());
}

std::string_view LogFont::face() const noexcept
{
    // With no NUL, find returns end and the view spans all 32 bytes.
    const auto end = std::find(faceName.begin(), faceName.end(), '\0');
    return {faceName.data(), static_cast<std::size_t>(end - faceName.begin())};
}

MarkAttributes::Bytes MarkAttributes::encode() const noexcept
{
    // The array starts at zero, and every byte is then overwritten because the fields tile all 164
    // bytes: reserved1 runs 40 to 48, the font 48 to 108, the three ints 108 to 120 and reserved2
    // 120 to 164.
    Bytes bytes{};
    std::uint8_t* out = bytes.data();
    le::putInt32(out + kType, markType);
    le::putInt32(out + kLeft, left);
    le::putInt32(out + kTop, top);
    le::putInt32(out + kRight, right);
    le::putInt32(out + kBottom, bottom);
    putColour(out + kPrimary, primaryColor);
    putColour(out + kSecondary, secondaryColor);
    le::putInt32(out + kHighlight, highlight);
    le::putInt32(out + kTransparent, transparent);
    le::putInt32(out + kLineWidth, lineWidth);
    std::copy(reserved1.begin(), reserved1.end(), out + kReserved1);

    // Font layout: five ints at 0 to 20, eight single bytes at 20 to 28, and the face name at 28
    // to 60.
    std::uint8_t* f = out + kFont;
    le::putInt32(f + 0, font.height);
    le::putInt32(f + 4, font.width);
    le::putInt32(f + 8, font.escapement);
    le::putInt32(f + 12, font.orientation);
    le::putInt32(f + 16, font.weight);
    const std::uint8_t fontBytes[] = {font.italic,       font.underline,     font.strikeOut, font.charSet,
                                      font.outPrecision, font.clipPrecision, font.quality,   font.pitchAndFamily};
    std::copy(std::begin(fontBytes), std::end(fontBytes), f + kFontBytes);
    // All 32 face bytes are copied, including any after the NUL, so round trips are exact.
    std::memcpy(f + kFaceName, font.faceName.data(), font.faceName.size());

    le::putInt32(out + kMarkFlags, markFlags);
    le::putInt32(out + kCreated, createdTime);
    le::putInt32(out + kVisible, visible);
    std::copy(reserved2.begin(), reserved2.end(), out + kReserved2);
    return bytes;
}

MarkAttributes MarkAttributes::decode(std::span<const std::uint8_t, kSize> bytes) noexcept
{
    const std::uint8_t* in = bytes.data();
    MarkAttributes a;
    // The reads mirror encode's offsets one for one, so a change to either must be made to both.
    a.markType = le::getInt32(in + kType);
    a.left = le::getInt32(in + kLeft);
    a.top = le::getInt32(in + kTop);
    a.right = le::getInt32(in + kRight);
    a.bottom = le::getInt32(in + kBottom);
    a.primaryColor = getColour(in + kPrimary);
    a.secondaryColor = getColour(in + kSecondary);
    a.highlight = le::getInt32(in + kHighlight);
    a.transparent = le::getInt32(in + kTransparent);
    a.lineWidth = le::getInt32(in + kLineWidth);
    std::copy_n(in + kReserved1, a.reserved1.size(), a.reserved1.begin());

    const std::uint8_t* f = in + kFont;
    a.font.height = le::getInt32(f + 0);
    a.font.width = le::getInt32(f + 4);
    a.font.escapement = le::getInt32(f + 8);
    a.font.orientation = le::getInt32(f + 12);
    a.font.weight = le::getInt32(f + 16);
    const std::uint8_t* b = f + kFontBytes;
    a.font.italic = b[0];
    a.font.underline = b[1];
    a.font.strikeOut = b[2];
    a.font.charSet = b[3];
    a.font.outPrecision = b[4];
    a.font.clipPrecision = b[5];
    a.font.quality = b[6];
    a.font.pitchAndFamily = b[7];
    // A raw copy that does not force a NUL; face() handles a name filling all 32 bytes.
    std::memcpy(a.font.faceName.data(), f + kFaceName, a.font.faceName.size());

    a.markFlags = le::getInt32(in + kMarkFlags);
    a.createdTime = le::getInt32(in + kCreated);
    a.visible = le::getInt32(in + kVisible);
    std::copy_n(in + kReserved2, a.reserved2.size(), a.reserved2.begin());
    return a;
}

}  // namespace annotation
