// The threshold adjustment in a real view: wheel notches, the Up, Down and Enter keys,
// Set Spot Thresholds with its enabling, and the DNA threshold step of an image open.

#include "tests/shell/ZelvoraViewTestSupport.h"

#include "analysis/Statistic.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zelvora::test {
namespace {

class ThresholdAdjustment : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = f.open(FourNuclei());
        ASSERT_NE(view, nullptr);
        // The open's DNA threshold step has asked its dialogs: the tests count theirs.
        f.prompts->calls.clear();
    }

    static void wheel(ZelvoraView& target, int delta)
    {
        const QPointF at(10, 10);
        QWheelEvent event(at, target.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&target, &event);
    }

    bool key(int id) { return f.frame().registry().execute(id); }

    ViewFixture f;
    ZelvoraView* view = nullptr;
};

TEST_F(ThresholdAdjustment, EachWholeNotchOfTheWheelStepsTheDnaThresholdOnce)
{
    AnalysisState& s = f.state();
    s.adjustingBlue = 1;
    struct Case {
        std::vector<int> deltas;
        float after;
    };
    const Case cases[] = {
        {{120}, 51.0f},
        {{30, 30, 30}, 51.0f},      // a touchpad's parts: not yet a notch
        {{30}, 52.0f},              // now it is
        {{60, -120}, 51.0f},        // a turn back starts counting again
        {{-60, 60, 60}, 52.0f},
        {{240}, 54.0f},             // two notches at once
        {{0}, 54.0f},
        {{-120, -120, -120}, 51.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "after " << c.after);
        for (const int delta : c.deltas)
            wheel(*view, delta);
        EXPECT_EQ(s.thresholdBlue, c.after);
    }
    // The map follows: a step past the DNA value of nucleus 2 (170) takes it out of
    // the DNA and a step back brings it in again, its rim painted as an edge.
    const QPoint centre = kNucleus[2];
    const QPoint rim = centre + QPoint(0, -14);
    s.thresholdBlue = 170.0f;
    wheel(*view, 120);
    EXPECT_EQ(s.cell(centre.x(), centre.y()).group, kBackground);
    wheel(*view, -120);
    EXPECT_EQ(s.cell(centre.x(), centre.y()).group, kDna);
    ASSERT_TRUE(s.cell(rim.x(), rim.y()).isEdge);
    imaging::PixelValue shown{};
    ASSERT_EQ(imaging::PixelRead(view->GetDocument()->image, rim.x(), rim.y(), shown), 0);
    EXPECT_EQ(shown, s.edgeColor);
    s.thresholdBlue = 51.0f;

    // Not adjusting: the wheel moves nothing, and a half notch is not kept for later.
    s.adjustingBlue = 0;
    wheel(*view, 60);
    s.adjustingBlue = 1;
    wheel(*view, 60);
    EXPECT_EQ(s.thresholdBlue, 51.0f);
}

TEST_F(ThresholdAdjustment, UpAndDownStepByTenAndEnterCommits)
{
    AnalysisState& s = f.state();
    s.thresholdBlue = 37.5f;
    // Nothing is adjusted yet: the keys change nothing.
    ASSERT_TRUE(key(cmd::ThresholdUp));
    ASSERT_TRUE(key(cmd::CommitThreshold));
    EXPECT_EQ(s.thresholdBlue, 37.5f);
    EXPECT_TRUE(f.prompts->calls.filter(QStringLiteral("selectGroupNuclei")).isEmpty());

    s.adjustingBlue = 1;
    wheel(*view, 120);
    ASSERT_TRUE(key(cmd::ThresholdUp));
    EXPECT_EQ(s.thresholdBlue, 48.5f);
    ASSERT_TRUE(key(cmd::ThresholdDown));
    ASSERT_TRUE(key(cmd::ThresholdDown));
    EXPECT_EQ(s.thresholdBlue, 28.5f);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(key(cmd::ThresholdDown));
    EXPECT_EQ(s.thresholdBlue, 0.0f);

    s.thresholdBlue = 50.0f;
    ASSERT_TRUE(key(cmd::ThresholdUp));
    ASSERT_TRUE(key(cmd::CommitThreshold));
    EXPECT_EQ(s.adjustingBlue, 0);
    EXPECT_EQ(f.prompts->calls.filter(QStringLiteral("selectGroupNuclei")).size(), 1);
    // Committed: nuclei can be selected again.
    ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
    EXPECT_EQ(s.lastNucleiA, 0);
}

TEST_F(ThresholdAdjustment, TheWheelScrollsTheViewAfterItsStep)
{
    ChildFrm* child = f.frame().currentChild();
    child->showNormal();
    QCoreApplication::processEvents();
    const QSize full = view->size();
    for (int i = 0; i < 6; ++i)
        view->OnZoomIn();
    child->resize(child->size() - full + QSize(200, 150));
    QCoreApplication::processEvents();
    view->repaint();
    ASSERT_TRUE(view->verticalScrollBar()->isVisible());

    f.state().adjustingBlue = 1;
    wheel(*view, -120);
    EXPECT_EQ(f.state().thresholdBlue, 49.0f);
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
    EXPECT_EQ(imaging::DisplayGetTransform(view->GetDocument()->image).scrollY, view->verticalScrollBar()->value());
}

TEST_F(ThresholdAdjustment, SetSpotThresholdsIsOfferedWithANucleusAndWalksTheSpotSteps)
{
    const auto enabled = [&] {
        f.frame().refreshCommands();
        return f.frame().registry().state(cmd::SetSpotThresholds, CommandPlace::Toolbar).enabled;
    };
    EXPECT_FALSE(enabled());
    EXPECT_FALSE(key(cmd::SetSpotThresholds));
    EXPECT_TRUE(f.prompts->calls.filter(QStringLiteral("Threshold")).isEmpty());

    ViewFixture::click(*view, kNucleus[1], Qt::RightButton);  // group B alone will do
    EXPECT_TRUE(enabled());
    f.prompts->greenAnswers = {ScriptedPrompts::ThresholdAnswer::Change};
    ASSERT_TRUE(key(cmd::SetSpotThresholds));
    EXPECT_EQ(f.prompts->greenOffered, std::vector<float>{50.0f});
    EXPECT_EQ(f.state().adjustingGreen, 1);
    EXPECT_EQ(view->fields().spotPromptDone, 1);

    // The green offset now follows the wheel and Enter commits it; its check passes
    // (the nucleus has its spot), so red is adjusted next, and the next Enter ends
    // with the Statistic Summary.
    wheel(*view, -120);
    EXPECT_EQ(f.state().thresholdGreen, 49.0f);
    ASSERT_TRUE(key(cmd::CommitThreshold));
    EXPECT_EQ(f.state().adjustingGreen, 0);
    EXPECT_EQ(f.state().adjustingRed, 1);
    ASSERT_TRUE(key(cmd::CommitThreshold));
    EXPECT_EQ(f.state().adjustingRed, 0);
    ASSERT_NE(view->statisticWindow().statisticDialog(), nullptr);
    EXPECT_TRUE(view->statisticWindow().statisticDialog()->isVisible());
}

TEST(ThresholdImageOpen, ChangingTheDnaThresholdOfANewImageStartsItsAdjustment)
{
    ViewFixture f;
    f.prompts->blueAnswers = {ScriptedPrompts::ThresholdAnswer::Change};
    f.prompts->excludeChecked = 1;
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(f.state().adjustingBlue, 1);
    EXPECT_EQ(f.state().excludeDonutHoles, 1);
    EXPECT_TRUE(f.prompts->calls.filter(QStringLiteral("selectGroupNuclei")).isEmpty());
    // While the DNA threshold is adjusted a left click commits it and selects nothing.
    ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
    EXPECT_EQ(f.state().adjustingBlue, 0);
    EXPECT_EQ(f.state().lastNucleiA, -1);
    EXPECT_EQ(f.prompts->blueOffered, std::vector<float>{50.0f});
    EXPECT_EQ(f.prompts->calls.filter(QStringLiteral("selectGroupNuclei")).size(), 1);
}

}  // namespace
}  // namespace zelvora::test
