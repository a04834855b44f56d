// Any bytes as an image file: the load succeeds or fails with an error on the
// library's stack, and a loaded image answers for every one of its pixels.

#include "platform/imaging/ImageLibrary.h"

#include "fuzz/FuzzFile.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = zelvora::fuzz::writeFuzzFile(QStringLiteral("fuzz"), data, size);
    if (path.isEmpty())
        return 0;
    imaging::ImageHandle image = 0;
    if (imaging::ImageLoadFile(path, image) != 0) {
        if (imaging::ErrorStackCount() == 0)
            std::abort();  // a failure always says why
        return 0;
    }
    std::int32_t width = 0, height = 0, bits = 0;
    if (imaging::ImageGetDimensions(image, width, height, bits) != 0 || width <= 0 || height <= 0)
        std::abort();
    imaging::PixelValue pixel{};
    if (imaging::PixelRead(image, width - 1, height - 1, pixel) != 0 || imaging::PixelRead(image, 0, 0, pixel) != 0)
        std::abort();
    (void)imaging::ImageDelete(image);
    return 0;
}
