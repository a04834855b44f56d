#include "tools/ToolHost.h"

namespace zelvora {

ToolHost::~ToolHost() = default;

void ToolHost::repeatOnAnalysisCopy(const ImageChange&) {}

QString ToolHost::currentImagePath()
{
    return {};
}

}  // namespace zelvora
