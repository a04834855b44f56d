#pragma once
// What the analysis engine asks of parts of the program built around it: the
// nucleus number tags on the image and the threshold workflow. The view provides
// the real bodies; tests record the calls.

#include <cstdint>

namespace zelvora {

class AnalysisHooks {
public:
    virtual ~AnalysisHooks() = default;

    // ---- nucleus number tags ---------------------------------------------------
    // Creates a tag mark at (x, y) and returns its handle (no text yet, not painted).
    virtual std::int32_t CreateNucleiTag(int x, int y, int visible) = 0;
    // Gives the tag its number and paints it.
    virtual void SetNucleiTagText(std::int32_t mark, std::int16_t index) = 0;
    // Deletes the tag of every record of the group.
    virtual void DeleteGroupTags(int groupCode) = 0;
    // Makes a new tag for every record of the group, numbered by position.
    virtual void RebuildGroupTags(int groupCode) = 0;

    // ---- threshold workflow --------------------------------------------------------
    // Commits the red spot threshold (runs the spot checks and refreshes the summary).
    virtual void CommitRedThreshold() = 0;

    // ---- channel toggles of the view -----------------------------------------------
    // Turn On Red / Turn On Green: whether the fill of a nucleus shows its red and
    // green channel. A new view shows both.
    [[nodiscard]] virtual bool showRed() const { return true; }
    [[nodiscard]] virtual bool showGreen() const { return true; }
};

}  // namespace zelvora
