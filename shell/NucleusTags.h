#pragma once
// The number tags of the nuclei on the image, as the analysis asks for them. The tag
// marks provide it; until they are installed no tag is made (handle 0).

#include <cstdint>

namespace zelvora {

class ZelvoraView;

class NucleusTags {
public:
    virtual ~NucleusTags() = default;

    // A tag mark at (x, y) of the view's image; its handle.
    virtual std::int32_t CreateNucleiTag(ZelvoraView& view, int x, int y, int visible) = 0;
    virtual void SetNucleiTagText(ZelvoraView& view, std::int32_t mark, std::int16_t index) = 0;
    virtual void DeleteGroupTags(ZelvoraView& view, int groupCode) = 0;
    virtual void RebuildGroupTags(ZelvoraView& view, int groupCode) = 0;
};

}  // namespace zelvora
