// Any bytes as an annotation file: finding a page, splitting the pages and the
// older layout never read past the data, and a page's stream builds a state or is
// refused whole.

#include "platform/annotation/AnnotationFiles.h"
#include "platform/imaging/ImageLibrary.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    std::vector<QByteArrayView> pages;
    if (annotation::SplitAnnotationPages(bytes, pages) == 0) {
        qsizetype total = 0;
        for (const QByteArrayView page : pages)
            total += page.size();
        if (total != bytes.size())
            std::abort();
    }
    for (const std::int32_t page : {1, 2, 3}) {
        QByteArray stream;
        std::uint32_t version = 0;
        std::int32_t headerError = 0;
        if (annotation::FindAnnotationPage(bytes, page, stream, version, headerError) == 0 && headerError == 0) {
            std::vector<annotation::NamedBlock> globals;
            (void)annotation::BuildStateFromStream(stream, true, globals);
        }
    }
    QByteArray old;
    if (annotation::ReadOldAnnotationFile(bytes, 1280, 1280, old) == 0) {
        std::vector<annotation::NamedBlock> globals;
        if (annotation::BuildStateFromStream(old, false, globals) == nullptr)
            std::abort();  // the older reader writes streams that always read back
    }
    return 0;
}
