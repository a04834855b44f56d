#pragma once
// Shared pieces of the view tests: a started application whose questions are
// answered by a script, whose engine's threshold workflow records its steps, and
// helpers that open images in it and send mouse events to a view.

#include "tests/shell/FrameTestSupport.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisState.h"
#include "core/ThresholdWorkflow.h"
#include "shell/ChildFrm.h"
#include "shell/MainFrm.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"
#include "tests/support/ImageWriter.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SyntheticImage.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelvora::test {

// Records each step of the engine's threshold workflow as "<step>" with the view
// it ran for (its fields) and that view's document image. The steps themselves run
// only once runSteps is set (a test that wants the real workflow from then on).
class RecordingThresholdSteps : public ThresholdWorkflow {
public:
    struct Call {
        std::string step;
        const ViewFields* view;
        imaging::ImageHandle image;
    };
    std::vector<Call> calls;
    bool runSteps = false;

    explicit RecordingThresholdSteps(AnalysisEngine& engine) : ThresholdWorkflow(engine) {}

    void DnaThresholdStep(const AnalysedView& view) override
    {
        if (record("DnaThresholdStep", view))
            ThresholdWorkflow::DnaThresholdStep(view);
    }
    void CommitBlueThreshold(const AnalysedView& view) override
    {
        if (record("CommitBlueThreshold", view))
            ThresholdWorkflow::CommitBlueThreshold(view);
    }
    void CommitGreenThreshold(const AnalysedView& view) override
    {
        if (record("CommitGreenThreshold", view))
            ThresholdWorkflow::CommitGreenThreshold(view);
    }
    void CommitRedThreshold(const AnalysedView& view) override
    {
        if (record("CommitRedThreshold", view))
            ThresholdWorkflow::CommitRedThreshold(view);
    }
    void OnSetSpotThresholds(const AnalysedView& view) override
    {
        if (record("OnSetSpotThresholds", view))
            ThresholdWorkflow::OnSetSpotThresholds(view);
    }

    [[nodiscard]] std::vector<std::string> steps() const
    {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.step);
        return out;
    }

private:
    // Notes the step; true when it is to run as well.
    bool record(const char* step, const AnalysedView& view)
    {
        calls.push_back({step, &view.fields(), view.documentImage()});
        return runSteps;
    }
};

// Four round nuclei (DNA 150..190 on a background of 16) with a green and a red
// spot each, far enough apart and large enough to be taken without a question.
inline QImage FourNuclei()
{
    SyntheticImage image(160, 120);
    image.background(16, 12, 12);
    const QPoint centres[] = {{40, 35}, {115, 35}, {40, 85}, {115, 85}};
    const int dna[] = {180, 160, 170, 190};
    for (int i = 0; i < 4; ++i) {
        image.disc(centres[i], 14, dna[i]);
        image.greenSpot(centres[i] + QPoint(-4, 2), 2, 220);
        image.redSpot(centres[i] + QPoint(5, -3), 2, 200);
    }
    return image.image();
}
inline const QPoint kNucleus[] = {{40, 35}, {115, 35}, {40, 85}, {115, 85}};

// The notifications of one view: each is recorded by the application's scripted
// prompts (when they are) and passed on to the view's own, so the windows of the view
// an operation ran for redraw, get their Statistic Summary made and filled, and run
// their waiting export as in the program.
class PassedOnNotifications final : public AnalysisNotifications {
public:
    PassedOnNotifications(ZelvoraApp& app, AnalysisNotifications& own) : app_(app), own_(own) {}
    void refreshViews() override
    {
        if (AnalysisNotifications* record = recorder())
            record->refreshViews();
        own_.refreshViews();
    }
    void ensureStatisticWindow() override
    {
        if (AnalysisNotifications* record = recorder())
            record->ensureStatisticWindow();
        own_.ensureStatisticWindow();
    }
    void setStatisticMethod(Method method) override
    {
        if (AnalysisNotifications* record = recorder())
            record->setStatisticMethod(method);
        own_.setStatisticMethod(method);
    }
    void showStatisticSummary(const StatisticGrid& grid) override
    {
        if (AnalysisNotifications* record = recorder())
            record->showStatisticSummary(grid);
        own_.showStatisticSummary(grid);
    }
    void runWaitingExport() override
    {
        if (AnalysisNotifications* record = recorder())
            record->runWaitingExport();
        own_.runWaitingExport();
    }

private:
    // Asked at each call: a test may give the application other prompts meanwhile.
    [[nodiscard]] AnalysisNotifications* recorder() const
    {
        return dynamic_cast<AnalysisNotifications*>(app_.prompts());
    }

    ZelvoraApp& app_;
    AnalysisNotifications& own_;
};

class ViewFixture {
public:
    using MakePrompts = std::function<std::unique_ptr<ScriptedPrompts>(ZelvoraApp& app)>;

    // The engine's threshold workflow records its steps; parts, when given, may
    // change the engine's parts further before it is made. The questions go to the
    // script makePrompts makes (ScriptedPrompts when not given), from the start; it
    // records every view's notifications, which go on to the view's own.
    explicit ViewFixture(const std::function<void(AnalysisEngine::Parts& parts)>& parts = {},
                         const MakePrompts& makePrompts = {})
        : app({}, true, [&](ZelvoraApp& started) {
              AnalysisEngine::Parts made;
              made.thresholds = [](AnalysisEngine& engine) {
                  return std::make_unique<RecordingThresholdSteps>(engine);
              };
              if (parts)
                  parts(made);
              started.hooks().makeEngine = [made](UserPrompts& userPrompts) {
                  return std::make_unique<AnalysisEngine>(userPrompts, made);
              };
              started.hooks().viewNotifications = [&started](ZelvoraView&, AnalysisNotifications& own) {
                  return std::make_unique<PassedOnNotifications>(started, own);
              };
              started.hooks().makePrompts = [this, &started, makePrompts]() -> std::unique_ptr<UserPrompts> {
                  std::unique_ptr<ScriptedPrompts> scripted =
                      makePrompts ? makePrompts(started) : std::make_unique<ScriptedPrompts>();
                  prompts = scripted.get();
                  return scripted;
              };
          })
    {
        steps = dynamic_cast<RecordingThresholdSteps*>(&app->engine()->thresholds());
    }

    [[nodiscard]] AnalysisState& state() { return app.state(); }
    [[nodiscard]] MainFrm& frame() { return *app->mainFrame(); }
    [[nodiscard]] ZelvoraView* currentView() { return frame().currentView(); }

    // Writes pixels to a file and opens it from the current view; the view that
    // shows it.
    ZelvoraView* open(const QImage& pixels, ImageFileKind kind = ImageFileKind::Bmp24)
    {
        const QString path = writer.write(pixels, kind);
        EXPECT_FALSE(path.isEmpty());
        return openPath(path);
    }
    ZelvoraView* openPath(const QString& path)
    {
        ZelvoraView* view = currentView();
        EXPECT_NE(view, nullptr);
        if (view == nullptr)
            return nullptr;
        view->OpenImage(path);
        ZelvoraView* shown = currentView();
        settle(shown);
        return shown;
    }

    // Lets the window take its final size and draws it, so that the image's
    // display transform is the one on screen.
    static void settle(ZelvoraView* view)
    {
        QCoreApplication::processEvents();
        if (view != nullptr)
            view->repaint();
    }

    // The drawing-area point over the centre of an image pixel.
    static QPoint deviceOf(ZelvoraView& view, QPoint pixel)
    {
        return imaging::DisplayImageToDevice(view.GetDocument()->image, pixel);
    }

    static void send(ZelvoraView& view, QEvent::Type type, QPoint device, Qt::MouseButton button,
                     Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(device), QPointF(view.mapToGlobal(device)), button, buttons, modifiers);
        QCoreApplication::sendEvent(&view, &event);
    }
    // A press and a release of button over an image pixel.
    static void click(ZelvoraView& view, QPoint pixel, Qt::MouseButton button)
    {
        const QPoint device = deviceOf(view, pixel);
        send(view, QEvent::MouseButtonPress, device, button, button);
        send(view, QEvent::MouseButtonRelease, device, button);
    }
    // A double click of button at a drawing-area point as the view gets it: press,
    // release, double click, release; then what the last release queued (the spot
    // question) runs.
    static void doubleClickAt(ZelvoraView& view, QPoint device, Qt::MouseButton button = Qt::LeftButton)
    {
        send(view, QEvent::MouseButtonPress, device, button, button);
        send(view, QEvent::MouseButtonRelease, device, button);
        send(view, QEvent::MouseButtonDblClick, device, button, button);
        send(view, QEvent::MouseButtonRelease, device, button);
        QCoreApplication::processEvents();
    }
    static void move(ZelvoraView& view, QPoint pixel)
    {
        send(view, QEvent::MouseMove, deviceOf(view, pixel), Qt::NoButton);
    }

    // Set while the application starts: declared before it, so that its own
    // initialiser does not run after and clear it.
    ScriptedPrompts* prompts = nullptr;
    StartedApp app;
    RecordingThresholdSteps* steps = nullptr;
    ImageWriter writer;
};

}  // namespace zelvora::test
