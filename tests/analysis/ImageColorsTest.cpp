/*
 * Tests the Image Colors dialog. The dialog assigns red or green to the centromere and telomere
 * probes; its DNA row stays on blue and is disabled. It writes the resulting colour codes, channel
 * offsets and thresholds into an AnalysisState through the AnalysisEngine it is built over. Each
 * test gets a fresh state and engine, builds the dialog, and clicks controls by id. It then
 * confirms with OK, accept() or Esc, and checks the state and the messages that ScriptedPrompts
 * recorded. A refused confirmation leaves the dialog visible with exactly one message; an accepted
 * one records none.
 */
#include "tests/support/GuiTestSupport.h"
#include "analysis/ImageColors.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisState.h"
#include "tests/support/ScriptedPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <vector>

namespace zelvora {
namespace {

// The text the dialog passes to the prompts when it refuses OK; the tests compare it exactly, so
// its spelling and double space must match the dialog's string as they stand.
const QString kNotUnique = QStringLiteral("R,G chosen is not unquie.  Please modify!");

class ImageColorsTest : public ::testing::Test {
protected:
    // A QApplication must exist before any widget is built, so EnsureApplication comes before
    // fresh() creates the engine the dialog needs.
    void SetUp() override
    {
        zelvora::test::EnsureApplication();
        fresh();
    }
    // A state at its defaults, and the engine over it that the dialog hands its choice.
    void fresh()
    {
        // The engine is built over *state, so it is destroyed before that state is replaced rather
        // than after.
        engine.reset();
        state = AnalysisState::create();
        // The engine gets the fixture's prompts, which record each message instead of showing it;
        // prompts is a member, so it lives as long as every engine made here.
        engine = std::make_unique<AnalysisEngine>(*state, prompts);
    }
    // Clicks the controls by id, as the user would (a disabled one takes no click).
    static void Click(ImageColors& dialog, const std::vector<int>& ids)
    {
        for (int id : ids) {
            // An id that check() does not know as a check box is taken as a radio button; clicks
            // go through click(), so a disabled control ignores them just as it would a user's.
            if (QCheckBox* box = dialog.check(id))
                box->click();
            else
                dialog.radio(id)->click();
        }
    }

    // Records every message the dialog sends, with text, caption and buttons; the table test
    // clears it before each case.
    test::ScriptedPrompts prompts;
    std::unique_ptr<AnalysisState> state;
    // Declared after state, so at destruction the engine goes first and never sits over a freed
    // state.
    std::unique_ptr<AnalysisEngine> engine;
};

// The dialog starts with DNA on blue, centromere on red and telomere on green, both probes ticked.
// The whole DNA row and the probes' blue choices are disabled, leaving only red and green to pick.
TEST_F(ImageColorsTest, StartsAtTheDefaults)
{
    ImageColors dialog(*engine);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Image Colors"));
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog.radio(ImageColors::kDnaBlue)->isChecked());
    EXPECT_TRUE(dialog.radio(ImageColors::kCentromereRed)->isChecked());
    EXPECT_TRUE(dialog.radio(ImageColors::kTelomereGreen)->isChecked());
    EXPECT_TRUE(dialog.check(ImageColors::kTelomereCheck)->isChecked());
    EXPECT_TRUE(dialog.check(ImageColors::kCentromereCheck)->isChecked());
    EXPECT_EQ(dialog.check(ImageColors::kTelomereCheck)->text(), QStringLiteral("Telomere:"));
    EXPECT_EQ(dialog.check(ImageColors::kCentromereCheck)->text(), QStringLiteral("Centromere:"));
    for (int id : {ImageColors::kDnaRed, ImageColors::kDnaGreen, ImageColors::kDnaBlue, ImageColors::kTelomereBlue,
                   ImageColors::kCentromereBlue})
        EXPECT_FALSE(dialog.radio(id)->isEnabled()) << id;
    for (int id : {ImageColors::kTelomereRed, ImageColors::kTelomereGreen, ImageColors::kCentromereRed,
                   ImageColors::kCentromereGreen})
        EXPECT_TRUE(dialog.radio(id)->isEnabled()) << id;

    // The analysis already reads the dialog's defaults before it is confirmed.
    EXPECT_EQ(state->centromereColor, kColorRed);
    EXPECT_EQ(state->telomereColor, kColorGreen);
    // Channel offsets follow the colour codes: red (code 0) maps to offset 2 and green (code 1) to
    // offset 1, the same mapping the table test expects after OK.
    EXPECT_EQ(state->centromereChannelOffset, 2);
    EXPECT_EQ(state->telomereChannelOffset, 1);
}

TEST_F(ImageColorsTest, IsSizedAsItsTemplateInDialogUnits)
{
    // 192 x 110 dialog units of the 8-point dialog font (6 x 13 pixels a character),
    // kept when shown.
    ImageColors dialog(*engine);
    // 192 units x 6 px / 4 = 288 wide, and 110 units x 13 px / 8 = 178.75, which becomes 179 high.
    EXPECT_EQ(dialog.size(), QSize(288, 179));
    dialog.show();
    QApplication::processEvents();
    // Checked again after show() and an event pass, so a layout run on showing must not resize the
    // dialog.
    EXPECT_EQ(dialog.size(), QSize(288, 179));
    dialog.hide();
}

TEST_F(ImageColorsTest, ChoicesGiveCodesOffsetsAndThresholds)
{
    using C = ImageColors;
    // One scenario: the clicks in order, whether OK is accepted, the expected codes (-1 absent, 0
    // red, 1 green), both offsets, and the red and green thresholds.
    struct Case {
        const char* name;
        std::vector<int> clicks;
        bool accepted;
        std::int16_t centromere, telomere, centromereOffset, telomereOffset;
        float red, green;
    };
    // On acceptance the two offsets are always 1 and 2. An absent probe takes whichever offset the
    // present probe leaves free: "only telomere red" gives telomere 0 with offset 2, and the
    // absent centromere gets 1. A colour no probe uses gets threshold 0, so "only centromere red"
    // gives red 50 and green 0. Re-ticking a row leaves it enabled with no radio checked, so its
    // code is -1. In refused cases the thresholds keep their default 50.
    const Case cases[] = {
        {"defaults", {}, true, 0, 1, 2, 1, 50, 50},
        {"centromere green moves telomere to red", {C::kCentromereGreen}, true, 1, 0, 1, 2, 50, 50},
        {"telomere red moves centromere to green", {C::kTelomereRed}, true, 1, 0, 1, 2, 50, 50},
        {"and back", {C::kTelomereRed, C::kCentromereRed}, true, 0, 1, 2, 1, 50, 50},
        {"only centromere red", {C::kTelomereCheck}, true, 0, -1, 2, 1, 50, 0},
        {"only centromere green", {C::kTelomereCheck, C::kCentromereGreen}, true, 1, -1, 1, 2, 0, 50},
        {"only telomere red", {C::kCentromereCheck, C::kTelomereRed}, true, -1, 0, 1, 2, 50, 0},
        {"only telomere green", {C::kCentromereCheck}, true, -1, 1, 2, 1, 0, 50},
        {"telomere ticked again has no colour", {C::kTelomereCheck, C::kTelomereCheck}, true, 0, -1, 2, 1, 50, 0},
        {"blue takes no click", {C::kTelomereBlue, C::kCentromereBlue, C::kDnaRed}, true, 0, 1, 2, 1, 50, 50},
        // Refused: the dialog stays open, the codes as computed, no offset written.
        {"no probe", {C::kTelomereCheck, C::kCentromereCheck}, false, -1, -1, 9, 9, 50, 50},
        {"both ticked again without colours",
         {C::kTelomereCheck, C::kTelomereCheck, C::kCentromereCheck, C::kCentromereCheck}, false, -1, -1, 9, 9, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Offsets are preset to 9 so the checks can tell apart a refused OK, which writes no
        // offset, from an accepted one, which writes them and sets the DNA offset to 0.
        state->centromereChannelOffset = 9;
        state->telomereChannelOffset = 9;
        state->dnaChannelOffset = 9;
        prompts.messages.clear();
        ImageColors dialog(*engine);
        // The dialog is shown so isVisible() can separate acceptance, which hides it, from
        // refusal, which keeps it up.
        dialog.show();
        Click(dialog, c.clicks);
        dialog.okButton()->click();

        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        EXPECT_EQ(state->centromereColor, c.centromere);
        EXPECT_EQ(state->telomereColor, c.telomere);
        // On acceptance DNA always takes channel offset 0; a refusal leaves the 9 sentinel.
        EXPECT_EQ(state->dnaChannelOffset, c.accepted ? 0 : 9);
        EXPECT_EQ(state->centromereChannelOffset, c.centromereOffset);
        EXPECT_EQ(state->telomereChannelOffset, c.telomereOffset);
        EXPECT_EQ(state->thresholdRed, c.red);
        EXPECT_EQ(state->thresholdGreen, c.green);
        // Every case, accepted or refused, leaves the blue threshold at 50.
        EXPECT_EQ(state->thresholdBlue, 50.0f);
        if (c.accepted) {
            EXPECT_TRUE(prompts.messages.empty());
        } else {
            // ASSERT rather than EXPECT, so messages[0] is never read from an empty list.
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].text, kNotUnique);
            EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Zelvora"));
            EXPECT_EQ(prompts.messages[0].buttons, UserPrompts::Buttons::Ok);
        }
    }
}

// Unticking a probe disables its radios and clears its choice. Ticking it again enables them with
// neither checked, so the row has no colour until one is picked.
TEST_F(ImageColorsTest, ClearingARowDisablesItAndTickingEnablesItEmpty)
{
    ImageColors dialog(*engine);
    Click(dialog, {ImageColors::kCentromereCheck});
    EXPECT_FALSE(dialog.radio(ImageColors::kCentromereRed)->isEnabled());
    EXPECT_FALSE(dialog.radio(ImageColors::kCentromereGreen)->isEnabled());
    EXPECT_FALSE(dialog.radio(ImageColors::kCentromereRed)->isChecked());

    // With no centromere, the telomere moves freely between red and green.
    Click(dialog, {ImageColors::kTelomereRed});
    // With the centromere row empty, choosing red for the telomere does not push the centromere
    // onto green.
    EXPECT_FALSE(dialog.radio(ImageColors::kCentromereGreen)->isChecked());

    Click(dialog, {ImageColors::kCentromereCheck});
    EXPECT_TRUE(dialog.radio(ImageColors::kCentromereRed)->isEnabled());
    EXPECT_TRUE(dialog.radio(ImageColors::kCentromereGreen)->isEnabled());
    EXPECT_FALSE(dialog.radio(ImageColors::kCentromereRed)->isChecked());
    EXPECT_FALSE(dialog.radio(ImageColors::kCentromereGreen)->isChecked());

    // Choosing red for the centromere now moves the red telomere to green.
    Click(dialog, {ImageColors::kCentromereRed});
    EXPECT_TRUE(dialog.radio(ImageColors::kTelomereGreen)->isChecked());
    EXPECT_FALSE(dialog.radio(ImageColors::kTelomereRed)->isChecked());
}

// Nothing reaches the state until OK, so Esc after changes leaves the defaults. A refused OK,
// however, has already written the absent codes, and a later Esc does not restore them.
TEST_F(ImageColorsTest, EscapePublishesNothing)
{
    // One stack event serves both blocks; sendEvent delivers it synchronously and does not take
    // ownership.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    {
        ImageColors dialog(*engine);
        dialog.show();
        Click(dialog, {ImageColors::kTelomereCheck, ImageColors::kCentromereGreen});
        QApplication::sendEvent(&dialog, &escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(state->centromereColor, kColorRed);
        EXPECT_EQ(state->telomereColor, kColorGreen);
        EXPECT_EQ(state->centromereChannelOffset, 2);
        EXPECT_EQ(state->telomereChannelOffset, 1);
        EXPECT_EQ(state->thresholdRed, 50.0f);
    }
    {
        // After a refused OK the codes it computed stay.
        ImageColors dialog(*engine);
        dialog.show();
        Click(dialog, {ImageColors::kTelomereCheck, ImageColors::kCentromereCheck});
        dialog.okButton()->click();
        QApplication::sendEvent(&dialog, &escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(state->centromereColor, kColorAbsent);
        EXPECT_EQ(state->telomereColor, kColorAbsent);
    }
}

// accept() runs the same check as OK. With both probes unticked it refuses, shows one message and
// stays up. Re-ticking the centromere and choosing green then passes. Red ends at threshold 0
// because no probe uses it.
TEST_F(ImageColorsTest, EnterValidatesLikeOk)
{
    ImageColors dialog(*engine);
    dialog.show();
    Click(dialog, {ImageColors::kTelomereCheck, ImageColors::kCentromereCheck});
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompts.messages.size(), 1u);
    Click(dialog, {ImageColors::kCentromereCheck, ImageColors::kCentromereGreen});
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(state->centromereColor, kColorGreen);
    EXPECT_EQ(state->telomereColor, kColorAbsent);
    EXPECT_EQ(state->thresholdRed, 0.0f);
    EXPECT_EQ(state->thresholdGreen, 50.0f);
}

}  // namespace
}  // namespace zelvora
