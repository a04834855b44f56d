#pragma once
// The view an analysis operation acts for, handed to the operation with every call:
// the image its window shows, the untouched copy of that image's pixels and the
// view's own fields. The view owns all three; the context only names them, and the
// engine keeps none of it between calls.

#include "core/ViewFields.h"
#include "platform/imaging/ImageLibrary.h"

namespace zelvora {

struct ViewContext {
    // The document image: what the operations read and paint into.
    imaging::ImageHandle documentImage = 0;
    // The document's untouched copy of the image's pixels, which pixel-map builds read
    // (the document image carries the analysis' paint); 0: none kept, builds then
    // read the document image itself.
    imaging::ImageHandle analysisCopy = 0;
    // The view's own analysis fields.
    ViewFields& fields;

    // The pixels a pixel-map build for the view reads.
    [[nodiscard]] imaging::ImageHandle mapSource() const { return analysisCopy != 0 ? analysisCopy : documentImage; }
};

}  // namespace zelvora
