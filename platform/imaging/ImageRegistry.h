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
    constexpr ImageRegistry() = default;

    // Takes the record and answers its new handle, or 0 when no handle is left.
    [[nodiscard]] ImageHandle add(std::unique_ptr<ImageRecord> record);
    // The record of a live handle, or nullptr.
    [[nodiscard]] ImageRecord* find(ImageHandle image) const noexcept
    {
        const auto slot = static_cast<std::size_t>(image) - 1;  // handle 0 wraps to a huge slot
        return image > 0 && slot < records_.size() ? records_[slot].get() : nullptr;
    }
    bool remove(ImageHandle image);

private:
    // Handle h lives in slot h - 1.
    std::vector<std::unique_ptr<ImageRecord>> records_;
};

}  // namespace imaging
