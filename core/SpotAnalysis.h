#pragma once
// Spot and colocalization methods of every nucleus, by thresholds local to each
// nucleus (its base level plus the image's offset), and the two spot checks that
// ask the user about nuclei without a positive spot.

#include "core/AnalysedView.h"
#include "core/ViewContext.h"

#include <QString>

#include <cstdint>

namespace zelvora {

class AnalysisEngine;
class AnalysisState;
struct NucleiRecord;

class SpotAnalysis {
public:
    explicit SpotAnalysis(AnalysisEngine& engine);
    SpotAnalysis(const SpotAnalysis&) = delete;
    SpotAnalysis& operator=(const SpotAnalysis&) = delete;

    // Spot methods of the green channel for records 0..last of the group's table;
    // withoutSpot counts the nuclei without a green positive pixel.
    void MeasureGreenSpots(int groupCode, int last, NucleiRecord* table, std::int16_t& withoutSpot);
    // Spot methods of the red channel and the colocalization methods; withoutSpot
    // counts the nuclei without a red positive pixel.
    void MeasureRedAndColocalization(int groupCode, int last, NucleiRecord* table,
                                     std::int16_t& withoutSpot);

    // Measure both groups; ask about nuclei without a spot. 1: go on; 0: the user
    // wants to lower that threshold by hand. Nuclei the user rejects are removed from
    // the view's document image.
    int CheckGreenSpots(const AnalysedView& view);
    int CheckRedSpots(const AnalysedView& view);

    // The texts of the last dialog of each check.
    [[nodiscard]] const QString& greenSpotMessage() const { return greenSpotMessage_; }
    [[nodiscard]] const QString& redSpotMessage() const { return redSpotMessage_; }

private:
    enum class Channel { Green, Red };
    int check(const AnalysedView& view, Channel channel);
    [[nodiscard]] QString spotMessage(std::int16_t countA, std::int16_t countB,
                                      const char* ending) const;
    void rejectNucleiWithoutSpot(const AnalysedView& view);

    AnalysisEngine& engine_;
    AnalysisState& state_;
    QString greenSpotMessage_;
    QString redSpotMessage_;
};

}  // namespace zelvora
