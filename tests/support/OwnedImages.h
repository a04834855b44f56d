#pragma once
// The images a test makes, deleted when it ends.

#include "platform/imaging/ImageLibrary.h"
#include "tests/support/SyntheticImage.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace zelvora::test {

class OwnedImages {
public:
    OwnedImages() = default;
    ~OwnedImages()
    {
        for (imaging::ImageHandle image : images_)
            imaging::ImageDelete(image);
    }
    OwnedImages(const OwnedImages&) = delete;
    OwnedImages& operator=(const OwnedImages&) = delete;

    // A new image of these pixels.
    imaging::ImageHandle make(const QImage& pixels)
    {
        const imaging::ImageHandle image = createImage(pixels);
        EXPECT_NE(image, 0);
        images_.push_back(image);
        return image;
    }
    // An image made otherwise, deleted with the others.
    void adopt(imaging::ImageHandle image) { images_.push_back(image); }

private:
    std::vector<imaging::ImageHandle> images_;
};

}  // namespace zelvora::test
