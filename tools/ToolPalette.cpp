/*
 * Gives ToolPalette its defaulted destructor, defined out of line here.
 */
#include "tools/ToolPalette.h"

namespace zelvora {

ToolPalette::~ToolPalette() = default;

}  // namespace zelvora
