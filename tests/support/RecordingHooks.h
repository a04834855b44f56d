#pragma once
// An AnalysisHooks that records every call, in order, as a line of text
// ("CreateNucleiTag 10 12 1 -> 1", "SetNucleiTagText 1 0", "DeleteGroupTags 2",
// "RebuildGroupTags 2", "CommitRedThreshold"). Tag handles are handed out from 1 up.
// Given the analysis state, it also keeps, at each RebuildGroupTags, the tag handle
// and loop start of every record of the group, in slot order.

#include "analysis/core/AnalysisHooks.h"
#include "analysis/core/AnalysisState.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zelvora::test {

class RecordingHooks : public AnalysisHooks {
public:
    struct TagSnapshot {
        std::int32_t tagMark;
        PointI32 loopStart;
    };

    explicit RecordingHooks(const AnalysisState* state = nullptr) : state_(state) {}

    QStringList calls;
    std::int32_t nextMark = 1;
    // One entry per RebuildGroupTags call (needs the state).
    std::vector<std::vector<TagSnapshot>> rebuilds;
    bool red = true;
    bool green = true;
    // When set, asked at every call; the answers are kept in call order (e.g. whether
    // the engine is busy at that moment).
    std::function<bool()> probe;
    std::vector<bool> probeAtCall;

    std::int32_t CreateNucleiTag(int x, int y, int visible) override
    {
        const std::int32_t mark = nextMark++;
        record(QString::asprintf("CreateNucleiTag %d %d %d -> %d", x, y, visible, mark));
        return mark;
    }
    void SetNucleiTagText(std::int32_t mark, std::int16_t index) override
    {
        record(QString::asprintf("SetNucleiTagText %d %d", mark, index));
    }
    void DeleteGroupTags(int groupCode) override
    {
        record(QString::asprintf("DeleteGroupTags %d", groupCode));
    }
    void RebuildGroupTags(int groupCode) override
    {
        record(QString::asprintf("RebuildGroupTags %d", groupCode));
        if (state_ == nullptr)
            return;
        std::vector<TagSnapshot> records;
        const bool a = groupCode == kGroupA;
        const std::int32_t last = a ? state_->lastNucleiA : state_->lastNucleiB;
        const NucleiRecord* table = a ? state_->nucleiA : state_->nucleiB;
        for (int i = 0; i <= last && i < kMaxNuclei; ++i)
            records.push_back({table[i].tagMark, table[i].loopStart});
        rebuilds.push_back(std::move(records));
    }
    void CommitRedThreshold() override { record(QStringLiteral("CommitRedThreshold")); }
    [[nodiscard]] bool showRed() const override { return red; }
    [[nodiscard]] bool showGreen() const override { return green; }

    // The recorded calls whose line starts with prefix.
    [[nodiscard]] QStringList callsStartingWith(const QString& prefix) const
    {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(prefix))
                out << c;
        return out;
    }

private:
    void record(const QString& call)
    {
        calls << call;
        if (probe)
            probeAtCall.push_back(probe());
    }

    const AnalysisState* state_;
};

}  // namespace zelvora::test
