// Any bytes as a packed bitmap, as embedded picture marks and window captures carry
// them: the decoder gives a null image or one within its limits, and reads nothing
// past the bytes it was given (the sanitizers tell).

#include "platform/imaging/PackedDib.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's size, so a read past its end is caught.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QImage image = imaging::DecodePackedDib(bytes);
    if (image.isNull())
        return 0;
    if (image.width() < 1 || image.height() < 1 || image.width() > imaging::kMaxPackedDibSide ||
        image.height() > imaging::kMaxPackedDibSide ||
        static_cast<qint64>(image.width()) * image.height() > imaging::kMaxPackedDibPixels)
        std::abort();
    return 0;
}
