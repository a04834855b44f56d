/*
 * Tests the annotation palette: one tool button per mark type in a fixed order, the functions that
 * create a palette, register its callback and set button states, the factory that makes a palette
 * per image, and the window that passes invalidated areas to a widget's repaint. Each choice,
 * release, close and destruction reaches the registered callback as a (user value, type, state)
 * call, and Recorder collects these for comparison.
 */
#include "platform/annotation/MarkAttributes.h"
#include "tests/support/GuiTestSupport.h"
#include "tools/marks/AnnotationToolPalette.h"
#include "tools/marks/AnnotationToolbar.h"
#include "tools/marks/WidgetMarkWindow.h"

#include <QPaintEvent>
#include <QScreen>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

using namespace zelvora;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using Call = std::tuple<std::intptr_t, std::int32_t, int>;

// The lambda captures this, so a Recorder must outlive every palette holding its callback; it
// always returns 1.
struct Recorder {
    std::vector<Call> calls;
    PaletteToolCallback callback()
    {
        return [this](std::intptr_t user, std::int32_t type, int state) {
            calls.emplace_back(user, type, state);
            return 1;
        };
    }
};

class Palette : public ::testing::Test {
protected:
    // A widget cannot be built without an application object, so one is made before each test.
    void SetUp() override { test::EnsureApplication(); }
};

}  // namespace

TEST_F(Palette, HasOneButtonPerToolInTheKitsOrderNamedByType)
{
    EXPECT_THAT(AnnotationToolbar::buttonTypes(),
                ElementsAreArray({0, 6, 5, 514, 3, 7, 10, 8, 9, 4, 506, 505, 504, 507, 501, 500, 502, 508, 503, 513, 1,
                                  2, 512, 509, 510, 511}));
    AnnotationToolbar palette;
    for (const std::int32_t type : AnnotationToolbar::buttonTypes()) {
        const QToolButton* button = palette.button(type);
        ASSERT_NE(button, nullptr) << type;
        // Every button's tooltip is its type's name and every button has an icon; there is no
        // button for 11, and the selection tool starts chosen.
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(annotation::MarkTypeName(type)));
        EXPECT_FALSE(button->icon().isNull()) << type;
    }
    EXPECT_EQ(palette.button(7)->toolTip(), "Typed Text");
    EXPECT_EQ(palette.button(11), nullptr);
    EXPECT_EQ(palette.chosenTool(), 0);
}

TEST_F(Palette, ReportsChosenAndReleasedToolsToTheRegisteredCallback)
{
    QWidget window;
    QWidget* made = nullptr;
    // Creation returns non-zero and gives a hidden top-level window parented to the given widget
    // at the given position.
    ASSERT_NE(ANN_GUI_toolbar_create(&window, 120, 45, made), 0);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isWindow());
    EXPECT_FALSE(made->isVisible());
    EXPECT_EQ(made->parentWidget(), &window);
    EXPECT_EQ(made->pos(), QPoint(120, 45));

    Recorder recorder;
    // Registering returns 0 with 1 as the second argument and on a widget that is not a palette;
    // only the third call, on the palette with 0, returns non-zero.
    EXPECT_EQ(ANN_GUI_toolbar_CB_register(made, 1, recorder.callback(), 42), 0);
    EXPECT_EQ(ANN_GUI_toolbar_CB_register(&window, 0, recorder.callback(), 42), 0);
    ASSERT_NE(ANN_GUI_toolbar_CB_register(made, 0, recorder.callback(), 42), 0);
    auto* palette = qobject_cast<AnnotationToolbar*>(made);
    ASSERT_NE(palette, nullptr);

    palette->button(7)->click();  // the selection tool goes, Typed Text comes
    palette->button(7)->click();  // pressed again: released
    palette->button(6)->click();
    palette->button(5)->click();
    // A new choice reports the previous tool's state-1 call and then its own state-0 call.
    // Pressing the chosen button again reports only its release, and the next choice then reports
    // no release before it.
    EXPECT_THAT(recorder.calls, ElementsAre(Call{42, 0, 1}, Call{42, 7, 0}, Call{42, 7, 1}, Call{42, 6, 0},
                                            Call{42, 6, 1}, Call{42, 5, 0}));
    EXPECT_EQ(palette->chosenTool(), 5);
    EXPECT_TRUE(palette->button(5)->isChecked());
    EXPECT_FALSE(palette->button(6)->isChecked());

    // a hidden, disabled button reports nothing; setting states reports nothing
    recorder.calls.clear();
    // Flags 0 hide and disable 509, so clicking it reports nothing. Setting 3 checked chooses it
    // and unchecks 5 silently; an unknown type returns 0.
    ASSERT_NE(ANN_GUI_toolbar_button_set(made, 509, 0), 0);
    EXPECT_TRUE(palette->button(509)->isHidden());
    EXPECT_FALSE(palette->button(509)->isEnabled());
    palette->button(509)->click();
    ASSERT_NE(ANN_GUI_toolbar_button_set(made, 3, button_flag::kChecked | button_flag::kEnabled | button_flag::kVisible), 0);
    EXPECT_EQ(palette->chosenTool(), 3);
    EXPECT_FALSE(palette->button(5)->isChecked());
    EXPECT_EQ(ANN_GUI_toolbar_button_set(made, 11, 6), 0);
    EXPECT_TRUE(recorder.calls.empty());

    made->show();
    made->close();
    delete made;
    // Closing the shown palette and deleting it report states 2 and 3 for the chosen tool 3.
    EXPECT_THAT(recorder.calls, ElementsAre(Call{42, 3, 2}, Call{42, 3, 3}));
}

TEST_F(Palette, EveryImageOpenGetsAHiddenPaletteNearTheMainWindowsTopRight)
{
    Recorder recorder;
    Recorder later;  // outlives the palettes, which report their end to it
    AnnotationToolPalette tools(recorder.callback());

    QWidget main;
    main.setGeometry(100, 80, 600, 400);
    auto* view = new QWidget(&main);
    // Each call makes a new hidden palette parented to the view, but placed from the main window:
    // 100 + 600 - 70 = 630 across and 80 + 70 = 150 down. The image number is remembered as the
    // dialog image.
    QWidget* palette = tools.CreateToolPalette(*view, 7);
    ASSERT_NE(palette, nullptr);
    EXPECT_FALSE(palette->isVisible());
    EXPECT_TRUE(palette->isWindow());
    EXPECT_EQ(palette->parentWidget(), view);
    EXPECT_EQ(palette->pos(), QPoint(100 + 600 - 70, 80 + 70));
    EXPECT_EQ(tools.dialogImage(), 7);
    EXPECT_EQ(tools.toolWindow(), view);
    auto* toolbar = qobject_cast<AnnotationToolbar*>(palette);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->button(annotation::mark_type::kEncryption)->isHidden());

    // the registered callback hears the palette, with user value 0
    toolbar->button(annotation::mark_type::kTypedText)->click();
    // Palettes made here report with user value 0.
    EXPECT_THAT(recorder.calls, ElementsAre(Call{0, 0, 1}, Call{0, 7, 0}));

    // a callback set later reaches the palettes made before
    tools.setToolCallback(later.callback());
    toolbar->button(annotation::mark_type::kTypedText)->click();
    EXPECT_THAT(later.calls, ElementsAre(Call{0, 7, 1}));
    // After the change, the first recorder hears nothing more.
    EXPECT_EQ(recorder.calls.size(), 2u);

    // a maximised main window puts it 70 from the screen's right edge
    main.showMaximized();
    test::processEvents();
    ASSERT_TRUE(main.isMaximized());
    QWidget* second = tools.CreateToolPalette(*view, 9);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, palette);
    // When maximised, the position comes from the screen instead: 70 in from its right edge and 70
    // down; dialogImage now follows the newest palette.
    EXPECT_EQ(second->pos(), QPoint(main.screen()->geometry().width() - 70, 70));
    EXPECT_EQ(tools.dialogImage(), 9);
}

TEST_F(Palette, AWidgetRedrawsTheAreasTheKitNames)
{
    struct Counting : QWidget {
        // Adds up every region painted, so several repaints can be checked together.
        void paintEvent(QPaintEvent* event) override { painted += event->region(); }
        QRegion painted;
    } widget;
    widget.resize(100, 80);
    widget.show();
    test::processEvents();
    // Drops what the first show painted, so only repaints caused by the window count.
    widget.painted = QRegion();

    WidgetMarkWindow window(widget);
    window.invalidate(QRect(10, 20, 5, 6));
    window.updateNow();
    // The named rectangle is repainted and a point far from it is not.
    EXPECT_TRUE(widget.painted.contains(QRect(10, 20, 5, 6)));
    EXPECT_FALSE(widget.painted.contains(QPoint(60, 60)));
    widget.painted = QRegion();
    // An empty rectangle stands for the whole widget.
    window.invalidate(QRect());
    window.updateNow();
    EXPECT_TRUE(widget.painted.contains(widget.rect()));
}
