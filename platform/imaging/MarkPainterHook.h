#pragma once
// The one registered mark painter, shared by display and printing.

#include "platform/imaging/ImageLibrary.h"

namespace imaging {

[[nodiscard]] MarkPainter& markPainterHook();

}  // namespace imaging
