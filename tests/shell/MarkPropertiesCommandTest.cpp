// The mark-properties command of a real view: it shows the "Attributes" sheet for
// the first selected mark of the view's image and writes an OK back; with no image
// or no selected mark it does nothing.

#include "tests/shell/ZelvoraViewTestSupport.h"

#include "platform/annotation/AnnotationKit.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"

#include <QSpinBox>

#include <gtest/gtest.h>

namespace zelvora::test {
namespace {

using annotation::MarkAttributes;
using annotation::MarkHandle;

class MarkPropertiesCommand : public ::testing::Test {
protected:
    [[nodiscard]] ScriptedDialogs& dialogs() { return f.app.dialogs(); }
    // Runs the command the way the view's command map does.
    void runCommand(ZelvoraView& view)
    {
        const CommandHandler* handler = view.commands().find(cmd::MarkProperties);
        ASSERT_NE(handler, nullptr);
        handler->run();
    }

    MarkHandle addMark(imaging::ImageHandle image, bool select)
    {
        MarkAttributes record;
        record.markType = annotation::mark_type::kHollowRectangle;
        record.left = 1;
        record.top = 1;
        record.right = 9;
        record.bottom = 9;
        record.lineWidth = 2;
        record.visible = 1;
        MarkHandle m = annotation::kNoMark;
        EXPECT_EQ(annotation::ANN_mark_create(image, record, m), 0);
        if (select) {
            EXPECT_EQ(annotation::ANN_mark_select(image, m, 1), 0);
        }
        return m;
    }

    [[nodiscard]] static std::int32_t lineWidth(imaging::ImageHandle image, MarkHandle m)
    {
        MarkAttributes record;
        EXPECT_EQ(annotation::ANN_mark_query(image, m, record), 0);
        return record.lineWidth;
    }

    ViewFixture f;
};

TEST_F(MarkPropertiesCommand, EditsTheFirstSelectedMarkOfTheViewsImage)
{
    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    const imaging::ImageHandle image = view->GetDocument()->image;
    const MarkHandle m = addMark(image, true);
    dialogs().modals.clear();

    // Cancel: the sheet was shown, the mark is unchanged.
    dialogs().whileShown = [](QDialog& d) { d.findChild<QSpinBox*>("lineWidth")->setValue(6); };
    dialogs().modalResults = {QDialog::Rejected};
    runCommand(*view);
    ASSERT_EQ(dialogs().modals.size(), 1U);
    EXPECT_EQ(dialogs().modals[0].title, "Attributes");
    EXPECT_EQ(lineWidth(image, m), 2);

    dialogs().modalResults = {QDialog::Accepted};
    ASSERT_TRUE(f.frame().registry().execute(cmd::MarkProperties));
    EXPECT_EQ(dialogs().modals.size(), 2U);
    EXPECT_EQ(lineWidth(image, m), 6);
}

TEST_F(MarkPropertiesCommand, DoesNothingWithoutAnImageOrASelectedMark)
{
    // The first, empty window.
    ZelvoraView* empty = f.currentView();
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(empty->GetDocument()->image, 0);
    dialogs().modals.clear();  // those of the start-up
    runCommand(*empty);
    EXPECT_TRUE(dialogs().modals.empty());

    ZelvoraView* view = f.open(FourNuclei());
    ASSERT_NE(view, nullptr);
    const imaging::ImageHandle image = view->GetDocument()->image;
    const MarkHandle m = addMark(image, false);
    dialogs().modals.clear();
    dialogs().modalResults = {QDialog::Accepted};
    runCommand(*view);
    EXPECT_TRUE(dialogs().modals.empty());
    EXPECT_EQ(lineWidth(image, m), 2);
}

}  // namespace
}  // namespace zelvora::test
