#include "tools/marks/ToolPalette.h"

namespace zelvora {

// The destructor is defined out of line and does nothing.
ToolPalette::~ToolPalette() = default;

}  // namespace zelvora
