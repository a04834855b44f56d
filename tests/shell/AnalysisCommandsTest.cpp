// The analysis commands of a real view: which toolbar buttons are offered and shown
// pressed, the channel toggles repainting the document image, the help commands
// each opening its own window, and the zoom tool of zoom mode.

#include "tests/shell/ZelvoraViewTestSupport.h"

#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace zelvora::test {
namespace {

// Every analysis method command; with the groups of a freshly opened image still empty, each must
// be disabled on the toolbar.
constexpr int kMethodIds[] = {cmd::Top5Bot20,     cmd::Top5Bot40,          cmd::Top20Bot20,        cmd::Top20Bot40,
                              cmd::Top40Bot40,    cmd::SpotIntensity,      cmd::SpotArea,          cmd::SpotIntegrate,
                              cmd::ColocalizationArea, cmd::ColocalizationRed, cmd::ColocalizationGreen};

// Each test opens FourNuclei in a fresh ViewFixture and keeps the resulting view.
class AnalysisCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = f.open(FourNuclei());
        ASSERT_NE(view, nullptr);
    }

    // The command's state as the toolbar shows it: enabled, checkable and checked.
    CommandState button(int id) { return f.frame().registry().state(id, CommandPlace::Toolbar); }

    // Reads the document's image, which the channel toggles repaint, and expects the read itself
    // to succeed.
    [[nodiscard]] imaging::PixelValue shown(QPoint at) const
    {
        imaging::PixelValue p{};
        EXPECT_EQ(imaging::PixelRead(view->GetDocument()->image, at.x(), at.y(), p), 0);
        return p;
    }

    ViewFixture f;
    ZelvoraView* view = nullptr;
};

TEST_F(AnalysisCommands, WithEmptyGroupsTheMethodsAreOffThenTheTogglesOnAndPressedByTheirFlags)
{
    for (const int id : kMethodIds)
        EXPECT_FALSE(button(id).enabled) << id;

    struct Toggle {
        int id;
        bool pressedAtFirst;
        std::int32_t* flag;
    };
    // The three channel toggles start pressed and the rest start unpressed; each toggle is tied to
    // the view field or state flag it sets.
    const Toggle toggles[] = {
        {cmd::TurnOnRed, true, &view->fields().showRed},
        {cmd::TurnOnGreen, true, &view->fields().showGreen},
        {cmd::TurnOnBlue, true, &view->fields().showBlue},
        {cmd::Zoom, false, &view->fields().zoomMode},
        {cmd::ShowDoublePositive, false, &f.state().showDoublePositive},
        {cmd::TagGreenPositive, false, &f.state().tagGreenPositive},
        {cmd::TagRedPositive, false, &f.state().tagRedPositive},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.id);
        EXPECT_TRUE(button(t.id).enabled);
        EXPECT_TRUE(button(t.id).checkable);
        EXPECT_EQ(button(t.id).checked, t.pressedAtFirst);
        // Running the command flips the flag between 0 and 1 and the pressed state of every
        // toolbar action for it. The second run restores the start, so the next toggle begins from
        // its default.
        ASSERT_TRUE(f.frame().registry().execute(t.id));
        EXPECT_EQ(*t.flag, t.pressedAtFirst ? 0 : 1);
        EXPECT_EQ(button(t.id).checked, !t.pressedAtFirst);
        for (QAction* action : f.frame().registry().actions(t.id, CommandPlace::Toolbar))
            EXPECT_EQ(action->isChecked(), !t.pressedAtFirst);
        ASSERT_TRUE(f.frame().registry().execute(t.id));
        EXPECT_EQ(button(t.id).checked, t.pressedAtFirst);
    }
}

TEST_F(AnalysisCommands, ChannelTogglesRepaintTheImageOfTheView)
{
    // A left click on the first nucleus selects it into group A as number 0.
    ViewFixture::click(*view, kNucleus[0], Qt::LeftButton);
    ASSERT_EQ(f.state().lastNucleiA, 0);
    const QPoint background(2, 2);
    const PixelInfo& bg = f.state().cell(background.x(), background.y());
    const PixelInfo& inside = f.state().cell(kNucleus[0].x(), kNucleus[0].y());
    // The clicked point must lie inside the nucleus, not on its edge.
    ASSERT_EQ(inside.isEdge, 0);

    // With blue and red off, the image shows only the green value stored in each pixel's info.
    ASSERT_TRUE(f.frame().registry().execute(cmd::TurnOnBlue));
    ASSERT_TRUE(f.frame().registry().execute(cmd::TurnOnRed));
    EXPECT_EQ(shown(background), (imaging::PixelValue{0, std::uint8_t(bg.green), 0}));
    EXPECT_EQ(shown(kNucleus[0]), (imaging::PixelValue{0, std::uint8_t(inside.green), 0}));
    // With both on again, the background shows all three stored channels, while the selected
    // nucleus is expected with blue 0 beside its green and red.
    ASSERT_TRUE(f.frame().registry().execute(cmd::TurnOnBlue));
    ASSERT_TRUE(f.frame().registry().execute(cmd::TurnOnRed));
    EXPECT_EQ(shown(background), (imaging::PixelValue{std::uint8_t(bg.blue), std::uint8_t(bg.green),
                                                      std::uint8_t(bg.red)}));
    EXPECT_EQ(shown(kNucleus[0]), (imaging::PixelValue{0, std::uint8_t(inside.green), std::uint8_t(inside.red)}));
}

TEST_F(AnalysisCommands, EachHelpCommandOpensItsOwnWindowOverTheMainWindow)
{
    struct Case {
        int id;
        const char* menuText;
        const char* prompt;
        const char* type;
        const char* caption;
    };
    const Case cases[] = {
        {cmd::AboutDonutHole, "&About DNA Threshold", "About Donut Hole", "zelvora::DnaThresholdDlg",
         "About DNA Threshold"},
        {cmd::AboutTopBottom, "About Top - Bottom Method", "About Top - Bottom method",
         "zelvora::HelpTopBottomMethod", "About Top - Bottom Method"},
        {cmd::AboutSpotAnalysis, "About Spot Analysis Method", "About Spot Analysis Method",
         "zelvora::SpotAnalysisDlg", "About Spot Analysis"},
        {cmd::AboutColocalization, "About Colocalization Method", "About Colocalization Method",
         "zelvora::AboutColocalization", "About Colocalization method:"},
    };
    // The Help menu is found by its text in the menu bar.
    QMenu* help = nullptr;
    for (QAction* action : f.frame().menuBar()->actions())
        if (action->text() == QStringLiteral("&Help"))
            help = action->menu();
    ASSERT_NE(help, nullptr);
    // Emitted by hand, as opening the menu would, before its items are read.
    emit help->aboutToShow();
    ScriptedDialogs& dialogs = f.app.dialogs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QAction* item = nullptr;
        for (QAction* action : help->actions())
            if (action->data().toInt() == c.id)
                item = action;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QString::fromLatin1(c.menuText));
        EXPECT_EQ(item->statusTip(), QString::fromLatin1(c.prompt));
        EXPECT_TRUE(item->isEnabled());
        // Cleared for each case, so exactly one window must be recorded per trigger.
        dialogs.modals.clear();
        item->trigger();
        // Each item opens one application-modal window of its own dialog type, titled with its
        // caption and parented to the main frame.
        ASSERT_EQ(dialogs.modals.size(), 1u);
        EXPECT_EQ(dialogs.modals[0].type, c.type);
        EXPECT_EQ(dialogs.modals[0].title, QString::fromLatin1(c.caption));
        EXPECT_EQ(dialogs.modals[0].parent, f.app->mainFrame());
        EXPECT_EQ(dialogs.modals[0].modality, Qt::ApplicationModal);
    }
}

// A larger image with one nucleus in its middle, zoomed in until the view scrolls
// in both directions, even one zoom step out, and scrolled to the nucleus.
class ZoomMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A 640 x 480 image with a single disc at kCentre as the nucleus.
        SyntheticImage pixels(640, 480);
        pixels.background(16, 12, 12);
        pixels.disc(kCentre, 30, 180);
        view = f.open(pixels.image());
        ASSERT_NE(view, nullptr);
        // Zooms in until the image, even at 25 percent less, would be more than twice the view's
        // width and height. For a 300-pixel-wide view, (zoom - 25) * 640 / 100 must exceed 600, so
        // the zoom must pass 118.75.
        while ((view->zoomPercent() - 25) * 640 / 100 <= 2 * view->width() ||
               (view->zoomPercent() - 25) * 480 / 100 <= 2 * view->height())
            view->OnZoomIn();
        ViewFixture::settle(view);
        // Scrolls to the middle of both ranges, which must bring kCentre into the client area.
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 2);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
        ViewFixture::settle(view);
        // The screen point of the nucleus centre, where every press in these tests lands.
        device = ViewFixture::deviceOf(*view, kCentre);
        ASSERT_TRUE(view->clientRect().contains(device));
        ASSERT_TRUE(f.frame().registry().execute(cmd::Zoom));
        ASSERT_EQ(view->fields().zoomMode, 1);
        // The view takes its time from now, so a press can be made longer than a click without
        // waiting.
        view->setClock([this] { return now; });
    }

    // The pixel under the pointer stays where it was, give or take the rounding of the
    // scroll position to whole pixels.
    void expectCentreUnderThePointer()
    {
        ViewFixture::settle(view);
        QPoint pixel;
        // The screen point must still map into the image after the zoom.
        ASSERT_TRUE(view->MapToImage(device, pixel));
        EXPECT_LE(std::abs(pixel.x() - kCentre.x()), 1) << pixel.x();
        EXPECT_LE(std::abs(pixel.y() - kCentre.y()), 1) << pixel.y();
    }

    // A left press at the pointer held longer than a click, so that it only zooms.
    void longPress(Qt::KeyboardModifiers modifiers)
    {
        ViewFixture::send(*view, QEvent::MouseButtonPress, device, Qt::LeftButton, Qt::LeftButton, modifiers);
        // Moves the injected clock on by 400 between press and release.
        now += 400;
        ViewFixture::send(*view, QEvent::MouseButtonRelease, device, Qt::LeftButton, Qt::NoButton, modifiers);
    }

    static constexpr QPoint kCentre{320, 240};
    ViewFixture f;
    ZelvoraView* view = nullptr;
    QPoint device;
    std::int64_t now = 1000;
};

TEST_F(ZoomMode, TheLeftPressZoomsInAndWithShiftOutAroundThePointerSelectingNothing)
{
    const int zoom = view->zoomPercent();
    longPress(Qt::NoModifier);
    // One plain left press raises the zoom by one 25-percent step.
    EXPECT_EQ(view->zoomPercent(), zoom + 25);
    expectCentreUnderThePointer();

    longPress(Qt::ShiftModifier);
    EXPECT_EQ(view->zoomPercent(), zoom);
    expectCentreUnderThePointer();
    longPress(Qt::ShiftModifier);
    EXPECT_EQ(view->zoomPercent(), zoom - 25);
    expectCentreUnderThePointer();

    // The zoom presses selected nothing: no nucleus in group A or B, and the centre pixel is still
    // in kDna.
    EXPECT_EQ(f.state().lastNucleiA, -1);
    EXPECT_EQ(f.state().lastNucleiB, -1);
    EXPECT_EQ(f.state().cell(kCentre.x(), kCentre.y()).group, kDna);

    // The right button zooms nothing: it selects into group B, as out of zoom mode.
    ViewFixture::send(*view, QEvent::MouseButtonPress, device, Qt::RightButton, Qt::RightButton);
    now += 400;
    ViewFixture::send(*view, QEvent::MouseButtonRelease, device, Qt::RightButton);
    EXPECT_EQ(view->zoomPercent(), zoom - 25);
    // The right press selects the nucleus into group B as number 0 and leaves the zoom where it
    // was.
    EXPECT_EQ(f.state().lastNucleiB, 0);
}

TEST_F(ZoomMode, ShiftWithTheLeftPressStopsAtTwentyFivePercent)
{
    // At most 60 presses, so a zoom that never reached 25 could not loop forever.
    for (int i = 0; i < 60 && view->zoomPercent() > 25; ++i)
        longPress(Qt::ShiftModifier);
    EXPECT_EQ(view->zoomPercent(), 25);
    // A further shift press at 25 percent leaves the zoom at 25 and still selects nothing.
    longPress(Qt::ShiftModifier);
    EXPECT_EQ(view->zoomPercent(), 25);
    EXPECT_EQ(f.state().lastNucleiA, -1);
}

}  // namespace
}  // namespace zelvora::test
