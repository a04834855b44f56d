#pragma once
// The number tags of the nuclei on a view's document image: a Typed Text mark of the
// annotation kit at each stored nucleus' loop start showing its index in its group.
// The kit owns the marks; each record keeps only its tag's handle.

#include "core/AnalysedView.h"
#include "core/ViewContext.h"
#include "platform/annotation/MarkAttributes.h"

#include <QByteArray>

#include <cstdint>

namespace zelvora {

class AnalysisEngine;

class NucleusTags {
public:
    explicit NucleusTags(AnalysisEngine& engine) : engine_(engine) {}
    NucleusTags(const NucleusTags&) = delete;
    NucleusTags& operator=(const NucleusTags&) = delete;

    // A tag mark at (x, y) of the view's document image, neither numbered nor painted
    // yet; its handle, 0 when none was made.
    std::int32_t CreateNucleiTag(const AnalysedView& view, int x, int y, int visible);
    // Gives the tag its number. The caller redraws the views.
    void SetNucleiTagText(const AnalysedView& view, std::int32_t mark, std::int16_t index);
    // Deletes the tag of every record of the group, then redraws the views.
    void DeleteGroupTags(const AnalysedView& view, int groupCode);
    // Makes a new tag for every record of the group, numbered by position, then
    // redraws the views.
    void RebuildGroupTags(const AnalysedView& view, int groupCode);

    // All tags of both groups hidden or shown, then the views redrawn.
    void HideNucleiTags(const AnalysedView& view);
    void ShowNucleiTags(const AnalysedView& view);
    // Show/Hide Nuclei Tag: the view's flag flips and the tags follow it. Tag handles
    // are numbered per image, so only the analysed image's marks are the tags.
    void OnShowHideNucleiTag(const AnalysedView& view);

    // The record of a tag at (x, y): every field not named here is 0.
    [[nodiscard]] static annotation::MarkAttributes TagAttributes(int x, int y, int visible);
    // The "OiAnText" block showing a nucleus number.
    [[nodiscard]] static QByteArray TagText(int index);

private:
    // A handle stored as a tag may since name another mark (the tag was cut and its
    // number reused by a paste): only a Typed Text mark is taken for a tag.
    [[nodiscard]] static bool namesTag(imaging::ImageHandle image, std::int32_t mark);
    void setAllVisible(const AnalysedView& view, int visible);

    AnalysisEngine& engine_;
};

}  // namespace zelvora
