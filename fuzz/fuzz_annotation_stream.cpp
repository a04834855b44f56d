// Any bytes as an annotation stream and as a clipboard block: decoding never reads
// past the data, and whatever decodes encodes again to bytes that decode the same.

#include "platform/annotation/AnnotationStream.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    if (const auto stream = annotation::DecodeStream(bytes)) {
        if (annotation::DecodeStream(annotation::EncodeStream(*stream)) != stream)
            std::abort();
    }
    if (const auto block = annotation::DecodeClipboardBlock(bytes)) {
        if (annotation::DecodeClipboardBlock(annotation::EncodeClipboardBlock(*block)) != block)
            std::abort();
    }
    return 0;
}
