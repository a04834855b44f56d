#pragma once
// The analysis fields of one view. The view owns them; the operations run for a view
// read and write them through the ViewContext they are handed.

#include <array>
#include <cstdint>

namespace zelvora {

struct ViewFields {
    std::int32_t showNucleiTag = 1;   // Show/Hide Nuclei Tag
    std::int32_t zoomMode = 0;        // left presses go to the library's zoom tool
    // Turn On Red / Green / Blue: the channels the fill of a nucleus shows.
    std::int32_t showRed = 1;
    std::int32_t showGreen = 1;
    std::int32_t showBlue = 1;
    std::int32_t spotPromptDone = 0;  // the double-click spot-threshold question was answered
    // Counts of the first byte of every pixel, refilled by every pixel-map build.
    std::array<double, 256> channelHistogram{};
};

}  // namespace zelvora
