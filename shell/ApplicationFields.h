#pragma once
// The application's own fields that other parts of the program read: the image
// drawn last, the annotation palette's undo flag, the executable's path and the
// annotation palette toggle. The printer settings keep theirs.

#include "platform/imaging/ImageLibrary.h"

#include <QString>

#include <cstdint>

namespace zelvora {

struct ApplicationFields {
    // Image of the last draw, 0 until then. It only decides what the mark tools' menu
    // and toolbar show; no operation takes it as its input.
    imaging::ImageHandle drawnImage = 0;
    std::int32_t annotationUndoFlag = 0;     // kept by the annotation palette
    QString modulePath;                      // the executable's full path
    std::int32_t showAnnotationToolbar = 0;  // the annotation palette is shown with an image
};

}  // namespace zelvora
