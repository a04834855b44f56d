/*
 * Appends each record, so a handle is its slot plus one, and removes by emptying the slot, so
 * later handles stay valid and no handle is ever issued twice.
 */
#include "platform/imaging/ImageRegistry.h"

#include <limits>

namespace imaging {

ImageHandle ImageRegistry::add(std::unique_ptr<ImageRecord> record)
{
    if (records_.size() >= static_cast<std::size_t>(std::numeric_limits<ImageHandle>::max())) {
        return 0;
    }
    records_.push_back(std::move(record));
    return static_cast<ImageHandle>(records_.size());
}

bool ImageRegistry::remove(ImageHandle image)
{
    if (find(image) == nullptr) {
        return false;
    }
    // The slot is emptied, not erased, so a removed handle's find answers nullptr.
    records_[static_cast<std::size_t>(image) - 1].reset();
    return true;
}

}  // namespace imaging
