#include "tools/ToolHost.h"

namespace zelvora {

ToolHost::~ToolHost() = default;

}  // namespace zelvora
