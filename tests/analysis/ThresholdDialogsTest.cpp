// The threshold dialogs and the selection instructions: their texts, the radio pair
// with its default, Proceed, Esc, the DNA dialog's check box and Help, the two
// pictures, and the prompts that show them.

#include "analysis/QtUserPrompts.h"
#include "analysis/SelectGroupNuclei.h"
#include "analysis/SetBlueThreshold.h"
#include "analysis/SetGreenThreshold.h"
#include "analysis/SetRedThreshold.h"
#include "tests/analysis/QtUserPromptsTestSupport.h"
#include "tests/support/ScriptedPrompts.h"
#include "ui/QtDialogRunner.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zelvora::test {
namespace {

// The DNA dialog calls these recorded prompts, which log calls such as "aboutDnaThreshold" instead
// of opening windows.
class ThresholdDialogs : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    ScriptedPrompts scripted;
};

// make builds a dialog for a value. Only the DNA dialog takes the prompts, which its Help button
// uses; the green and red lambdas ignore them.
struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<ThresholdDialog>(float value, ScriptedPrompts& prompts)> make;
    const char* caption;
    const char* changeText;
    const char* acceptPrefix;
};

// All three dialogs are used through ThresholdDialog's accessors, so every test runs once per
// entry.
const DialogCase kDialogs[] = {
    {"DNA", [](float v, ScriptedPrompts& p) { return std::make_unique<SetBlueThreshold>(nullptr, v, p); },
     "Setting Blue (DNA) Threshold  for the whole Image", "Change Blue Setting via.", "Accept default Blue setting at"},
    {"green", [](float v, ScriptedPrompts&) { return std::make_unique<SetGreenThreshold>(nullptr, v); },
     "Setting Green Threshold for this nuclei", "Change Green Setting via.", "Accept default Green setting at"},
    {"red", [](float v, ScriptedPrompts&) { return std::make_unique<SetRedThreshold>(nullptr, v); },
     "Setting Red Threshold for this Nuclei", "Change Red Setting via.", "Accept default Red setting at"},
};

// Sends only the key press, which is enough for the dialog to act on Esc.
void pressEscape(QWidget* dialog)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &escape);
}

TEST_F(ThresholdDialogs, EachShowsItsTextsWithTheValueAndAcceptSelected)
{
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        const auto dialog = c.make(50.0f, scripted);
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(c.caption));
        // The value in a field of six: two blanks before 50.00.
        EXPECT_EQ(dialog->acceptButton()->text(), QString::fromLatin1(c.acceptPrefix) + QStringLiteral("  50.00"));
        EXPECT_EQ(dialog->changeButton()->text(), QString::fromLatin1(c.changeText));
        EXPECT_TRUE(dialog->acceptButton()->isChecked());
        EXPECT_FALSE(dialog->changeButton()->isChecked());
        EXPECT_EQ(dialog->proceedButton()->text(), QStringLiteral("Proceed"));
        EXPECT_TRUE(dialog->proceedButton()->isDefault());
        // The "or." label between the two radio choices is one of the dialog's label texts.
        EXPECT_TRUE(labelTexts(dialog.get()).contains(QStringLiteral("or.")));
        // Both pictures are looked up by object name, so their labels must keep these names.
        for (const char* picture : {"computerMouse", "arrowKeys"}) {
            const QLabel* label = dialog->findChild<QLabel*>(QString::fromLatin1(picture));
            ASSERT_NE(label, nullptr) << picture;
            EXPECT_EQ(label->pixmap().size(), QSize(48, 48)) << picture;
        }
        // Values keep their fraction; any locale prints a point.
        EXPECT_EQ(c.make(255.0f, scripted)->acceptButton()->text(),
                  QString::fromLatin1(c.acceptPrefix) + QStringLiteral(" 255.00"));
        EXPECT_EQ(c.make(7.25f, scripted)->acceptButton()->text(),
                  QString::fromLatin1(c.acceptPrefix) + QStringLiteral("   7.25"));
    }
}

TEST_F(ThresholdDialogs, ProceedAcceptsWithTheDefaultAndRejectsWithChangeAsEscDoes)
{
    enum Way { ProceedKeeping, ProceedChanging, Escape, EnterKeeping };
    struct Case {
        Way way;
        QDialog::DialogCode result;
    };
    const Case cases[] = {{ProceedKeeping, QDialog::Accepted},
                          {ProceedChanging, QDialog::Rejected},
                          {Escape, QDialog::Rejected},
                          {EnterKeeping, QDialog::Accepted}};
    for (const DialogCase& d : kDialogs) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << d.name << " way " << c.way);
            const auto dialog = d.make(50.0f, scripted);
            dialog->show();
            // The result is set to -1 first, because a fresh dialog already reads as Rejected; a
            // rejecting case must actually set the result.
            dialog->setResult(-1);
            switch (c.way) {
            case ProceedKeeping: dialog->proceedButton()->click(); break;
            case ProceedChanging:
                // Proceed with Change selected rejects, the same result Esc gives.
                dialog->changeButton()->click();
                // One group: choosing Change leaves Accept.
                EXPECT_FALSE(dialog->acceptButton()->isChecked());
                dialog->proceedButton()->click();
                break;
            case Escape: pressEscape(dialog.get()); break;
            case EnterKeeping: {
                // Return triggers the default button, Proceed, so with Accept left selected it
                // accepts.
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(dialog.get(), &enter);
                break;
            }
            }
            EXPECT_EQ(dialog->result(), c.result);
            EXPECT_FALSE(dialog->isVisible());
        }
    }
}

// The exclude box starts ticked, and the numbered steps "1.", "2." and "3." appear as labels.
TEST_F(ThresholdDialogs, TheDnaDialogReadsItsCheckBoxOnProceedOnlyAndAsksForHelp)
{
    SetBlueThreshold dialog(nullptr, 50.0f, scripted);
    EXPECT_EQ(dialog.excludeCheck()->text(), QStringLiteral("Exclude Donut Holes from calculation."));
    EXPECT_TRUE(dialog.excludeCheck()->isChecked());
    const QStringList labels = labelTexts(&dialog);
    for (const char* number : {"1.", "2.", "3."})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(number))) << number;
    dialog.show();

    // Help asks the prompts for the About DNA Threshold help and leaves the dialog up.
    EXPECT_EQ(dialog.helpButton()->text(), QStringLiteral("Help"));
    EXPECT_FALSE(dialog.helpButton()->isDefault());
    // Help makes exactly one call to the prompts and leaves the dialog open.
    dialog.helpButton()->click();
    EXPECT_EQ(scripted.calls, QStringList{"aboutDnaThreshold"});
    EXPECT_TRUE(dialog.isVisible());

    dialog.excludeCheck()->click();
    dialog.changeButton()->click();
    dialog.proceedButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Proceed is recorded even though the result is Rejected, and exclude() reflects the box
    // unticked just before.
    EXPECT_TRUE(dialog.proceeded());
    EXPECT_FALSE(dialog.exclude());

    SetBlueThreshold closed(nullptr, 50.0f, scripted);
    closed.show();
    closed.excludeCheck()->click();
    pressEscape(&closed);
    EXPECT_EQ(closed.result(), QDialog::Rejected);
    // After Esc, proceeded() is false even though the box was changed.
    EXPECT_FALSE(closed.proceeded());
}

TEST_F(ThresholdDialogs, ThePromptsShowThemModallyAndPublishTheDnaCheckBoxOnlyOnProceed)
{
    QtDialogRunner dialogs;
    QtUserPrompts prompts(dialogs, nullptr);
    struct Case {
        const char* name;
        bool change;
        bool uncheck;
        bool escape;
        std::int32_t before;
        bool accepted;
        std::int32_t after;
    };
    // before is the value passed in and after the value expected back. On Proceed the box is
    // written out, so "changed, unchecked" turns 1 into 0 while the result is still false. On Esc
    // the 0 passed in comes back 0. Only Proceed with Accept kept returns true.
    const Case cases[] = {
        {"kept", false, false, false, 0, true, 1},
        {"changed, unchecked", true, true, false, 1, false, 0},
        {"changed, checked", true, false, false, 0, false, 1},
        {"escaped", false, true, true, 0, false, 0},
        {"escaped", false, false, true, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString title;
        whenModalShown([&](QWidget* w) {
            title = w->windowTitle();
            auto* dialog = qobject_cast<SetBlueThreshold*>(w);
            ASSERT_NE(dialog, nullptr);
            if (c.uncheck)
                dialog->excludeCheck()->click();
            if (c.change)
                dialog->changeButton()->click();
            if (c.escape)
                pressEscape(dialog);
            else
                dialog->proceedButton()->click();
        });
        // exclude is both input and output of setBlueThreshold, starting at the case's before
        // value.
        std::int32_t exclude = c.before;
        EXPECT_EQ(prompts.setBlueThreshold(42.0f, exclude), c.accepted);
        EXPECT_EQ(exclude, c.after);
        EXPECT_EQ(title, QStringLiteral("Setting Blue (DNA) Threshold  for the whole Image"));
    }

    // The spot dialogs answer the same way.
    whenModalShown([](QWidget* w) { qobject_cast<ThresholdDialog*>(w)->proceedButton()->click(); });
    EXPECT_TRUE(prompts.setGreenThreshold(50.0f));
    whenModalShown([](QWidget* w) {
        auto* dialog = qobject_cast<ThresholdDialog*>(w);
        dialog->changeButton()->click();
        dialog->proceedButton()->click();
    });
    EXPECT_FALSE(prompts.setRedThreshold(50.0f));
    whenModalShown([](QWidget* w) { pressEscape(w); });
    EXPECT_FALSE(prompts.setGreenThreshold(50.0f));

    QString instructions;
    whenModalShown([&](QWidget* w) {
        instructions = w->windowTitle();
        buttonWithText(w, QStringLiteral("OK"))->click();
    });
    // selectGroupNuclei() blocks until the handler clicks its OK.
    prompts.selectGroupNuclei();
    EXPECT_EQ(instructions, QStringLiteral("Selecting Nuclei for each group"));
}

TEST_F(ThresholdDialogs, TheInstructionsTellWhichButtonSelectsIntoWhichGroup)
{
    SelectGroupNuclei dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Selecting Nuclei for each group"));
    const QStringList labels = labelTexts(&dialog);
    ASSERT_EQ(labels.size(), 1);
    QStringList lines;
    // simplified() collapses the runs of blanks inside each line, so the lines compare regardless
    // of spacing.
    for (const QString& line : labels[0].split(QLatin1Char('\n')))
        lines << line.simplified();
    EXPECT_EQ(lines, QStringList({"Click: LEFT Button to select/deselect Group A nuclei", "or",
                                  "RIGHT Button to select/deselect Group B nuclei", "or",
                                  "LEFT Button Double Click (or CR) to end the selection"}));
    // The raw text still keeps this one double blank, which the simplified lines above cannot
    // show.
    EXPECT_TRUE(labels[0].contains(QStringLiteral("to end  the selection")));
    QAbstractButton* ok = buttonWithText(&dialog, QStringLiteral("OK"));
    ASSERT_NE(ok, nullptr);
    dialog.show();
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ThresholdDialogs, ThePicturesShowAMouseWithItsWheelAndTheUpAndDownKeys)
{
    const QImage mouse = ThresholdDialog::computerMouse().toImage();
    ASSERT_EQ(mouse.size(), QSize(48, 48));
    // Pixel probes: the bottom-left corner is transparent, the shell is light, the wheel dark, and
    // the bottom centre fully opaque.
    EXPECT_EQ(mouse.pixelColor(0, 47).alpha(), 0);   // on a clear ground
    EXPECT_GT(mouse.pixelColor(17, 38).lightness(), 200);  // the light shell
    EXPECT_LT(mouse.pixelColor(23, 17).lightness(), 100);  // the dark wheel on top
    EXPECT_EQ(mouse.pixelColor(24, 44).alpha(), 255);

    const QImage keys = ThresholdDialog::arrowKeys().toImage();
    ASSERT_EQ(keys.size(), QSize(48, 48));
    EXPECT_EQ(keys.pixelColor(4, 2).alpha(), 0);  // no key left of Up
    // Up and Down carry dark blue arrows, Left and Right pale grey ones.
    for (const QPoint marked : {QPoint(24, 15), QPoint(24, 31)}) {
        const QColor c = keys.pixelColor(marked);
        EXPECT_GT(c.blue(), 120) << marked.x() << "," << marked.y();
        EXPECT_LT(c.red(), 60) << marked.x() << "," << marked.y();
    }
    for (const QPoint plain : {QPoint(8, 31), QPoint(40, 31)}) {
        const QColor c = keys.pixelColor(plain);
        // A pale grey arrow has equal red and blue, both above 150.
        EXPECT_EQ(c.red(), c.blue()) << plain.x() << "," << plain.y();
        EXPECT_GT(c.red(), 150) << plain.x() << "," << plain.y();
    }
}

}  // namespace
}  // namespace zelvora::test
