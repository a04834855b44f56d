// Any bytes as a TIFF file: the image load reads the annotation tag through
// libtiff, and the kit builds the image's marks from it or starts it empty.

#include "fuzz/FuzzFile.h"
#include "platform/annotation/AnnotationKit.h"
#include "platform/imaging/ImageLibrary.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = zelvora::fuzz::writeFuzzFile(QStringLiteral("input.tif"), data, size);
    if (path.isEmpty())
        return 0;
    imaging::ImageHandle image = 0;
    if (imaging::ImageLoadFile(path, image) == 0) {
        std::int32_t count = 0;
        (void)annotation::ANN_mark_count(image, count);
        imaging::ImageDelete(image);
    }
    return 0;
}
