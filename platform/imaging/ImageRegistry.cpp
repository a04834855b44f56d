#include "platform/imaging/ImageRegistry.h"

#include <limits>

namespace imaging {

ImageRegistry::ImageRegistry()
{
    records_.resize(1);
}

ImageHandle ImageRegistry::add(std::unique_ptr<ImageRecord> record)
{
    if (records_.size() >= static_cast<std::size_t>(std::numeric_limits<ImageHandle>::max())) {
        return 0;
    }
    records_.push_back(std::move(record));
    return static_cast<ImageHandle>(records_.size() - 1);
}

bool ImageRegistry::remove(ImageHandle image)
{
    if (find(image) == nullptr) {
        return false;
    }
    records_[static_cast<std::size_t>(image)].reset();
    return true;
}

ImageRegistry& imageRegistry()
{
    static ImageRegistry registry;
    return registry;
}

}  // namespace imaging
