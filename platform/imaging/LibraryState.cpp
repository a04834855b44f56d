/*
 * Defines the one process-wide state. The setters store a hook only when it is non-empty and
 * otherwise reset the optional, so the getters then report none.
 */
#include "platform/imaging/LibraryState.h"

#include <utility>

namespace imaging {

constinit LibraryState theLibraryState;

void LibraryState::setMarkPainter(MarkPainter markPainter)
{
    if (markPainter) {
        markPainter_ = std::move(markPainter);
    } else {
        markPainter_.reset();
    }
}

void LibraryState::setPrintProgress(PrintProgressCallback callback)
{
    if (callback) {
        printProgress_ = std::move(callback);
    } else {
        printProgress_.reset();
    }
}

ErrorStack& errorStack() noexcept
{
    return theLibraryState.errors;
}

}  // namespace imaging
