#pragma once
// The analysis' questions and notices as real dialogs: application-modal message
// boxes, the hollow-nucleus notice, the two spot-check dialogs and the wait cursor.

#include "analysis/core/UserPrompts.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zelvora {

class QtUserPrompts : public UserPrompts {
public:
    // What the prompts ask of the current view's Statistic Summary and export.
    struct StatisticHooks {
        std::function<void(int method)> setMethod;
        std::function<void(const StatisticGrid& grid)> show;
        std::function<void()> runWaitingExport;
    };

    // parent: the window the dialogs belong to (may be null); the two callbacks
    // redraw the document's views and make the view's Statistic Summary window.
    QtUserPrompts(QWidget* parent, std::function<void()> refreshViews,
                  std::function<void()> ensureStatisticWindow);
    void setStatisticHooks(StatisticHooks hooks) { statisticHooks_ = std::move(hooks); }

    Answer messageBox(const QString& text, const QString& caption, Buttons buttons,
                      Icon icon) override;
    void refreshViews() override;
    void ensureStatisticWindow() override;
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
    void setStatisticMethod(int method) override;
    void showStatisticSummary(const StatisticGrid& grid) override;
    void runWaitingExport() override;

private:
    QPointer<QWidget> parent_;
    std::function<void()> refreshViews_;
    std::function<void()> ensureStatisticWindow_;
    StatisticHooks statisticHooks_;
};

}  // namespace zelvora
