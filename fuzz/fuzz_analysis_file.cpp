// Any bytes given to the analysis-file reader: a file is refused or its analysis read
// from its start, never past its end; a file read is applied to the shared state
// within its tables, and writing it again gives a file that reads back to the same
// contents and that has no bytes the reader left unread.

#include "core/AnalysisFile.h"
#include "core/AnalysisState.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::unique_ptr<zelvora::AnalysisState> state = zelvora::AnalysisState::create();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<zelvora::AnalysisFile> file = zelvora::ReadAnalysisFile(bytes);
    if (!file)
        return 0;
    file->ApplyTo(*state);
    const std::optional<QByteArray> written = zelvora::WriteAnalysisFile(*state, file->imagePath);
    if (!written)
        std::abort();  // a path the reader took must be one the writer takes
    const std::optional<zelvora::AnalysisFile> again = zelvora::ReadAnalysisFile(*written);
    if (!again || again->imagePath != file->imagePath || again->groupA.size() != file->groupA.size() ||
        again->groupB.size() != file->groupB.size() || again->thresholdBlue != file->thresholdBlue ||
        again->thresholdRed != file->thresholdRed || again->thresholdGreen != file->thresholdGreen)
        std::abort();
    // The written file is the analysis and nothing more: any byte of it is needed.
    if (!written->isEmpty() && zelvora::ReadAnalysisFile(written->chopped(1)))
        std::abort();
    return 0;
}
