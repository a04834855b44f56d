#pragma once
// The view an analysis operation acts for, handed to the operation with every call:
// the image its window shows, the untouched copy of that image's pixels, the view's
// own fields and where its notifications go. The view owns all of them; the context
// only names them, and the engine keeps none of it between calls.

#include "core/ViewFields.h"
#include "platform/imaging/ImageLibrary.h"

namespace zelvora {

class AnalysisNotifications;

struct ViewContext {
    // The document image: what the operations read and paint into.
    imaging::ImageHandle documentImage = 0;
    // The document's untouched copy of the image's pixels, which pixel-map builds read
    // (the document image carries the analysis' paint); 0: none kept, builds then
    // read the document image itself.
    imaging::ImageHandle analysisCopy = 0;
    // The view's own analysis fields.
    ViewFields& fields;
    // What the operations tell this view's windows (its document's views, its
    // Statistic Summary, its waiting export).
    AnalysisNotifications& notifications;

    // The pixels a pixel-map build for the view reads.
    [[nodiscard]] imaging::ImageHandle mapSource() const { return analysisCopy != 0 ? analysisCopy : documentImage; }
};

}  // namespace zelvora
