#pragma once
// The view whose image is the one the pixel map was built from, and which still
// exists. Only for such a view may an operation write the image's pixels or marks, the
// groups, the analysis flags or the method in force: a window showing another image is
// left as it is. Those operations take an AnalysedView, and only AnalysedViewOf makes
// one, so whatever reaches them has asked first.

#include "core/AnalysisState.h"
#include "core/ViewContext.h"
#include "platform/imaging/ImageLibrary.h"

#include <optional>

namespace zelvora {

class AnalysedView : public ViewContext {
public:
    friend std::optional<AnalysedView> AnalysedViewOf(const AnalysisState& state, const ViewContext& view);

private:
    explicit AnalysedView(const ViewContext& view) : ViewContext(view) {}
};

// The view, when its image is the analysed one; empty otherwise. Asked again by an
// operation that may run after a step that dropped the map.
[[nodiscard]] inline std::optional<AnalysedView> AnalysedViewOf(const AnalysisState& state, const ViewContext& view)
{
    const imaging::ImageHandle image = view.documentImage;
    if (image == 0 || state.mapImage != image || !imaging::ImageIsValid(image))
        return std::nullopt;
    return AnalysedView(view);
}

}  // namespace zelvora
