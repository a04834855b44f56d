#pragma once
// Images by handle. Handles count up from 1 and are never reused within a run, so a
// stale handle can never reach another image; lookup is an index into a vector.

#include "platform/imaging/ImageLibrary.h"
#include "platform/imaging/ImageRecord.h"

#include <memory>
#include <vector>

namespace imaging {

class ImageRegistry {
public:
    ImageRegistry();

    // Takes the record and answers its new handle, or 0 when no handle is left.
    [[nodiscard]] ImageHandle add(std::unique_ptr<ImageRecord> record);
    // The record of a live handle, or nullptr.
    [[nodiscard]] ImageRecord* find(ImageHandle image) noexcept
    {
        if (image <= 0 || static_cast<std::size_t>(image) >= records_.size()) {
            return nullptr;
        }
        return records_[static_cast<std::size_t>(image)].get();
    }
    bool remove(ImageHandle image);

private:
    // Slot 0 stays empty: 0 is never a valid handle.
    std::vector<std::unique_ptr<ImageRecord>> records_;
};

[[nodiscard]] ImageRegistry& imageRegistry();

}  // namespace imaging
