/*
 * Manages the number tags of stored nuclei through the annotation kit on the engine's document
 * image. A record's tagMark holds the tag's handle. Deleting and hiding or showing first ask the
 * kit whether the handle is a typed-text mark and pass over any that is not. Creating a mark and
 * giving it its number are separate calls, which RebuildGroupTags makes in that order for each
 * record. The group and visibility operations finish with one view refresh.
 */
#include "analysis/core/NucleusTags.h"

#include "analysis/core/AnalysisEngine.h"
#include "analysis/core/AnalysisState.h"
#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/TextBlock.h"

#include <cstdio>

namespace zelvora {

namespace {

// A tag at (100, 50) covers (100, 50) to (120, 70).
constexpr int kTagSide = 20;  // image pixels right and down of the loop start

}  // namespace

// A yellow typed-text mark with a small Arial font, its rectangle anchored at (x, y).
annotation::MarkAttributes NucleusTags::TagAttributes(int x, int y, int visible)
{
    annotation::MarkAttributes tag;
    tag.markType = annotation::mark_type::kTypedText;
    tag.left = x;
    tag.top = y;
    tag.right = x + kTagSide;
    tag.bottom = y + kTagSide;
    tag.primaryColor = annotation::MarkColour::fromRgb(255, 255, 0);
    tag.font.height = -7;
    tag.font.weight = 400;
    tag.font.charSet = 1;
    tag.font.outPrecision = 7;
    tag.font.pitchAndFamily = 0x20;
    tag.font.setFaceName("Arial");
    tag.visible = visible;
    return tag;
}

QByteArray NucleusTags::TagText(int index)
{
    // Sixteen bytes hold the decimal form of any int with its sign and terminator; index 7 becomes
    // "7".
    char text[16];
    std::snprintf(text, sizeof text, "%d", index);
    return annotation::EncodeTextBlock(QByteArray(text));
}

std::int32_t NucleusTags::CreateNucleiTag(int x, int y, int visible)
{
    const imaging::ImageHandle image = engine_.documentImage();
    engine_.setCurrentImage(image);
    annotation::MarkHandle mark = 0;
    // Any nonzero kit result means no mark was made, which is reported as handle 0.
    if (annotation::ANN_mark_create(image, TagAttributes(x, y, visible), mark) != 0)
        return 0;
    return mark;
}

void NucleusTags::SetNucleiTagText(std::int32_t mark, std::int16_t index)
{
    const imaging::ImageHandle image = engine_.documentImage();
    engine_.setCurrentImage(image);
    (void)annotation::ANN_mark_block_create(image, mark, annotation::block_name::kText, TagText(index));
    // The engine knows no window: the kit only checks the handles here, and the
    // callers redraw the views.
    (void)annotation::ANN_GUI_mark_paint(image, mark, nullptr, 1);
}

bool NucleusTags::namesTag(std::int32_t mark) const
{
    annotation::MarkAttributes attributes;
    // A mark counts as a tag only when the kit answers the query and reports it as typed text.
    return annotation::ANN_mark_query(engine_.documentImage(), mark, attributes) == 0 &&
           attributes.markType == annotation::mark_type::kTypedText;
}

void NucleusTags::DeleteGroupTags(int groupCode)
{
    AnalysisState& state = engine_.state();
    const NucleiRecord* table = state.group(groupCode);
    const std::int32_t* last = state.lastIndex(groupCode);
    // An unknown group code yields no table or index, and the call does nothing, not even a
    // refresh.
    if (table == nullptr || last == nullptr)
        return;
    const imaging::ImageHandle image = engine_.documentImage();
    // The loop stops at the group's last index and at the table size; a last index of -1 deletes
    // nothing.
    for (int i = 0; i <= *last && i < kMaxNuclei; ++i)
        if (namesTag(table[i].tagMark))
            (void)annotation::ANN_mark_delete(image, table[i].tagMark);
    engine_.prompts().refreshViews();
}

void NucleusTags::RebuildGroupTags(int groupCode)
{
    AnalysisState& state = engine_.state();
    NucleiRecord* table = state.group(groupCode);
    const std::int32_t* last = state.lastIndex(groupCode);
    if (table == nullptr || last == nullptr)
        return;
    for (int i = 0; i <= *last && i < kMaxNuclei; ++i) {
        NucleiRecord& record = table[i];
        // Each record gets a new mark at its loop start, numbered by its position i, so the
        // numbers follow the table order.
        record.tagMark = CreateNucleiTag(record.loopStart.x, record.loopStart.y, 1);
        SetNucleiTagText(record.tagMark, static_cast<std::int16_t>(i));
    }
    engine_.prompts().refreshViews();
}

void NucleusTags::setAllVisible(int visible)
{
    const imaging::ImageHandle image = engine_.documentImage();
    engine_.setCurrentImage(image);
    AnalysisState& state = engine_.state();
    // Both groups are hidden or shown together.
    for (const int groupCode : {kGroupA, kGroupB}) {
        const NucleiRecord* table = state.group(groupCode);
        const std::int32_t last = *state.lastIndex(groupCode);
        for (int i = 0; i <= last && i < kMaxNuclei; ++i)
            if (namesTag(table[i].tagMark))
                (void)annotation::ANN_mark_visible(image, table[i].tagMark, visible);
    }
    engine_.prompts().refreshViews();
}

void NucleusTags::HideNucleiTags()
{
    setAllVisible(0);
}

void NucleusTags::ShowNucleiTags()
{
    setAllVisible(1);
}

void NucleusTags::OnShowHideNucleiTag()
{
    // Tag handles are numbered per image: another image's marks are not ours.
    if (!engine_.analysesDocumentImage())
        return;
    ViewFields& view = engine_.view();
    // Any nonzero stored value counts as shown and turns to 0.
    view.showNucleiTag = view.showNucleiTag != 0 ? 0 : 1;
    if (view.showNucleiTag != 0)
        ShowNucleiTags();
    else
        HideNucleiTags();
}

}  // namespace zelvora
