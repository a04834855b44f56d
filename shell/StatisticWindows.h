#pragma once
// The Statistic Summary window of each view, made (hidden) by the first pixel-map
// build in the view. The Statistic Summary provides it.

namespace zelvora {

class ZelvoraView;

class StatisticWindows {
public:
    virtual ~StatisticWindows() = default;

    virtual void EnsureStatisticWindow(ZelvoraView& view) = 0;
};

}  // namespace zelvora
