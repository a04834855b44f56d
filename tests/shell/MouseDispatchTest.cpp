// Mouse releases over a real view: selection into groups A and B, removal, the
// threshold commits, the spot prompt, and the clicks that must change nothing.

#include "tests/shell/ZelvoraViewTestSupport.h"

#include "analysis/QtUserPrompts.h"
#include "shell/CommandIds.h"
#include "ui/QtDialogRunner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// QtGui's entry for mouse input as the window system hands it in, the one QTest's
// window functions use: Qt makes the double click and blocks the windows behind a
// modal box there.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
QT_END_NAMESPACE

namespace zelvora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The program's own prompts with a runner of their own: real application-modal
// message boxes, each running its own loop.
struct OwnDialogRunner {
    QtDialogRunner runner;
};
class ModalPrompts : private OwnDialogRunner, public QtUserPrompts {
public:
    explicit ModalPrompts(QWidget* parent) : QtUserPrompts(runner, parent) {}
};

// The fixture's prompts, whose answer can come only after a click reached the view.
// Once realMessageBoxes is set, every message box is the program's own, really modal.
class ClickingPrompts : public ScriptedPrompts {
public:
    explicit ClickingPrompts(ZelvoraApp& app) : app_(app) {}
    std::function<void()> duringQuestion;
    bool realMessageBoxes = false;
    Answer messageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon) override
    {
        if (realMessageBoxes) {
            if (!modal_)
                modal_ = std::make_unique<ModalPrompts>(app_.mainFrame());
            return modal_->messageBox(text, caption, buttons, icon);
        }
        if (duringQuestion)
            duringQuestion();
        return ScriptedPrompts::messageBox(text, caption, buttons, icon);
    }

private:
    ZelvoraApp& app_;
    std::unique_ptr<ModalPrompts> modal_;
};

class MouseDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = f.open(FourNuclei());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->ownsPixelMap());
        f.prompts->calls.clear();
        f.notifiedViews.clear();
    }

    ViewFixture f{[](ZelvoraApp& app) { return std::make_unique<ClickingPrompts>(app); }};
    ZelvoraView* view = nullptr;
};

TEST_F(MouseDispatch, LeftSelectsIntoARightIntoBAndASecondClickRemoves)
{
    AnalysisState& s = f.state();
    ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
    ASSERT_EQ(s.lastNucleiA, 0);
    EXPECT_EQ(s.cell(kNucleus[0].x(), kNucleus[0].y()).group, kGroupA);
    EXPECT_EQ(s.lastNucleiB, -1);

    ViewFixture::click(*view, kNucleus[1], Qt::RightButton);
    ASSERT_EQ(s.lastNucleiB, 0);
    EXPECT_EQ(s.cell(kNucleus[1].x(), kNucleus[1].y()).group, kGroupB);
    EXPECT_EQ(s.lastNucleiA, 0);

    // The wrong button over a stored nucleus does nothing.
    ViewFixture::click(*view, kNucleus[0], Qt::RightButton);
    ViewFixture::click(*view, kNucleus[1], Qt::LeftButton);
    EXPECT_EQ(s.lastNucleiA, 0);
    EXPECT_EQ(s.lastNucleiB, 0);

    ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
    EXPECT_EQ(s.lastNucleiA, -1);
    EXPECT_EQ(s.cell(kNucleus[0].x(), kNucleus[0].y()).group, kDna);
    ViewFixture::click(*view, kNucleus[1], Qt::RightButton);
    EXPECT_EQ(s.lastNucleiB, -1);
    // No question was needed for any of these nuclei.
    EXPECT_TRUE(f.prompts->messages.empty());
}

TEST_F(MouseDispatch, BackgroundClicksSelectNothing)
{
    ViewFixture::click(*view, QPoint(2, 2), Qt::LeftButton);
    ViewFixture::click(*view, QPoint(78, 60), Qt::RightButton);
    EXPECT_EQ(f.state().lastNucleiA, -1);
    EXPECT_EQ(f.state().lastNucleiB, -1);
}

TEST_F(MouseDispatch, AClickInAZoomedAndScrolledViewSelectsThePixelUnderTheCursor)
{
    // Two zoom steps and a scroll move the image under the pointer: a mapping that
    // stretched the client area over the image would land elsewhere.
    view->OnZoomIn();
    view->OnZoomIn();
    ASSERT_EQ(imaging::DisplayScroll(view->GetDocument()->image, 0, 0, 60), 0);
    ASSERT_EQ(imaging::DisplayScroll(view->GetDocument()->image, 1, 0, 50), 0);
    ViewFixture::settle(view);
    QPoint pixel;
    ASSERT_TRUE(view->MapToImage(ViewFixture::deviceOf(*view, kNucleus[3]), pixel));
    EXPECT_EQ(pixel, kNucleus[3]);

    ViewFixture::click(*view, kNucleus[3], Qt::LeftButton);
    ASSERT_EQ(f.state().lastNucleiA, 0);
    EXPECT_EQ(f.state().cell(kNucleus[3].x(), kNucleus[3].y()).group, kGroupA);
    EXPECT_EQ(f.state().cell(kNucleus[0].x(), kNucleus[0].y()).group, kDna);
}

TEST(MouseDispatchScrolled, ANucleusInTheLastRowsIsClickedThroughTheScrollBarsBeforeAndAfterAResize)
{
    ViewFixture f;
    SyntheticImage pixels(640, 480);
    pixels.background(16, 12, 12);
    const QPoint corner(620, 460);
    pixels.disc(corner, 14, 180).greenSpot(corner + QPoint(-4, 2), 2, 220).redSpot(corner + QPoint(5, -3), 2, 200);
    ZelvoraView* view = f.open(pixels.image());
    ASSERT_NE(view, nullptr);
    ChildFrm* child = f.frame().currentChild();
    ASSERT_TRUE(child->isMaximized());
    while (view->zoomPercent() * 640 / 100 <= view->width() || view->zoomPercent() * 480 / 100 <= view->height())
        view->OnZoomIn();
    const auto clickCorner = [&] {
        ViewFixture::settle(view);
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        ASSERT_TRUE(view->clientRect().contains(ViewFixture::deviceOf(*view, corner)));
        ViewFixture::click(*view, corner, Qt::LeftButton);
    };
    clickCorner();
    ASSERT_EQ(f.state().lastNucleiA, 0);
    EXPECT_EQ(f.state().cell(corner.x(), corner.y()).group, kGroupA);

    child->showNormal();
    child->resize(child->size() - view->size() + QSize(300, 200));
    clickCorner();
    EXPECT_EQ(f.state().lastNucleiA, -1);
    EXPECT_EQ(f.state().cell(corner.x(), corner.y()).group, kDna);
}

TEST_F(MouseDispatch, WhileAThresholdIsAdjustedALeftClickCommitsItAndARightClickDoesNothing)
{
    struct Case {
        std::int32_t AnalysisState::*flag;
        const char* commit;
        const char* shows;  // what the commit asks or tells: it ran
    };
    const Case cases[] = {
        {&AnalysisState::adjustingBlue, "CommitBlueThreshold", "selectGroupNuclei"},
        // The outlines taken away before the check redraw the view.
        {&AnalysisState::adjustingGreen, "CommitGreenThreshold", "refreshViews"},
        {&AnalysisState::adjustingRed, "CommitRedThreshold", "refreshViews"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commit);
        f.prompts->calls.clear();
        f.notifiedViews.clear();
        f.state().*c.flag = 1;
        ViewFixture::click(*view, kNucleus[0], Qt::RightButton);
        EXPECT_THAT(f.prompts->calls, IsEmpty());
        EXPECT_EQ(f.state().*c.flag, 1);
        ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
        EXPECT_EQ(f.state().*c.flag, 0);
        EXPECT_TRUE(f.prompts->calls.contains(QString::fromLatin1(c.shows))) << f.prompts->calls.join(' ').toStdString();
        // Whatever the commit told went to this view's windows.
        for (const ZelvoraView* notified : f.notifiedViews)
            EXPECT_EQ(notified, view);
        EXPECT_EQ(f.state().lastNucleiA, -1);
        EXPECT_EQ(f.state().lastNucleiB, -1);
        f.state().adjustingBlue = 0;
        f.state().adjustingGreen = 0;
        f.state().adjustingRed = 0;
    }
}

TEST_F(MouseDispatch, TheSpotPromptComesOncePerViewAndOnlyWithANucleus)
{
    const QPoint device = ViewFixture::deviceOf(*view, QPoint(2, 2));
    ViewFixture::doubleClickAt(*view, device);
    EXPECT_TRUE(f.prompts->messages.empty()) << "no nucleus selected yet";

    ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
    ASSERT_EQ(f.state().lastNucleiA, 0);
    f.prompts->answers = {UserPrompts::Answer::Ok};
    ViewFixture::doubleClickAt(*view, device);
    ASSERT_EQ(f.prompts->messages.size(), 1u);
    EXPECT_EQ(f.prompts->messages[0].text,
              QStringLiteral("Revise Spot Detection Threshold? [Y]/N? ([Y]=Revise; N=Accept default)."));
    EXPECT_EQ(f.prompts->messages[0].caption, QStringLiteral("Spot Threshold ?"));
    EXPECT_EQ(f.prompts->messages[0].buttons, UserPrompts::Buttons::OkCancel);
    EXPECT_EQ(f.prompts->messages[0].icon, UserPrompts::Icon::Warning);
    // Set Spot Thresholds ran: the green and then the red spot threshold were asked.
    EXPECT_EQ(f.prompts->greenOffered.size(), 1u);
    EXPECT_EQ(f.prompts->redOffered.size(), 1u);
    EXPECT_EQ(view->fields().spotPromptDone, 1);

    ViewFixture::doubleClickAt(*view, device);
    EXPECT_EQ(f.prompts->messages.size(), 1u);
}

TEST_F(MouseDispatch, CancelAtTheSpotPromptRunsNothingButStillEndsTheOffer)
{
    ViewFixture::click(*view, kNucleus[2], Qt::RightButton);
    f.prompts->answers = {UserPrompts::Answer::Cancel};
    ViewFixture::doubleClickAt(*view, QPoint(1, 1));
    EXPECT_EQ(f.prompts->messages.size(), 1u);
    EXPECT_THAT(f.prompts->greenOffered, IsEmpty());  // no Set Spot Thresholds
    EXPECT_THAT(f.prompts->redOffered, IsEmpty());
    EXPECT_EQ(view->fields().spotPromptDone, 1);
}

TEST_F(MouseDispatch, ADoubleClickIsNoSecondPressInZoomMode)
{
    // Press, release, double click, release: the double click neither restarts the
    // press time nor reaches the zoom tool, so the second release is timed from
    // the first press.
    std::int64_t now = 1000;
    view->setClock([&now] { return now; });
    view->fields().zoomMode = 1;
    const QPoint device = ViewFixture::deviceOf(*view, QPoint(2, 2));
    ViewFixture::send(*view, QEvent::MouseButtonPress, device, Qt::LeftButton, Qt::LeftButton);
    const std::int32_t zoom = view->zoomPercent();
    ASSERT_NE(zoom, 125) << "the press reaches the zoom tool";
    now = 1100;
    ViewFixture::send(*view, QEvent::MouseButtonRelease, device, Qt::LeftButton);
    now = 1200;
    ViewFixture::send(*view, QEvent::MouseButtonDblClick, device, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(view->buttonDownTime(), 1000);
    now = 1250;
    ViewFixture::send(*view, QEvent::MouseButtonRelease, device, Qt::LeftButton);
    EXPECT_EQ(view->buttonUpTime(), 1250);
    EXPECT_EQ(view->zoomPercent(), zoom);
}

TEST_F(MouseDispatch, AClickWhileAQuestionIsUpDoesNothing)
{
    auto* prompts = static_cast<ClickingPrompts*>(f.prompts);
    ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
    ASSERT_EQ(f.state().lastNucleiA, 0);

    prompts->answers = {UserPrompts::Answer::Cancel};
    int clicks = 0;
    prompts->duringQuestion = [&] {
        ++clicks;
        ViewFixture::click(*view, kNucleus[1], Qt::LeftButton);
        ViewFixture::click(*view, kNucleus[2], Qt::RightButton);
        ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
    };
    ViewFixture::doubleClickAt(*view, QPoint(1, 1));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.state().lastNucleiA, 0);
    EXPECT_EQ(f.state().lastNucleiB, -1);
    EXPECT_EQ(f.state().cell(kNucleus[1].x(), kNucleus[1].y()).group, kDna);
}

TEST_F(MouseDispatch, ADoubleClickOnTheFirstNucleusTakesItBackOutAndThenAsks)
{
    // The first release selects the nucleus, so the question is due at the double
    // click; the second release removes it again before the question comes.
    std::int32_t lastAWhenAsked = 99;
    auto* prompts = static_cast<ClickingPrompts*>(f.prompts);
    prompts->answers = {UserPrompts::Answer::Cancel};
    prompts->duringQuestion = [&] { lastAWhenAsked = f.state().lastNucleiA; };
    ViewFixture::doubleClickAt(*view, ViewFixture::deviceOf(*view, kNucleus[0]));
    EXPECT_EQ(prompts->messages.size(), 1u);
    EXPECT_EQ(lastAWhenAsked, -1);
    EXPECT_EQ(f.state().lastNucleiA, -1);
    EXPECT_EQ(f.state().cell(kNucleus[0].x(), kNucleus[0].y()).group, kDna);
    EXPECT_EQ(view->fields().spotPromptDone, 1);
}

// Stands in for the user at every modal message box: once one is up and the mouse is
// done with (ready), it notes what the box asks and the groups at that moment, then
// clicks the answer.
class MessageBoxAnswerer {
public:
    struct Shown {
        QString caption;
        QString text;
        bool applicationModal;
        std::int32_t lastNucleiA;
        std::int32_t lastNucleiB;
    };
    std::vector<Shown> shown;

    MessageBoxAnswerer(const AnalysisState& state, QMessageBox::StandardButton answer, std::function<bool()> ready)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, &state, answer, ready = std::move(ready)] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() || !ready())
                return;
            shown.push_back({box->windowTitle(), box->text(), box->windowModality() == Qt::ApplicationModal,
                             state.lastNucleiA, state.lastNucleiB});
            if (QAbstractButton* button = box->button(answer))
                button->click();
            else
                box->reject();
        });
        timer_.start(0);
    }

private:
    QTimer timer_;
};

// A double click of button over an image pixel, handed to the view's window the way
// the window system hands it in: press, release, press, release, the second press
// close enough in time and place for Qt to make it a double click. One event per
// turn of the event loop, each turn queuing the next before it hands its event in,
// so that a box shown on the way meets the events still to come in its own loop, as
// a user's quick double click does.
class WindowSystemDoubleClick {
public:
    WindowSystemDoubleClick(ZelvoraView& view, QPoint pixel, Qt::MouseButton button)
        : window_(view.window()->windowHandle()), button_(button)
    {
        const QPoint device = ViewFixture::deviceOf(view, pixel);
        local_ = QPointF(view.mapTo(view.window(), device));
        global_ = QPointF(view.mapToGlobal(device));
        // Far from any earlier press, so that only this pair makes a double click.
        static int clock = 0;
        clock += 100000;
        timestamp_ = clock;
        next(0);
    }
    [[nodiscard]] bool delivered() const { return step_ == 4; }

private:
    void next(int step)
    {
        QTimer::singleShot(0, &context_, [this, step] {
            if (step < 3)
                next(step + 1);
            const bool press = step % 2 == 0;
            qt_handleMouseEvent(window_, local_, global_, press ? Qt::MouseButtons(button_) : Qt::NoButton, button_,
                                press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, Qt::NoModifier,
                                timestamp_ + 40 * step);
            // A box shown by an earlier event returns here only after the later ones.
            step_ = std::max(step_, step + 1);
        });
    }

    QObject context_;
    QWindow* window_;
    Qt::MouseButton button_;
    QPointF local_;
    QPointF global_;
    int timestamp_ = 0;
    int step_ = 0;
};

// Runs the event loop until the double click is handed in and what it queued has run:
// each further round sends what the one before it posted.
void runDoubleClick(const WindowSystemDoubleClick& click)
{
    for (int round = 0; round < 100 && !click.delivered(); ++round)
        QCoreApplication::processEvents();
    for (int round = 0; round < 8; ++round)
        QCoreApplication::processEvents();
}

TEST_F(MouseDispatch, ARealDoubleClickLeavesTheGroupsAsTheyWereAndAsksAfterItsLastRelease)
{
    AnalysisState& s = f.state();
    ASSERT_NE(view->window()->windowHandle(), nullptr);
    static_cast<ClickingPrompts*>(f.prompts)->realMessageBoxes = true;
    ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
    ViewFixture::click(*view, kNucleus[1], Qt::RightButton);
    ASSERT_EQ(s.lastNucleiA, 0);
    ASSERT_EQ(s.lastNucleiB, 0);
    const std::optional<QByteArray> before = view->GetDocument()->analysisFileBytes();
    ASSERT_TRUE(before.has_value());

    struct Case {
        const char* name;
        Qt::MouseButton button;
        QPoint nucleus;
        std::int32_t promptDoneBefore;
        QMessageBox::StandardButton answer;
        std::size_t shown;
        bool setSpotThresholds;  // Set Spot Thresholds runs
    };
    const Case cases[] = {
        {"left, OK", Qt::LeftButton, kNucleus[2], 0, QMessageBox::Ok, 1, true},
        {"left, Cancel", Qt::LeftButton, kNucleus[2], 0, QMessageBox::Cancel, 1, false},
        // Only the left button's double click asks.
        {"right", Qt::RightButton, kNucleus[3], 0, QMessageBox::Ok, 0, false},
        // No question due: the two clicks alone, as ever.
        {"left, already answered", Qt::LeftButton, kNucleus[2], 1, QMessageBox::Ok, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->fields().spotPromptDone = c.promptDoneBefore;
        // Set Spot Thresholds in an earlier case switched the question off.
        s.spotPromptOff = 0;
        f.prompts->greenOffered.clear();
        std::unique_ptr<WindowSystemDoubleClick> click;
        MessageBoxAnswerer user(s, c.answer, [&click] { return click && click->delivered(); });
        click = std::make_unique<WindowSystemDoubleClick>(*view, c.nucleus, c.button);
        runDoubleClick(*click);
        EXPECT_TRUE(click->delivered());

        // The first release selected the nucleus and the second removed it again.
        EXPECT_EQ(view->GetDocument()->analysisFileBytes(), before);
        EXPECT_EQ(s.lastNucleiA, 0);
        EXPECT_EQ(s.lastNucleiB, 0);
        EXPECT_EQ(s.cell(c.nucleus.x(), c.nucleus.y()).group, kDna);
        ASSERT_EQ(user.shown.size(), c.shown);
        if (c.shown != 0) {
            EXPECT_EQ(user.shown[0].caption, QStringLiteral("Spot Threshold ?"));
            EXPECT_EQ(user.shown[0].text,
                      QStringLiteral("Revise Spot Detection Threshold? [Y]/N? ([Y]=Revise; N=Accept default)."));
            EXPECT_TRUE(user.shown[0].applicationModal);
            // Asked once both releases had taken the click path.
            EXPECT_EQ(user.shown[0].lastNucleiA, 0);
            EXPECT_EQ(user.shown[0].lastNucleiB, 0);
            EXPECT_EQ(view->fields().spotPromptDone, 1);
        } else {
            EXPECT_EQ(view->fields().spotPromptDone, c.promptDoneBefore);
        }
        // Set Spot Thresholds asks for the green spot threshold first.
        EXPECT_EQ(f.prompts->greenOffered.size(), c.setSpotThresholds ? 1u : 0u);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(MouseDispatch, ANewWindowOntoTheImageKeepsItsNucleiAndEitherWindowRemovesThem)
{
    AnalysisState& s = f.state();
    ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
    ViewFixture::click(*view, kNucleus[1], Qt::RightButton);
    ASSERT_EQ(s.lastNucleiA, 0);
    s.thresholdBlue = 60.0f;
    s.excludeDonutHoles = 1;
    const std::optional<QByteArray> before = view->GetDocument()->analysisFileBytes();
    ASSERT_TRUE(before.has_value());

    ASSERT_TRUE(f.frame().registry().execute(cmd::WindowNew));
    ZelvoraView* second = f.currentView();
    ASSERT_NE(second, view);
    ASSERT_EQ(second->GetDocument(), view->GetDocument());

    // The same image, the same analysis: groups, thresholds and flag as they were.
    EXPECT_EQ(view->GetDocument()->analysisFileBytes(), before);
    EXPECT_EQ(s.cell(kNucleus[0].x(), kNucleus[0].y()).group, kGroupA);
    EXPECT_EQ(s.cell(kNucleus[1].x(), kNucleus[1].y()).group, kGroupB);
    ViewFixture::settle(second);
    ViewFixture::click(*second, kNucleus[0], Qt::LeftButton);
    EXPECT_EQ(s.lastNucleiA, -1);
    ViewFixture::click(*view, kNucleus[1], Qt::RightButton);
    EXPECT_EQ(s.lastNucleiB, -1);
    // The nucleus can be selected anew afterwards.
    ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
    EXPECT_EQ(s.lastNucleiA, 0);
}

TEST_F(MouseDispatch, AWindowOfAnotherImageSelectsNothingAndLeavesTheMapAlone)
{
    ZelvoraView* other = f.open(FourNuclei());
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, view);
    // The map now belongs to the second image; the first window selects nothing.
    EXPECT_TRUE(other->ownsPixelMap());
    EXPECT_FALSE(view->ownsPixelMap());
    const AnalysisState& s = f.state();
    const std::int32_t width = s.imageWidth;
    ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
    ViewFixture::move(*view, kNucleus[0]);
    EXPECT_EQ(s.lastNucleiA, -1);
    EXPECT_EQ(s.imageWidth, width);
    EXPECT_EQ(f.frame().messageText(), QStringLiteral("RGB(40,35)=(12,12,180)"));
}

TEST_F(MouseDispatch, InZoomModeOnlyAShortPressSelects)
{
    std::int64_t now = 1000;
    view->setClock([&] { return now; });
    view->fields().zoomMode = 1;
    const QPoint device = ViewFixture::deviceOf(*view, kNucleus[0]);
    ViewFixture::send(*view, QEvent::MouseButtonPress, device, Qt::LeftButton, Qt::LeftButton);
    // The zoom tool moved the image: find the nucleus again.
    ViewFixture::settle(view);
    const QPoint after = ViewFixture::deviceOf(*view, kNucleus[0]);
    now += 310;
    ViewFixture::send(*view, QEvent::MouseButtonRelease, after, Qt::LeftButton);
    EXPECT_EQ(f.state().lastNucleiA, -1);

    ViewFixture::send(*view, QEvent::MouseButtonPress, after, Qt::LeftButton, Qt::LeftButton);
    ViewFixture::settle(view);
    const QPoint again = ViewFixture::deviceOf(*view, kNucleus[0]);
    now += 300;
    ViewFixture::send(*view, QEvent::MouseButtonRelease, again, Qt::LeftButton);
    EXPECT_EQ(f.state().lastNucleiA, 0);
}

TEST_F(MouseDispatch, InZoomModeTheRightButtonStillPicksGroupBAndZoomsNothing)
{
    // The right button has no press-time test: a long right press selects too.
    std::int64_t now = 1000;
    view->setClock([&now] { return now; });
    view->fields().zoomMode = 1;
    const std::int32_t zoom = view->zoomPercent();
    const QPoint device = ViewFixture::deviceOf(*view, kNucleus[1]);
    const auto rightClick = [&] {
        ViewFixture::send(*view, QEvent::MouseButtonPress, device, Qt::RightButton, Qt::RightButton);
        now += 1000;
        ViewFixture::send(*view, QEvent::MouseButtonRelease, device, Qt::RightButton);
        ViewFixture::settle(view);
        EXPECT_EQ(view->zoomPercent(), zoom);
        EXPECT_EQ(ViewFixture::deviceOf(*view, kNucleus[1]), device) << "the image did not move";
    };
    rightClick();
    ASSERT_EQ(f.state().lastNucleiB, 0);
    EXPECT_EQ(f.state().cell(kNucleus[1].x(), kNucleus[1].y()).group, kGroupB);
    EXPECT_EQ(f.state().lastNucleiA, -1);
    rightClick();
    EXPECT_EQ(f.state().lastNucleiB, -1);
    EXPECT_EQ(f.state().cell(kNucleus[1].x(), kNucleus[1].y()).group, kDna);
}

TEST_F(MouseDispatch, ThePressAndClickCursorsLastOnlyUntilTheNextMove)
{
    const auto shape = [this] { return view->cursor().shape(); };
    const QPoint device = ViewFixture::deviceOf(*view, kNucleus[0]);
    ViewFixture::send(*view, QEvent::MouseButtonPress, device, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(shape(), Qt::CrossCursor);
    ViewFixture::send(*view, QEvent::MouseMove, device + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(shape(), Qt::CrossCursor) << "dragging keeps the cross";
    ViewFixture::send(*view, QEvent::MouseButtonRelease, device, Qt::LeftButton);
    ASSERT_EQ(f.state().lastNucleiA, 0);
    EXPECT_EQ(shape(), Qt::SizeHorCursor);

    ViewFixture::move(*view, QPoint(2, 2));
    EXPECT_EQ(shape(), Qt::ArrowCursor);
    EXPECT_FALSE(view->testAttribute(Qt::WA_SetCursor)) << "the window's own cursor, not a copy of it";

    // While a threshold is adjusted every move shows the vertical resize cursor, and
    // the first move after the commit gives the arrow back.
    f.state().adjustingBlue = 1;
    ViewFixture::move(*view, QPoint(3, 3));
    EXPECT_EQ(shape(), Qt::SizeVerCursor);
    f.state().adjustingBlue = 0;
    ViewFixture::move(*view, QPoint(4, 4));
    EXPECT_EQ(shape(), Qt::ArrowCursor);

    // The right button leaves the cursor alone.
    ViewFixture::click(*view, kNucleus[1], Qt::RightButton);
    ASSERT_EQ(f.state().lastNucleiB, 0);
    EXPECT_EQ(shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace zelvora::test
