#pragma once
// The view whose image is the one the pixel map was built from, and which still
// exists. Only for such a view may an operation write the image's pixels or marks, the
// groups, the analysis flags or the method in force: a window showing another image is
// left as it is. Those operations take an AnalysedView, and only AnalysedViewOf makes
// one, so whatever reaches them has asked first. What it names cannot be changed
// afterwards: a token for one image never passes the gates for another.

#include "core/AnalysisState.h"
#include "core/ViewContext.h"
#include "platform/imaging/ImageLibrary.h"

#include <optional>
#include <type_traits>

namespace zelvora {

class AnalysedView {
public:
    AnalysedView(const AnalysedView&) = default;
    AnalysedView& operator=(const AnalysedView&) = delete;
    AnalysedView& operator=(AnalysedView&&) = delete;

    [[nodiscard]] imaging::ImageHandle documentImage() const { return view_.documentImage; }
    [[nodiscard]] imaging::ImageHandle analysisCopy() const { return view_.analysisCopy; }
    [[nodiscard]] imaging::ImageHandle mapSource() const { return view_.mapSource(); }
    // The view's own fields, which the operations write (its toggles, its spot prompt).
    [[nodiscard]] ViewFields& fields() const { return view_.fields; }
    [[nodiscard]] AnalysisNotifications& notifications() const { return view_.notifications; }
    // The view it was made for: what a pixel-map build reads, and what is asked again
    // after a step that may have dropped the map.
    [[nodiscard]] const ViewContext& context() const { return view_; }

    friend std::optional<AnalysedView> AnalysedViewOf(const AnalysisState& state, const ViewContext& view);

private:
    explicit AnalysedView(const ViewContext& view) : view_(view) {}

    const ViewContext view_;
};

// The view, when its image is the analysed one; empty otherwise.
[[nodiscard]] inline std::optional<AnalysedView> AnalysedViewOf(const AnalysisState& state, const ViewContext& view)
{
    const imaging::ImageHandle image = view.documentImage;
    if (image == 0 || state.mapImage != image || !imaging::ImageIsValid(image))
        return std::nullopt;
    return AnalysedView(view);
}

// Made by the query alone, and never pointed at another image, copy, fields or
// notification sink once made: none of them can be assigned, nor the token itself.
template <typename T>
concept AnalysedViewRepointable =
    requires(T& t, imaging::ImageHandle image) { t.documentImage = image; } ||
    requires(T& t, imaging::ImageHandle image) { t.analysisCopy = image; } ||
    requires(T& t, imaging::ImageHandle image) { t.documentImage() = image; } ||
    requires(T& t, imaging::ImageHandle image) { t.analysisCopy() = image; } ||
    requires(T& t, imaging::ImageHandle image) { t.context().documentImage = image; } ||
    requires(T& t, imaging::ImageHandle image) { t.context().analysisCopy = image; } ||
    requires(T& t, ViewFields& fields) { t.fields = fields; } ||
    requires(T& t, ViewFields& fields) { t.fields = &fields; } ||
    requires(T& t, AnalysisNotifications& sink) { t.notifications = sink; } ||
    requires(T& t, AnalysisNotifications& sink) { t.notifications = &sink; };
static_assert(!AnalysedViewRepointable<AnalysedView>);
static_assert(!std::is_copy_assignable_v<AnalysedView> && !std::is_move_assignable_v<AnalysedView>);
static_assert(!std::is_constructible_v<AnalysedView, const ViewContext&> &&
              !std::is_default_constructible_v<AnalysedView> && !std::is_base_of_v<ViewContext, AnalysedView>);

}  // namespace zelvora
