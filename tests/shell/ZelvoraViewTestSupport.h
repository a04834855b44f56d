#pragma once
// Shared pieces of the view tests: a started application whose questions are
// answered by a script that also records what the operations tell each view, and
// helpers that open images in it and send mouse events to a view.

#include "tests/shell/FrameTestSupport.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisState.h"
#include "shell/ChildFrm.h"
#include "shell/MainFrm.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"
#include "tests/support/ImageWriter.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SyntheticImage.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMouseEvent>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zelvora::test {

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

// The notifications of one view: each is recorded by the fixture's scripted prompts,
// the view noted in notified, and passed on to the view's own, so the windows of the
// view an operation ran for redraw, get their Statistic Summary made and filled, and
// run their waiting export as in the program.
class PassedOnNotifications final : public AnalysisNotifications {
public:
    PassedOnNotifications(ScriptedPrompts& record, std::vector<const ZelvoraView*>& notified,
                          const ZelvoraView& view, AnalysisNotifications& own)
        : record_(record), notified_(notified), view_(view), own_(own)
    {
    }
    void refreshViews() override
    {
        note();
        record_.refreshViews();
        own_.refreshViews();
    }
    void ensureStatisticWindow() override
    {
        note();
        record_.ensureStatisticWindow();
        own_.ensureStatisticWindow();
    }
    void setStatisticMethod(Method method) override
    {
        note();
        record_.setStatisticMethod(method);
        own_.setStatisticMethod(method);
    }
    void showStatisticSummary(const StatisticGrid& grid) override
    {
        note();
        record_.showStatisticSummary(grid);
        own_.showStatisticSummary(grid);
    }
    void runWaitingExport() override
    {
        note();
        record_.runWaitingExport();
        own_.runWaitingExport();
    }

private:
    void note() { notified_.push_back(&view_); }

    ScriptedPrompts& record_;
    std::vector<const ZelvoraView*>& notified_;
    const ZelvoraView& view_;
    AnalysisNotifications& own_;
};

// An application made and started as the program does it, with its own wiring and
// engine, whose questions are answered by a script.
class ViewFixture {
public:
    using MakePrompts = std::function<std::unique_ptr<ScriptedPrompts>(ZelvoraApp& app)>;

    // The questions go to the script makePrompts makes (ScriptedPrompts when not
    // given), from the start; it records every view's notifications, which go on to
    // the view's own. more, when given, adds the test's other seams.
    explicit ViewFixture(const MakePrompts& makePrompts = {}, const StartedApp::AddSeams& more = {})
        : app({}, true, [this, makePrompts, more](ZelvoraApp::Seams& seams) {
              seams.makePrompts = [this, makePrompts](ZelvoraApp& started) -> std::unique_ptr<UserPrompts> {
                  std::unique_ptr<ScriptedPrompts> scripted =
                      makePrompts ? makePrompts(started) : std::make_unique<ScriptedPrompts>();
                  prompts = scripted.get();
                  return scripted;
              };
              seams.viewNotifications = [this](ZelvoraView& view, AnalysisNotifications& own) {
                  return std::make_unique<PassedOnNotifications>(*prompts, notifiedViews, view, own);
              };
              if (more)
                  more(seams);
          })
    {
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
    // Two windows, each on an image of pixels of its own, tiled side by side so that
    // both are seen and drawn, the first one current: {first, second}, or nulls when
    // they could not be made so.
    std::pair<ZelvoraView*, ZelvoraView*> openTwoWithTheFirstCurrent(const QImage& pixels)
    {
        ZelvoraView* first = open(pixels);
        ZelvoraView* second = open(pixels);
        if (first == nullptr || second == nullptr || first == second || frame().children().front()->view() != first)
            return {nullptr, nullptr};
        frame().mdiArea()->tileSubWindows();
        frame().mdiArea()->setActiveSubWindow(frame().children().front());
        QCoreApplication::processEvents();
        if (currentView() != first)
            return {nullptr, nullptr};
        return {first, second};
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

    // Set while the application starts: declared before it, so that their own
    // initialisers do not run after and clear them.
    ScriptedPrompts* prompts = nullptr;
    // The view of every notification so far, in order.
    std::vector<const ZelvoraView*> notifiedViews;
    StartedApp app;
    ImageWriter writer;
};

}  // namespace zelvora::test
