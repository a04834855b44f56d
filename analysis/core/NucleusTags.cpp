#include "analysis/core/NucleusTags.h"

namespace zelvora {

std::int32_t NucleusTags::CreateNucleiTag(int /*x*/, int /*y*/, int /*visible*/)
{
    return 0;
}

void NucleusTags::SetNucleiTagText(std::int32_t /*mark*/, std::int16_t /*index*/) {}

void NucleusTags::DeleteGroupTags(int /*groupCode*/) {}

void NucleusTags::RebuildGroupTags(int /*groupCode*/) {}

}  // namespace zelvora
