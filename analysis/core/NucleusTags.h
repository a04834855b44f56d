#pragma once
// The number tags of the nuclei on the document image: a text mark at each stored
// nucleus' loop start showing its index in its group. The marks belong to the
// annotation kit; until it is part of the program no tag is made (handle 0) and the
// group operations have nothing to do. Virtual so that tests can watch the calls.

#include <cstdint>

namespace zelvora {

class AnalysisEngine;

class NucleusTags {
public:
    explicit NucleusTags(AnalysisEngine& engine) : engine_(engine) {}
    virtual ~NucleusTags() = default;
    NucleusTags(const NucleusTags&) = delete;
    NucleusTags& operator=(const NucleusTags&) = delete;

    // A tag mark at (x, y) of the document image, neither numbered nor painted yet;
    // its handle, 0 when none was made.
    virtual std::int32_t CreateNucleiTag(int x, int y, int visible);
    // Gives the tag its number and paints it.
    virtual void SetNucleiTagText(std::int32_t mark, std::int16_t index);
    // Deletes the tag of every record of the group.
    virtual void DeleteGroupTags(int groupCode);
    // Makes a new tag for every record of the group, numbered by position.
    virtual void RebuildGroupTags(int groupCode);

protected:
    [[nodiscard]] AnalysisEngine& engine() { return engine_; }

private:
    AnalysisEngine& engine_;
};

}  // namespace zelvora
