// Any bytes as an annotation file: finding a page, splitting the pages and the
// older layout never read past the data, and a page's stream builds a state (up to
// a cut record) or is refused whole. A state built writes a stream whose marks read
// back the same.

#include "platform/annotation/AnnotationFiles.h"
#include "platform/imaging/ImageLibrary.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The marks as the stream of a state holds them.
std::vector<annotation::StreamMark> writtenMarks(const annotation::ImageMarks& state)
{
    std::optional<annotation::AnnotationStream> stream = annotation::DecodeStream(annotation::ImageStreamBytes(state));
    if (!stream)
        std::abort();  // the kit writes whole streams
    return std::move(stream->marks);
}

void checkRoundTrip(const annotation::ImageMarks& state)
{
    const annotation::BuiltState again = annotation::BuildStateFromStream(annotation::ImageStreamBytes(state), true);
    if (again.state == nullptr || again.cut || writtenMarks(*again.state) != writtenMarks(state))
        std::abort();
}

}  // namespace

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
        if (annotation::FindAnnotationPage(bytes, page, stream, version, headerError) != 0 || headerError != 0)
            continue;
        if (const annotation::BuiltState built = annotation::BuildStateFromStream(stream, true); built.state)
            checkRoundTrip(*built.state);
    }
    QByteArray old;
    if (annotation::ReadOldAnnotationFile(bytes, 1280, 1280, old) == 0) {
        const annotation::BuiltState built = annotation::BuildStateFromStream(old, false);
        if (built.state == nullptr || built.cut)
            std::abort();  // the older reader writes streams that always read back whole
    }
    return 0;
}
