#pragma once
// The analysis' questions and notices as real dialogs: application-modal message
// boxes, the hollow-nucleus notice, the two spot-check dialogs and the wait cursor.
// Every dialog runs through the program's DialogRunner.

#include "analysis/core/UserPrompts.h"
#include "ui/DialogRunner.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zelvora {

class QtUserPrompts : public UserPrompts {
public:
    // What the prompts ask of a view's Statistic Summary and export.
    struct StatisticHooks {
        std::function<void(const ViewContext& view, int method)> setMethod;
        std::function<void(const ViewContext& view, const StatisticGrid& grid)> show;
        std::function<void(const ViewContext& view)> runWaitingExport;
    };

    // dialogs: the runner of the dialogs; parent: the window they belong to (may be
    // null); the two callbacks redraw the views of a view's document and make a view's
    // Statistic Summary window.
    QtUserPrompts(DialogRunner& dialogs, QWidget* parent, std::function<void(const ViewContext& view)> refreshViews,
                  std::function<void(const ViewContext& view)> ensureStatisticWindow);
    void setStatisticHooks(StatisticHooks hooks) { statisticHooks_ = std::move(hooks); }

    Answer messageBox(const QString& text, const QString& caption, Buttons buttons,
                      Icon icon) override;
    void refreshViews(const ViewContext& view) override;
    void ensureStatisticWindow(const ViewContext& view) override;
    void beginWaitCursor() override;
    void endWaitCursor() override;
    void rejectNucleiWarning() override;
    SpotCheckChoice greenThresholdTooHigh(const QString& message) override;
    SpotCheckChoice redThresholdTooHigh(const QString& message) override;
    bool setBlueThreshold(float thresholdBlue, std::int32_t& excludeDonutHoles) override;
    void selectGroupNuclei() override;
    bool setGreenThreshold(float thresholdGreen) override;
    bool setRedThreshold(float thresholdRed) override;
    void aboutDnaThreshold() override;
    void setStatisticMethod(const ViewContext& view, int method) override;
    void showStatisticSummary(const ViewContext& view, const StatisticGrid& grid) override;
    void runWaitingExport(const ViewContext& view) override;

private:
    DialogRunner& dialogs_;
    QPointer<QWidget> parent_;
    std::function<void(const ViewContext& view)> refreshViews_;
    std::function<void(const ViewContext& view)> ensureStatisticWindow_;
    StatisticHooks statisticHooks_;
};

}  // namespace zelvora
