#pragma once
// Records, in order and instead of running them, the engine's calls to the nucleus
// tags ("CreateNucleiTag 10 12 1 -> 1", "SetNucleiTagText 1 0", "DeleteGroupTags 2",
// "RebuildGroupTags 2") and the threshold workflow ("CommitRedThreshold"), each as a
// line of text. An engine built with parts() has recording tags and workflow; `view`
// holds the fields of the view the tests run the operations for. Tag handles are
// handed out from 1 up. Given the analysis state, it also keeps, at each
// RebuildGroupTags, the tag handle and loop start of every record of the group, in
// slot order.

#include "core/AnalysisEngine.h"
#include "core/AnalysisState.h"
#include "core/NucleusTags.h"
#include "core/ThresholdWorkflow.h"
#include "core/ViewFields.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace zelvora::test {

class RecordingHooks {
public:
    struct TagSnapshot {
        std::int32_t tagMark;
        PointI32 loopStart;
    };

    explicit RecordingHooks(const AnalysisState* state = nullptr) : state_(state) {}
    RecordingHooks(const RecordingHooks&) = delete;
    RecordingHooks& operator=(const RecordingHooks&) = delete;

    QStringList calls;
    std::int32_t nextMark = 1;
    // One entry per RebuildGroupTags call (needs the state).
    std::vector<std::vector<TagSnapshot>> rebuilds;
    // The fields of the view the operations run for (its channel toggles and the rest).
    ViewFields view;
    // When set, asked at every call; the answers are kept in call order (e.g. whether
    // the engine is busy at that moment).
    std::function<bool()> probe;
    std::vector<bool> probeAtCall;

    // The parts that record an engine's tag and threshold-workflow calls: the engine
    // built with them records into this log.
    [[nodiscard]] AnalysisEngine::Parts parts()
    {
        AnalysisEngine::Parts parts;
        parts.tags = [this](AnalysisEngine& engine) { return std::make_unique<Tags>(engine, *this); };
        parts.thresholds = [this](AnalysisEngine& engine) { return std::make_unique<Thresholds>(engine, *this); };
        return parts;
    }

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
    class Tags : public NucleusTags {
    public:
        Tags(AnalysisEngine& engine, RecordingHooks& log) : NucleusTags(engine), log_(log) {}
        std::int32_t CreateNucleiTag(const ViewContext& /*view*/, int x, int y, int visible) override
        {
            const std::int32_t mark = log_.nextMark++;
            log_.record(QString::asprintf("CreateNucleiTag %d %d %d -> %d", x, y, visible, mark));
            return mark;
        }
        void SetNucleiTagText(const ViewContext& /*view*/, std::int32_t mark, std::int16_t index) override
        {
            log_.record(QString::asprintf("SetNucleiTagText %d %d", mark, index));
        }
        void DeleteGroupTags(const ViewContext& /*view*/, int groupCode) override
        {
            log_.record(QString::asprintf("DeleteGroupTags %d", groupCode));
        }
        void RebuildGroupTags(const ViewContext& /*view*/, int groupCode) override
        {
            log_.record(QString::asprintf("RebuildGroupTags %d", groupCode));
            log_.snapshot(groupCode);
        }

    private:
        RecordingHooks& log_;
    };

    class Thresholds : public ThresholdWorkflow {
    public:
        Thresholds(AnalysisEngine& engine, RecordingHooks& log) : ThresholdWorkflow(engine), log_(log) {}
        void CommitRedThreshold(const ViewContext& /*view*/) override
        {
            log_.record(QStringLiteral("CommitRedThreshold"));
        }

    private:
        RecordingHooks& log_;
    };

    void record(const QString& call)
    {
        calls << call;
        if (probe)
            probeAtCall.push_back(probe());
    }
    void snapshot(int groupCode)
    {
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

    const AnalysisState* state_;
};

}  // namespace zelvora::test
