#pragma once
// What a click on the document image does to the nuclei: on a DNA pixel of no nucleus
// it selects the nucleus around it into the button's group, on a nucleus of that
// group it removes it.

#include "core/AnalysedView.h"
#include "core/ViewContext.h"

#include <cstdint>

namespace zelvora {

class AnalysisEngine;

class NucleusSelection {
public:
    explicit NucleusSelection(AnalysisEngine& engine) : engine_(engine) {}

    // A click of the button of groupCode (kGroupA left, kGroupB right) on pixel (x, y)
    // of the view's document image. Nothing happens unless the pixel is DNA; a nucleus
    // of the other group is left alone.
    void SelectOrRemoveNuclei(const AnalysedView& view, int x, int y, std::int16_t groupCode);

private:
    AnalysisEngine& engine_;
};

}  // namespace zelvora
