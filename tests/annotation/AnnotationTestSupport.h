#pragma once
// Helpers of the annotation kit tests: the GUI application the clipboard and fonts
// need, tiny images, the codes on the error stack and byte builders.

#include "platform/annotation/MarkAttributes.h"
#include "platform/imaging/ImageLibrary.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <vector>

namespace zelvora::test {

// The clipboard and the font database need a GUI application; the tests run on the
// offscreen platform.
inline void EnsureGuiApplication()
{
    static int argc = 1;
    static char name[] = "test_annotation";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// A live image of one colour.
inline imaging::ImageHandle MakeImage(int width = 16, int height = 12, QRgb colour = 0xffffffff)
{
    QImage pixels(width, height, QImage::Format_RGB32);
    pixels.fill(colour);
    imaging::ImageHandle image = 0;
    if (imaging::ImageCreate(pixels, image) != 0)
        return 0;
    return image;
}

inline std::vector<int> ErrorCodes()
{
    std::vector<int> codes;
    for (int i = 0; i < imaging::ErrorStackCount(); ++i) {
        imaging::ErrorEntry entry;
        if (imaging::ErrorStackGet(i, entry) == 0)
            codes.push_back(entry.code);
    }
    return codes;
}

// Little-endian bytes written by hand, to hold the encoders against.
class Bytes {
public:
    Bytes& i32(std::int32_t value)
    {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.append(static_cast<char>((bits >> shift) & 0xff));
        return *this;
    }
    Bytes& i16(std::int16_t value)
    {
        const auto bits = static_cast<std::uint16_t>(value);
        bytes_.append(static_cast<char>(bits & 0xff));
        bytes_.append(static_cast<char>(bits >> 8));
        return *this;
    }
    Bytes& raw(const QByteArray& bytes)
    {
        bytes_.append(bytes);
        return *this;
    }
    // A block name: the text and zero bytes up to 8.
    Bytes& name(const char* text)
    {
        QByteArray eight(text);
        eight.resize(8, '\0');
        return raw(eight);
    }
    Bytes& record(const annotation::MarkAttributes& attributes)
    {
        const auto encoded = attributes.encode();
        return raw(QByteArray(reinterpret_cast<const char*>(encoded.data()), static_cast<qsizetype>(encoded.size())));
    }
    [[nodiscard]] const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

inline std::int32_t Int32At(const QByteArray& bytes, qsizetype offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return static_cast<std::int32_t>(value);
}

// A Typed Text record at the given bounds, visible, red.
inline annotation::MarkAttributes TextRecord(int left, int top, int right, int bottom)
{
    annotation::MarkAttributes record;
    record.markType = annotation::mark_type::kTypedText;
    record.left = left;
    record.top = top;
    record.right = right;
    record.bottom = bottom;
    record.primaryColor = annotation::MarkColour::fromRgb(255, 0, 0);
    record.font.height = -10;
    record.font.weight = 400;
    record.font.setFaceName("Arial");
    record.visible = 1;
    return record;
}

}  // namespace zelvora::test
