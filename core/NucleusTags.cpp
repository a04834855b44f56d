#include "core/NucleusTags.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisRules.h"
#include "core/AnalysisState.h"
#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/TextBlock.h"

#include <cstdio>

namespace zelvora {

namespace {

constexpr int kTagSide = 20;  // image pixels right and down of the loop start

}  // namespace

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
    char text[16];
    std::snprintf(text, sizeof text, "%d", index);
    return annotation::EncodeTextBlock(QByteArray(text));
}

std::int32_t NucleusTags::CreateNucleiTag(const AnalysedView& view, int x, int y, int visible)
{
    const imaging::ImageHandle image = view.documentImage();
    AnalysisState& state = engine_.writableState();
    annotation::MarkHandle mark = 0;
    // Kept, not reported: a nucleus without its tag is still measured, and the
    // engine has no window to report into. A failed tag gets no handle.
    state.lastImageError = annotation::ANN_mark_create(image, TagAttributes(x, y, visible), mark);
    if (state.lastImageError != 0)
        return 0;
    return mark;
}

void NucleusTags::SetNucleiTagText(const AnalysedView& view, std::int32_t mark, std::int16_t index)
{
    const imaging::ImageHandle image = view.documentImage();
    // Not looked at: a tag without its number is only a blank mark, and the
    // nucleus it stands at is measured all the same.
    (void)annotation::ANN_mark_block_create(image, mark, annotation::block_name::kText, TagText(index));
    // Not looked at either: the engine knows no window, the kit only checks the
    // handles here, and the callers redraw the views.
    (void)annotation::ANN_GUI_mark_paint(image, mark, nullptr, 1);
}

bool NucleusTags::namesTag(imaging::ImageHandle image, std::int32_t mark)
{
    annotation::MarkAttributes attributes;
    return annotation::ANN_mark_query(image, mark, attributes) == 0 &&
           attributes.markType == annotation::mark_type::kTypedText;
}

void NucleusTags::DeleteGroupTags(const AnalysedView& view, int groupCode)
{
    AnalysisState& state = engine_.writableState();
    const NucleiRecord* table = state.group(groupCode);
    const std::int32_t* last = state.lastIndex(groupCode);
    if (table == nullptr || last == nullptr)
        return;
    const imaging::ImageHandle image = view.documentImage();
    for (int i = 0; i <= *last && i < kMaxNuclei; ++i)
        if (namesTag(image, table[i].tagMark))
            // Not looked at: the mark was just found on this image, so the kit has
            // no reason to refuse it.
            (void)annotation::ANN_mark_delete(image, table[i].tagMark);
    view.notifications().refreshViews();
}

void NucleusTags::RebuildGroupTags(const AnalysedView& view, int groupCode)
{
    AnalysisState& state = engine_.writableState();
    NucleiRecord* table = state.group(groupCode);
    const std::int32_t* last = state.lastIndex(groupCode);
    if (table == nullptr || last == nullptr)
        return;
    for (int i = 0; i <= *last && i < kMaxNuclei; ++i) {
        NucleiRecord& record = table[i];
        record.tagMark = CreateNucleiTag(view, record.loopStart.x, record.loopStart.y, 1);
        SetNucleiTagText(view, record.tagMark, static_cast<std::int16_t>(i));
    }
    view.notifications().refreshViews();
}

void NucleusTags::setAllVisible(const AnalysedView& view, int visible)
{
    const imaging::ImageHandle image = view.documentImage();
    AnalysisState& state = engine_.writableState();
    for (const int groupCode : {kGroupA, kGroupB}) {
        const NucleiRecord* table = state.group(groupCode);
        const std::int32_t last = *state.lastIndex(groupCode);
        for (int i = 0; i <= last && i < kMaxNuclei; ++i)
            if (namesTag(image, table[i].tagMark))
                // Not looked at: the mark was just found on this image, so the kit has
                // no reason to refuse it.
                (void)annotation::ANN_mark_visible(image, table[i].tagMark, visible);
    }
    view.notifications().refreshViews();
}

void NucleusTags::HideNucleiTags(const AnalysedView& view)
{
    setAllVisible(view, 0);
}

void NucleusTags::ShowNucleiTags(const AnalysedView& view)
{
    setAllVisible(view, 1);
}

void NucleusTags::OnShowHideNucleiTag(const AnalysedView& view)
{
    ViewFields& fields = view.fields();
    fields.showNucleiTag = fields.showNucleiTag != 0 ? 0 : 1;
    if (fields.showNucleiTag != 0)
        ShowNucleiTags(view);
    else
        HideNucleiTags(view);
}

}  // namespace zelvora
