// The "Attributes" sheet of a mark and the command that edits the first selected
// mark with it, against the real annotation kit, with the sheet answered by a
// script that works its controls.

#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/TextBlock.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tools/marks/MarkPropertySheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <vector>

using namespace zelvora;
namespace mt = annotation::mark_type;
namespace bn = annotation::block_name;
using annotation::BlockName;
using annotation::kNoMark;
using annotation::MarkAttributes;
using annotation::MarkHandle;

namespace {

// Counts invalidate calls. Tests use invalidated to tell whether the command asked for a redraw;
// updateNow does nothing.
class RecordingWindow : public annotation::MarkWindow {
public:
    void invalidate(const QRect&) override { ++invalidated; }
    void updateNow() override {}
    int invalidated = 0;
};

// Runs the sheet with `answer`, which may work its controls and gives the result.
class SheetDialogs : public test::ScriptedDialogs {
public:
    // By default the sheet is rejected, so a test that sets no answer behaves as a cancel.
    std::function<int(QDialog&)> answer = [](QDialog&) { return int(QDialog::Rejected); };
    std::vector<QString> titles;
    // Page captions are recorded only when the dialog is a MarkPropertySheet.
    std::vector<QStringList> captions;

protected:
    int execModal(QDialog& dialog) override
    {
        titles.push_back(dialog.windowTitle());
        if (auto* sheet = qobject_cast<MarkPropertySheet*>(&dialog))
            captions.push_back(sheet->pageCaptions());
        return answer(dialog);
    }
};

// Looks the child up by objectName. A missing control fails the test, and the message names it.
template <typename T>
T* control(QDialog& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// A fixed record with bounds 2, 3, 20, 15, red on yellow, line width 2, and Arial at height -15
// and weight 400. The pages prefill from these values, and tests compare edits against them.
MarkAttributes recordOf(std::int32_t type)
{
    MarkAttributes r;
    r.markType = type;
    r.left = 2;
    r.top = 3;
    r.right = 20;
    r.bottom = 15;
    r.primaryColor = annotation::MarkColour::fromRgb(255, 0, 0);
    r.secondaryColor = annotation::MarkColour::fromRgb(255, 255, 0);
    r.lineWidth = 2;
    r.font.height = -15;
    r.font.weight = 400;
    r.font.setFaceName("Arial");
    r.visible = 1;
    r.reserved2[7] = 0x5A;  // a field no page edits
    return r;
}

using Blocks = std::map<QByteArray, QByteArray>;

class MarkProperties : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureApplication();
        QImage pixels(40, 30, QImage::Format_RGB32);
        pixels.fill(Qt::white);
        ASSERT_EQ(imaging::ImageCreate(pixels, image), 0);
    }
    void TearDown() override { (void)imaging::ImageDelete(image); }

    // Attaches each block under its name after the mark is created. With select false, the mark
    // stays unselected, so the command finds no selection.
    MarkHandle add(const MarkAttributes& record, const Blocks& blocks = {}, bool select = true)
    {
        MarkHandle m = kNoMark;
        EXPECT_EQ(annotation::ANN_mark_create(image, record, m), 0);
        for (const auto& [name, data] : blocks)
            EXPECT_EQ(annotation::ANN_mark_block_create(image, m, BlockName(name.constData()), data), 0);
        if (select) {
            EXPECT_EQ(annotation::ANN_mark_select(image, m, 1), 0);
        }
        return m;
    }
    [[nodiscard]] MarkAttributes query(MarkHandle m) const
    {
        MarkAttributes r;
        EXPECT_EQ(annotation::ANN_mark_query(image, m, r), 0);
        return r;
    }
    // Every block of the mark, name to bytes.
    [[nodiscard]] Blocks blocks(MarkHandle m) const
    {
        Blocks out;
        BlockName name;
        (void)annotation::ANN_mark_block_first(image, m, name);
        while (!name.isNull()) {
            QByteArray data;
            std::int32_t size = 0;
            EXPECT_EQ(annotation::ANN_mark_block_query(image, m, name, &data, size), 0);
            out[name.text()] = data;
            (void)annotation::ANN_mark_block_next(image, m, name);
        }
        return out;
    }
    [[nodiscard]] std::int32_t undoSteps() const
    {
        std::int32_t n = -1;
        EXPECT_EQ(annotation::ANN_edit_undo_count(image, n), 0);
        return n;
    }
    // Runs the command on the fixture's image, with the recording window as the redraw target.
    void run() { OnMarkProperties(dialogs, image, nullptr, &window); }

    imaging::ImageHandle image = 0;
    SheetDialogs dialogs;
    RecordingWindow window;
};

QByteArray arrowData(std::int32_t style)
{
    // 56 bytes, in which only the first byte varies with the style.
    QByteArray data(56, '\0');
    data[0] = static_cast<char>(style);
    data[4] = 15;
    data[8] = 25;
    return data;
}

QByteArray encryptionData(const QByteArray& password)
{
    // The password is copied in at offset 20, and the array stays 52 bytes. Any password shorter
    // than 32 bytes is followed by zero bytes, as in the Encryption expectation of
    // MarkCommandsTest.
    QByteArray data(52, '\0');
    data.replace(20, password.size(), password);
    return data;
}

TEST_F(MarkProperties, EachMarkTypeGetsItsPages)
{
    const std::pair<std::int32_t, QStringList> cases[] = {
        {mt::kFilledRectangle, {"Color"}},
        {mt::kHighlighter, {"Color"}},
        {mt::kHollowRectangle, {"Color", "Line"}},
        {mt::kPolyline, {"Color", "Line"}},
        {mt::kArrow, {"Color", "Line", "Arrow"}},
        {mt::kTypedText, {"Color", "Font", "Text"}},
        {mt::kAttachANote, {"Color", "Font", "Text"}},
        {mt::kRuler, {"Color", "Line", "Font", "Text"}},
        {mt::kProtractor, {"Color", "Line", "Font"}},
        {mt::kEmbeddedImage, {"Image"}},
        {mt::kImageReference, {"File", "Image"}},
        {mt::kAudio, {"File"}},
        {mt::kEncryption, {"Password"}},
    };
    for (const auto& [type, pages] : cases) {
        MarkPropertySheet sheet(recordOf(type));
        EXPECT_EQ(sheet.windowTitle(), "Attributes");
        EXPECT_EQ(sheet.pageCaptions(), pages) << type;
    }
    // Only the kinds with a background colour offer one.
    for (const std::int32_t type : {mt::kAttachANote, mt::kButton, mt::kPinUpText, mt::kTypedText}) {
        MarkPropertySheet sheet(recordOf(type));
        const bool background = type != mt::kTypedText;
        EXPECT_EQ(sheet.findChild<QSpinBox*>("secondaryRed") != nullptr, background) << type;
    }
}

// The named controls of the sheet in the order Tab visits them.
QStringList focusOrder(MarkPropertySheet& sheet)
{
    QStringList names;
    for (QWidget* w = sheet.nextInFocusChain(); w != &sheet; w = w->nextInFocusChain()) {
        const bool control = qobject_cast<QSpinBox*>(w) || qobject_cast<QCheckBox*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                             (qobject_cast<QLineEdit*>(w) && !(w->parent() && qobject_cast<QSpinBox*>(w->parent())));
        if (control)
            names << w->objectName();
    }
    return names;
}

TEST_F(MarkProperties, TabVisitsTheControlsPageByPageTopToBottom)
{
    const QStringList color = {"primaryRed", "primaryGreen", "primaryBlue"};
    const QStringList background = {"secondaryRed", "secondaryGreen", "secondaryBlue"};
    const QStringList font = {"face", "fontHeight", "bold", "italic", "underline"};
    const std::pair<std::int32_t, QStringList> cases[] = {
        {mt::kRuler, color + QStringList{"highlight", "lineWidth"} + font + QStringList{"text", "orientation"}},
        {mt::kButton, color + background + QStringList{"highlight"} + font + QStringList{"text", "orientation"}},
        {mt::kArrow, color + QStringList{"highlight", "lineWidth", "arrowStyle"}},
        {mt::kEncryption, {"password"}},
        {mt::kImageReference, {"fileName", "transparent"}},
    };
    for (const auto& [type, order] : cases) {
        MarkPropertySheet sheet(recordOf(type));
        EXPECT_EQ(focusOrder(sheet), order) << type;
    }
}

TEST_F(MarkProperties, CancelAndAnUntouchedOkLeaveTheMarkAsItWas)
{
    const Blocks kept = {{"OiAnText", annotation::EncodeTextBlock("Note", 900, 7)}};
    const MarkHandle m = add(recordOf(mt::kAttachANote), kept);
    const MarkAttributes before = query(m);
    const Blocks blocksBefore = blocks(m);
    // Taken before the runs, so any undo step added by cancel or by an untouched OK would show.
    const std::int32_t steps = undoSteps();

    // Cancel after editing every page: nothing reaches the mark.
    dialogs.answer = [](QDialog& d) {
        control<QSpinBox>(d, "primaryGreen")->setValue(9);
        control<QCheckBox>(d, "highlight")->setChecked(true);
        control<QPlainTextEdit>(d, "text")->setPlainText("Changed");
        return int(QDialog::Rejected);
    };
    run();
    ASSERT_EQ(dialogs.titles.size(), 1U);
    // encode compares the whole record's bytes, including fields no page shows.
    EXPECT_EQ(query(m).encode(), before.encode());
    EXPECT_EQ(blocks(m), blocksBefore);
    EXPECT_EQ(undoSteps(), steps);
    // A cancel asks for no redraw.
    EXPECT_EQ(window.invalidated, 0);

    // OK with nothing changed: the same bytes, the text block included.
    dialogs.answer = [](QDialog&) { return int(QDialog::Accepted); };
    run();
    EXPECT_EQ(query(m).encode(), before.encode());
    EXPECT_EQ(blocks(m), blocksBefore);
    // An accepted sheet invalidates the window once, even when nothing changed.
    EXPECT_EQ(window.invalidated, 1);
}

TEST_F(MarkProperties, OkWritesTheRecordAndTheBlocksTheMarkHadAsOneUndoStep)
{
    const MarkAttributes record = recordOf(mt::kRuler);
    const MarkHandle m = add(record, {{"OiAnText", annotation::EncodeTextBlock("%d mm", 0, 3)}});
    const Blocks before = blocks(m);
    const std::int32_t steps = undoSteps();
    // Queried back rather than copied from record, so the fields the kit filled in at creation are
    // part of the expectation.
    MarkAttributes expected = query(m);  // with the fields the kit set at creation

    dialogs.answer = [](QDialog& d) {
        control<QSpinBox>(d, "primaryRed")->setValue(10);
        control<QSpinBox>(d, "primaryGreen")->setValue(20);
        control<QSpinBox>(d, "primaryBlue")->setValue(30);
        control<QCheckBox>(d, "highlight")->setChecked(true);
        control<QSpinBox>(d, "lineWidth")->setValue(7);
        control<QLineEdit>(d, "face")->setText("Courier");
        control<QSpinBox>(d, "fontHeight")->setValue(-20);
        control<QCheckBox>(d, "bold")->setChecked(true);
        control<QCheckBox>(d, "italic")->setChecked(true);
        // A mark text is kept as typed, never expanded.
        control<QPlainTextEdit>(d, "text")->setPlainText("%s %n 50%");
        QComboBox* orientation = control<QComboBox>(d, "orientation");
        // The orientation list carries angles as item data, so findData selects by angle, not by
        // position.
        orientation->setCurrentIndex(orientation->findData(1800));
        return int(QDialog::Accepted);
    };
    run();

    expected.primaryColor = annotation::MarkColour::fromRgb(10, 20, 30);
    expected.highlight = 1;
    expected.lineWidth = 7;
    expected.font.setFaceName("Courier");
    expected.font.height = -20;
    // Ticking bold moves the weight from 400 to 700.
    expected.font.weight = 700;
    expected.font.italic = 1;
    MarkAttributes got = query(m);
    EXPECT_EQ(got.encode(), expected.encode());
    EXPECT_EQ(got.reserved2[7], 0x5A);
    EXPECT_EQ(got.left, record.left);
    EXPECT_EQ(got.font.face(), "Courier");

    Blocks after = blocks(m);
    // The text and angle are new, while the last argument, 3, is kept from the original block.
    EXPECT_EQ(after["OiAnText"], annotation::EncodeTextBlock("%s %n 50%", 1800, 3));
    // The kit's own blocks are kept; no block is added.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after["OiIndex"], before.at("OiIndex"));
    EXPECT_EQ(after["OiGroup"], before.at("OiGroup"));

    // All the changes form one undo step; undoing it brings back the original colour.
    EXPECT_EQ(undoSteps(), steps + 1);
    ASSERT_EQ(annotation::ANN_edit_undo(image), 0);
    EXPECT_EQ(query(m).primaryColor, record.primaryColor);
}

TEST_F(MarkProperties, ABlockTheMarkLacksIsNotCreated)
{
    // A text mark without a text block: the Text page has nothing to edit.
    const MarkHandle m = add(recordOf(mt::kTypedText));
    const Blocks before = blocks(m);
    dialogs.answer = [](QDialog& d) {
        EXPECT_FALSE(control<QPlainTextEdit>(d, "text")->isEnabled());
        control<QSpinBox>(d, "primaryBlue")->setValue(99);
        return int(QDialog::Accepted);
    };
    run();
    EXPECT_EQ(query(m).primaryColor.blue, 99);
    EXPECT_EQ(blocks(m), before);
    std::int32_t size = -1;
    // A query with a null buffer reports size 0, so the sheet created no text block.
    EXPECT_EQ(annotation::ANN_mark_block_query(image, m, bn::kText, nullptr, size), 0);
    EXPECT_EQ(size, 0);
}

TEST_F(MarkProperties, TheDataBlocksOfArrowPasswordAndFileAreEditedInPlace)
{
    struct Case {
        std::int32_t type;
        const char* block;
        QByteArray data;
        std::function<void(QDialog&)> edit;
        QByteArray expected;
    };
    const Case cases[] = {
        {mt::kArrow, "OiAnoDat", arrowData(1),
         [](QDialog& d) { control<QComboBox>(d, "arrowStyle")->setCurrentIndex(2); }, arrowData(2)},
        {mt::kEncryption, "OiAnoDat", encryptionData("secret"),
         [](QDialog& d) { control<QLineEdit>(d, "password")->setText("pw"); }, encryptionData("pw")},
        {mt::kAudio, "OiFilNam", QByteArray("test.wav", 9),
         [](QDialog& d) { control<QLineEdit>(d, "fileName")->setText("a.wav"); }, QByteArray("a.wav", 6)},
    };
    for (const Case& c : cases) {
        const MarkHandle m = add(recordOf(c.type), {{c.block, c.data}});
        dialogs.answer = [&c](QDialog& d) {
            c.edit(d);
            return int(QDialog::Accepted);
        };
        run();
        EXPECT_EQ(blocks(m)[c.block], c.expected) << c.type;
        // Deselected after each case, so the next case's mark is the first selected one.
        ASSERT_EQ(annotation::ANN_mark_select(image, m, 0), 0);
    }
}

TEST_F(MarkProperties, AMalformedBlockShowsDefaultsAndIsNotRewritten)
{
    QByteArray lyingText = annotation::EncodeTextBlock("Hi");
    // Offset 12 is the low byte of the head's fourth int, the text length that EncodeTextBlock
    // wrote.
    lyingText[12] = 100;  // states 100 bytes of text in a 22-byte block
    const QByteArray noNulName("abc", 3);
    struct Case {
        std::int32_t type;
        const char* block;
        QByteArray data;
        const char* control;
    };
    // Each case breaks its block differently: too short, a length beyond the data, an unknown
    // style, or a field with no NUL.
    const Case cases[] = {
        {mt::kTypedText, "OiAnText", QByteArray(10, 'x'), "text"},  // shorter than its head
        {mt::kTypedText, "OiAnText", lyingText, "text"},
        {mt::kArrow, "OiAnoDat", QByteArray(3, '\1'), "arrowStyle"},
        {mt::kArrow, "OiAnoDat", arrowData(9), "arrowStyle"},  // no such style
        {mt::kEncryption, "OiAnoDat", QByteArray(30, '\0'), "password"},
        {mt::kEncryption, "OiAnoDat", QByteArray(52, 'p'), "password"},  // no NUL in the field
        {mt::kAudio, "OiFilNam", noNulName, "fileName"},
    };
    for (const Case& c : cases) {
        const MarkHandle m = add(recordOf(c.type), {{c.block, c.data}});
        const Blocks before = blocks(m);
        dialogs.answer = [&c](QDialog& d) {
            QWidget* widget = d.findChild<QWidget*>(QString::fromLatin1(c.control));
            // A block that cannot be read disables its control and leaves it empty.
            EXPECT_TRUE(widget != nullptr && !widget->isEnabled()) << c.type << " " << c.control;
            if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
                EXPECT_TRUE(text->toPlainText().isEmpty());
            }
            if (auto* line = qobject_cast<QLineEdit*>(widget)) {
                EXPECT_TRUE(line->text().isEmpty());
            }
            return int(QDialog::Accepted);
        };
        run();
        // On OK, the unreadable block is left exactly as it was.
        EXPECT_EQ(blocks(m), before) << c.type << " " << c.control;
        ASSERT_EQ(annotation::ANN_mark_select(image, m, 0), 0);
    }
}

TEST_F(MarkProperties, OnlyTheFirstSelectedMarkIsShownAndChanged)
{
    const MarkHandle first = add(recordOf(mt::kHollowRectangle));
    // Both marks are selected, in creation order.
    const MarkHandle second = add(recordOf(mt::kStraightLine));
    const MarkAttributes secondBefore = query(second);
    dialogs.answer = [](QDialog& d) {
        control<QSpinBox>(d, "lineWidth")->setValue(11);
        return int(QDialog::Accepted);
    };
    run();
    EXPECT_EQ(query(first).lineWidth, 11);
    // The second mark's bytes are untouched, although its line width would also be editable.
    EXPECT_EQ(query(second).encode(), secondBefore.encode());
}

TEST_F(MarkProperties, NoImageOrNoSelectionShowsNothing)
{
    const MarkHandle m = add(recordOf(mt::kFilledRectangle), {}, false);
    const MarkAttributes before = query(m);
    dialogs.answer = [](QDialog&) { return int(QDialog::Accepted); };
    // Three cases: the real image with nothing selected, handle 0, and an unknown handle. None of
    // them opens the sheet.
    for (const imaging::ImageHandle which : {image, imaging::ImageHandle{0}, imaging::ImageHandle{987654}}) {
        OnMarkProperties(dialogs, which, nullptr, &window);
        EXPECT_TRUE(dialogs.titles.empty()) << which;
    }
    EXPECT_EQ(query(m).encode(), before.encode());
    EXPECT_EQ(window.invalidated, 0);
}

TEST_F(MarkProperties, TextAndFaceTheBoxesShowOtherwiseComeBackAsTheyWereUnlessEdited)
{
    // Line ends and a no-break space the text box turns into its own, and a face
    // name of all 32 bytes without a NUL, which its box holds only 31 of.
    const QByteArray odd("one\r\ntwo\xA0three\rfour");
    MarkAttributes record = recordOf(mt::kTypedText);
    const char face[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef";
    // Fills all of faceName from the literal, leaving out its terminating NUL.
    std::memcpy(record.font.faceName.data(), face, record.font.faceName.size());
    const MarkHandle m = add(record, {{"OiAnText", annotation::EncodeTextBlock(odd, 900)}});
    const MarkAttributes before = query(m);
    const Blocks blocksBefore = blocks(m);

    // OK untouched, and OK after an edit elsewhere on the sheet.
    dialogs.answer = [&](QDialog& d) {
        // The box shows the text converted, not the stored bytes.
        EXPECT_NE(control<QPlainTextEdit>(d, "text")->toPlainText().toLatin1(), odd);
        EXPECT_EQ(control<QLineEdit>(d, "face")->text().size(), 31);
        return int(QDialog::Accepted);
    };
    run();
    // An untouched OK writes the original bytes back, not the boxes' converted forms.
    EXPECT_EQ(query(m).encode(), before.encode());
    EXPECT_EQ(blocks(m), blocksBefore);
    dialogs.answer = [](QDialog& d) {
        control<QSpinBox>(d, "primaryGreen")->setValue(9);
        return int(QDialog::Accepted);
    };
    run();
    // Editing another control keeps the 32-byte face as stored.
    EXPECT_EQ(query(m).font.faceName, before.font.faceName);
    EXPECT_EQ(query(m).primaryColor.green, 9);
    EXPECT_EQ(blocks(m), blocksBefore);

    // Edited, both are written as the boxes hold them.
    dialogs.answer = [](QDialog& d) {
        control<QPlainTextEdit>(d, "text")->setPlainText("new");
        control<QLineEdit>(d, "face")->setText("Courier");
        return int(QDialog::Accepted);
    };
    run();
    EXPECT_EQ(query(m).font.face(), "Courier");
    // A rewritten text keeps the block's angle of 900.
    EXPECT_EQ(blocks(m).at("OiAnText"), annotation::EncodeTextBlock("new", 900));
}

TEST_F(MarkProperties, AnOddRecordValueStaysUnlessItsControlIsChanged)
{
    // Flags with another nonzero value, a heavy weight and an angle the list
    // lacks are kept by an OK that does not touch them.
    MarkAttributes record = recordOf(mt::kTypedText);
    // A highlight of 5 becomes 1 if the checkbox's state is written back, so an unchanged record
    // shows it was not.
    record.highlight = 5;
    // A weight that is neither 400 nor 700 checks that the bold box leaves the weight alone when
    // untouched.
    record.font.weight = 900;
    record.font.italic = 3;
    // 450 is an angle the orientation list does not offer.
    const MarkHandle m = add(record, {{"OiAnText", annotation::EncodeTextBlock("t", 450)}});
    const MarkAttributes before = query(m);
    const Blocks blocksBefore = blocks(m);
    dialogs.answer = [](QDialog&) { return int(QDialog::Accepted); };
    run();
    EXPECT_EQ(query(m).encode(), before.encode());
    EXPECT_EQ(blocks(m), blocksBefore);
}

}  // namespace
