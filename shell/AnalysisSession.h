#pragma once
// The one analysis engine of the process and what it needs from the windows: the
// view it works for (whose document image it paints), the user prompts, and the
// parts of the program that later plug in (threshold workflow, nucleus tags, tool
// palette, Statistic Summary windows, spot outlines). Its AnalysisHooks calls go to
// those parts and do nothing until they are installed.

#include "analysis/core/AnalysisEngine.h"
#include "analysis/core/AnalysisHooks.h"
#include "shell/NucleusTags.h"
#include "shell/SpotOutlines.h"
#include "shell/StatisticWindows.h"
#include "shell/ThresholdSteps.h"
#include "shell/ToolPalette.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace zelvora {

class AnalysisState;
class UserPrompts;
class ZelvoraView;

class AnalysisSession : public AnalysisHooks {
public:
    // activeView: the view of the current document window (nullptr with none).
    AnalysisSession(AnalysisState& state, UserPrompts& prompts, std::function<ZelvoraView*()> activeView);
    ~AnalysisSession() override;
    AnalysisSession(const AnalysisSession&) = delete;
    AnalysisSession& operator=(const AnalysisSession&) = delete;

    [[nodiscard]] AnalysisEngine& engine() { return *engine_; }
    [[nodiscard]] AnalysisState& state() { return state_; }
    [[nodiscard]] UserPrompts& prompts() { return *prompts_; }
    // Puts every question to these prompts from now on (the engine is remade, so
    // nothing may run in it). Tests answer from a script this way.
    void usePrompts(UserPrompts& prompts);

    // Makes view the one the engine works for: its document's image becomes the
    // engine's document image and the current image.
    void prepare(ZelvoraView& view);
    // The view last prepared while it lives, else the active one.
    [[nodiscard]] ZelvoraView* currentView() const;
    // Nothing may reach the engine now: an operation runs or a modal dialog is up.
    [[nodiscard]] bool engineBlocked() const;

    // Redraws every view of the current view's document.
    void refreshViews();
    void ensureStatisticWindow();

    // ---- parts of the program that plug in ------------------------------------------
    void setThresholdSteps(std::unique_ptr<ThresholdSteps> steps) { thresholdSteps_ = std::move(steps); }
    [[nodiscard]] ThresholdSteps* thresholdSteps() const { return thresholdSteps_.get(); }
    void setNucleusTags(std::unique_ptr<NucleusTags> tags) { nucleusTags_ = std::move(tags); }
    [[nodiscard]] NucleusTags* nucleusTags() const { return nucleusTags_.get(); }
    void setToolPalette(std::unique_ptr<ToolPalette> palette) { toolPalette_ = std::move(palette); }
    [[nodiscard]] ToolPalette* toolPalette() const { return toolPalette_.get(); }
    void setStatisticWindows(std::unique_ptr<StatisticWindows> windows) { statisticWindows_ = std::move(windows); }
    [[nodiscard]] StatisticWindows* statisticWindows() const { return statisticWindows_.get(); }
    void setSpotOutlines(std::unique_ptr<SpotOutlines> outlines) { spotOutlines_ = std::move(outlines); }
    [[nodiscard]] SpotOutlines* spotOutlines() const { return spotOutlines_.get(); }

    // ---- AnalysisHooks ---------------------------------------------------------------
    std::int32_t CreateNucleiTag(int x, int y, int visible) override;
    void SetNucleiTagText(std::int32_t mark, std::int16_t index) override;
    void DeleteGroupTags(int groupCode) override;
    void RebuildGroupTags(int groupCode) override;
    void CommitRedThreshold() override;
    [[nodiscard]] bool showRed() const override;
    [[nodiscard]] bool showGreen() const override;

private:
    AnalysisState& state_;
    UserPrompts* prompts_;
    std::function<ZelvoraView*()> activeView_;
    QPointer<ZelvoraView> preparedView_;
    std::unique_ptr<AnalysisEngine> engine_;
    std::unique_ptr<ThresholdSteps> thresholdSteps_;
    std::unique_ptr<NucleusTags> nucleusTags_;
    std::unique_ptr<ToolPalette> toolPalette_;
    std::unique_ptr<StatisticWindows> statisticWindows_;
    std::unique_ptr<SpotOutlines> spotOutlines_;
};

}  // namespace zelvora
