#pragma once
// Everything the image library keeps for the whole process, in one object: the
// images by handle, the error stack, the revision counter, the mark painter and the
// print progress callback. Every call of the library reaches it through
// libraryState().
//
// The object is constant-initialised (made before any code runs), so reaching it is
// a fixed address with no first-use check, and a call from another object's
// constructor finds it ready. The library is for the UI thread only: nothing here is
// locked.

#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ErrorStack.h"
#include "platform/imaging/ImageLibrary.h"
#include "platform/imaging/ImageRegistry.h"

#include <cstdint>
#include <optional>

namespace imaging {

class LibraryState {
public:
    constexpr LibraryState() = default;
    LibraryState(const LibraryState&) = delete;
    LibraryState& operator=(const LibraryState&) = delete;

    ImageRegistry images;
    ErrorStack errors;

    // How every call on an image starts: the error stack cleared, and the image's
    // record, or nullptr with the invalid-handle code pushed (naming the caller's
    // source line, as every entry does).
    [[nodiscard]] ImageRecord* beginCall(ImageHandle image,
                                         SourceLine where = SourceLine::current()) noexcept
    {
        errors.clear();
        ImageRecord* record = images.find(image);
        if (record == nullptr) {
            errors.push(error::kInvalidHandle, image, 0, where);
        }
        return record;
    }

    // A number no image state of this run has had (see ImageRecord::revision).
    [[nodiscard]] std::uint64_t nextRevision() noexcept { return ++lastRevision_; }

    // An empty function removes the hook.
    void setMarkPainter(MarkPainter markPainter);
    // The registered mark painter, or nullptr.
    [[nodiscard]] const MarkPainter* markPainter() const noexcept
    {
        return markPainter_ ? &*markPainter_ : nullptr;
    }

    // An empty function removes the callback.
    void setPrintProgress(PrintProgressCallback callback);
    // The registered callback, or an empty function.
    [[nodiscard]] PrintProgressCallback printProgress() const { return printProgress_.value_or(nullptr); }

private:
    std::uint64_t lastRevision_ = 0;
    // Held in optionals, which unlike std::function can be made at compile time,
    // so the whole object stays constant-initialised.
    std::optional<MarkPainter> markPainter_;
    std::optional<PrintProgressCallback> printProgress_;
};

// The one state of the process; reach it through libraryState().
extern constinit LibraryState theLibraryState;

[[nodiscard]] inline LibraryState& libraryState() noexcept
{
    return theLibraryState;
}

}  // namespace imaging
