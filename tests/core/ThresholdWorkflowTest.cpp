// The rules written once for every layer, and the dispatch of a threshold commit.

#include "analysis/core/AnalysisEngine.h"
#include "analysis/core/AnalysisRules.h"
#include "analysis/core/ThresholdWorkflow.h"
#include "tests/support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace zelvora::test {
namespace {

TEST(AnalysisRules, APixelIsDnaFromTheThresholdUpComparedAsAFloat)
{
    struct Case {
        int value;
        float threshold;
        bool dna;
    };
    const Case cases[] = {
        {50, 50.0f, true},  {49, 50.0f, false}, {50, 49.5f, true}, {49, 49.5f, false},
        {0, 0.0f, true},    {255, 255.0f, true}, {255, 255.5f, false},
        // A threshold that is no number takes no pixel.
        {255, std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " against " << c.threshold);
        EXPECT_EQ(IsDna(c.value, c.threshold), c.dna);
    }
}

TEST(AnalysisRules, FileOpenIsOfferedUntilAnImageOpenBegins)
{
    auto state = AnalysisState::create();
    EXPECT_TRUE(FileOpenOffered(*state));
    state->imageOpened = 1;
    EXPECT_FALSE(FileOpenOffered(*state));
    state->imageOpened = -1;
    EXPECT_TRUE(FileOpenOffered(*state));
}

class CommitLog : public ThresholdWorkflow {
public:
    explicit CommitLog(AnalysisEngine& engine) : ThresholdWorkflow(engine) {}
    std::vector<std::string> steps;
    void CommitBlueThreshold() override { steps.push_back("blue"); }
    void CommitGreenThreshold() override { steps.push_back("green"); }
    void CommitRedThreshold() override { steps.push_back("red"); }
};

TEST(ThresholdWorkflow, ACommitTakesTheDnaThresholdBeforeGreenBeforeRed)
{
    struct Case {
        bool blue, green, red;
        const char* committed;  // nullptr: nothing is being adjusted
    };
    const Case cases[] = {
        {false, false, false, nullptr}, {true, false, false, "blue"}, {false, true, false, "green"},
        {false, false, true, "red"},    {true, true, false, "blue"},  {true, false, true, "blue"},
        {false, true, true, "green"},   {true, true, true, "blue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blue << c.green << c.red);
        auto state = AnalysisState::create();
        ScriptedPrompts prompts;
        AnalysisEngine engine(*state, prompts);
        auto owned = std::make_unique<CommitLog>(engine);
        CommitLog& log = *owned;
        engine.setThresholdWorkflow(std::move(owned));
        state->adjustingBlue = c.blue;
        state->adjustingGreen = c.green;
        state->adjustingRed = c.red;
        EXPECT_EQ(engine.thresholds().OnCommitThreshold(), c.committed != nullptr);
        if (c.committed == nullptr) {
            EXPECT_TRUE(log.steps.empty());
        } else {
            EXPECT_EQ(log.steps, std::vector<std::string>{c.committed});
        }
    }
}

}  // namespace
}  // namespace zelvora::test
