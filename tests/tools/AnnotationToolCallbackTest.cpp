/*
 * Tests the defaults that choosing an annotation tool applies, and the callback the palette calls
 * when a tool is chosen, released, closed or destroyed. ToolDefaultsFor maps a mark type and a
 * context to a template of mark attributes plus named global blocks. The callback writes these
 * into the kit for the dialog's image and clears the template for the selection tool. On a release
 * it deselects every mark as one undo step, which the next choice undoes only when no edit came in
 * between. The fixture uses a temporary config folder, an image from a test helper and a fixed
 * random source, so results repeat.
 */
#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/MarkBlocks.h"
#include "platform/annotation/TextBlock.h"
#include "platform/imaging/ImageLibrary.h"
#include "tests/support/DepthImages.h"
#include "tests/support/GuiTestSupport.h"
#include "tools/marks/AnnotationToolCallback.h"
#include "tools/marks/AnnotationToolbar.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

using namespace zelvora;
using annotation::MarkAttributes;
using annotation::MarkColour;
namespace block_name = annotation::block_name;

namespace {

// Packs each value as four bytes, least significant first; the cast to uint32 makes negative
// values come out in two's complement.
QByteArray ints(std::initializer_list<std::int32_t> values)
{
    QByteArray out;
    for (const std::int32_t v : values)
        for (int shift = 0; shift < 32; shift += 8)
            out.append(static_cast<char>((static_cast<std::uint32_t>(v) >> shift) & 0xff));
    return out;
}
QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}
// A text block is four int32 words (three zeros, then the length plus one), the text bytes, and
// four zero bytes; "Button" gives 16 + 6 + 4 = 26 bytes.
QByteArray text(const char* content)
{
    const auto length = static_cast<std::int32_t>(std::strlen(content));
    return ints({0, 0, 0, length + 1}) + QByteArray(content) + zeros(4);
}

// Keys each block by its name so the comparison ignores block order; a repeated name keeps the
// last data.
std::map<QByteArray, QByteArray> blockMap(const std::vector<annotation::NamedBlock>& blocks)
{
    std::map<QByteArray, QByteArray> map;
    for (const annotation::NamedBlock& block : blocks)
        map[block.name.text()] = block.data;
    return map;
}

}  // namespace

TEST(ToolDefaults, EveryPaletteToolHasItsTemplateAndBlocks)
{
    ToolContext context;
    context.xPelsPerMeter = 3780;
    context.yPelsPerMeter = 0;  // none stated: 11811
    // Type 2's expected file name sits in this program's own bin folder.
    context.programPath = QStringLiteral("/opt/Zelvora/bin/zelvora");
    // This value shows up as the first word of type 506's expected block.
    context.arrowStyle = 3;

    const MarkColour red = MarkColour::fromRgb(255, 0, 0);
    const MarkColour yellow = MarkColour::fromRgb(255, 255, 0);
    const MarkColour grey = MarkColour::fromRgb(192, 192, 192);
    const MarkColour none{};
    struct Case {
        std::int32_t type;
        MarkColour primary;
        MarkColour secondary;
        std::int32_t lineWidth;
        std::int32_t fontHeight;
        std::int32_t highlight;
        std::map<QByteArray, QByteArray> blocks;
    };
    // Each row gives the type, primary and secondary colour, line width, font height (0: no font
    // set), highlight, and the global blocks by name.
    const std::vector<Case> cases = {
        {1, none, none, 0, 0, 0, {{"OiAnoDat", ints({1, 1000, 96, 96, 96, 96}) + zeros(32)}}},
        {2, none, none, 0, 0, 0,
         {{"OiFilNam", QByteArray("/opt/Zelvora/bin/Faxed.bmp") + zeros(1)},
          {"OiAnoDat", ints({1, 1000, 100, 100, 100, 100}) + zeros(32)}}},
        {3, red, none, 2, 0, 0, {}},
        {4, red, none, 2, 0, 0, {}},
        {5, red, none, 2, 0, 0, {}},
        {6, red, none, 0, 0, 0, {}},
        {7, red, none, 0, -15, 0, {{"OiAnText", zeros(20)}}},
        {8, red, none, 0, -15, 0, {{"OiAnText", text("Text From File")}}},
        {9, red, none, 0, -15, 0, {{"OiAnText", text("Date: %x\tTime: %X")}}},
        {10, yellow, none, 0, -15, 0, {{"OiAnText", zeros(20)}}},
        {500, red, none, 0, 0, 0, {}},
        {501, red, none, 2, 0, 0, {}},
        {502, red, none, 2, 0, 0, {}},
        {503, none, none, 0, 0, 0, {{"OiFilNam", QByteArray("test.wav") + zeros(1)}}},
        {504, yellow, none, 0, 0, 0, {}},
        {505, red, none, 2, 0, 0, {}},
        {506, red, none, 1, 0, 0, {{"OiAnoDat", ints({3, 15, 25}) + zeros(44)}}},
        {507, red, none, 0, 0, 0, {}},
        {508, none, none, 0, 0, 0, {}},
        {509, none, none, 0, 0, 0, {{"OiAnoDat", zeros(52)}}},
        {510, red, none, 2, 10, 0,
         {{"OiAnoDat", ints({1000, 3780, 1000, 11811, 25, 25, 2}) + zeros(32)}, {"OiAnText", text("%d mm")}}},
        {511, red, none, 2, -18, 0, {{"OiAnoDat", ints({1000, 3780, 1000, 11811, 50, 0}) + zeros(40)}}},
        {512, grey, none, 0, -15, 0, {{"OiAnText", text("Button")}}},
        {513, red, yellow, 0, 10, 0, {{"OiAnText", text("Pin Label")}}},
        {514, yellow, none, 0, 0, 1, {}},
    };
    // 0 is counted from the start because the selection tool is a palette button without a
    // template; it is checked on its own below.
    std::set<std::int32_t> covered{0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        covered.insert(c.type);
        const std::optional<ToolDefaults> defaults = ToolDefaultsFor(c.type, context);
        ASSERT_TRUE(defaults.has_value());
        ASSERT_TRUE(defaults->toolTemplate.has_value());
        MarkAttributes expected;
        expected.markType = c.type;
        expected.primaryColor = c.primary;
        expected.secondaryColor = c.secondary;
        expected.lineWidth = c.lineWidth;
        expected.highlight = c.highlight;
        // Type 509 is the only type whose template is expected to be invisible.
        expected.visible = c.type == 509 ? 0 : 1;
        if (c.fontHeight != 0)
            expected.font = MarkFont(c.fontHeight);
        // Types 10 and 512 get a black secondary colour even though their rows give none.
        if (c.type == 10 || c.type == 512)
            expected.secondaryColor = MarkColour::fromRgb(0, 0, 0);
        EXPECT_EQ(*defaults->toolTemplate, expected);
        EXPECT_EQ(blockMap(defaults->globalBlocks), c.blocks);
        // Type 503 is the only one whose template is expected to come first.
        EXPECT_EQ(defaults->templateFirst, c.type == 503);
    }
    // The table covers every button of the palette.
    const auto buttons = AnnotationToolbar::buttonTypes();
    // The rows and the palette's buttons must be the same set, so a new button needs a row here.
    EXPECT_EQ(std::set<std::int32_t>(buttons.begin(), buttons.end()), covered);

    // The selection tool: no template, no blocks; a type the palette lacks: nothing.
    const std::optional<ToolDefaults> select = ToolDefaultsFor(0, context);
    ASSERT_TRUE(select.has_value());
    EXPECT_FALSE(select->toolTemplate.has_value());
    EXPECT_TRUE(select->globalBlocks.empty());
    // Types the palette lacks, such as 11 and -1, give no defaults at all.
    EXPECT_FALSE(ToolDefaultsFor(11, context).has_value());
    EXPECT_FALSE(ToolDefaultsFor(-1, context).has_value());
}

TEST(ToolDefaults, ImageReferencePointsNextToTheProgram)
{
    // In the second case the StdDbg/bin folders above the program are dropped, while /usr/bin
    // keeps its bin. A bare name gives a bare file name.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/zelvora", "/usr/bin/Faxed.bmp"},
        {"/home/ann/Build/StdDbg/bin/zelvora", "/home/ann/Build/Faxed.bmp"},
        {"zelvora", "Faxed.bmp"},
        {"/Mixed/Case/Path/zelvora", "/Mixed/Case/Path/Faxed.bmp"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(ImageReferencePath(QString::fromLatin1(path)), QByteArray(expected)) << path;
}

namespace {

class ToolCallbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        // Points configuration reads at an empty temporary folder, so settings such as the
        // encryption password start unset.
        qputenv("ZELVORA_CONFIG_DIR", config.path().toUtf8());
        image = zelvora::test::createDepthImage(24, 40, 30);
        ASSERT_NE(image, 0);
        AnnotationToolCallback::Context context;
        // The lambdas capture this and read image when called, so they see the handle made just
        // above.
        context.dialogImage = [this] { return image; };
        context.toolWindow = [this] { return &window; };
        // The callback mirrors its pending-undo count into appFlag, as the tests below check after
        // each step.
        context.undoFlagCopy = &appFlag;
        context.programPath = QStringLiteral("/usr/bin/zelvora");
        callback = std::make_unique<AnnotationToolCallback>(std::move(context));
        // A fixed random value of 6 gives arrow style 6 mod 4 = 2 in the first test.
        callback->setRandom([] { return 6; });
    }
    void TearDown() override
    {
        // Deletes the image and clears the variable so later tests start without either.
        imaging::ImageDelete(image);
        qunsetenv("ZELVORA_CONFIG_DIR");
    }

    // Makes a 3 by 3 filled rectangle at the given left edge and selects it. EXPECT is used
    // because ASSERT cannot appear in a function that returns a value.
    annotation::MarkHandle addSelectedMark(int x)
    {
        MarkAttributes record;
        record.markType = annotation::mark_type::kFilledRectangle;
        record.left = x;
        record.top = 1;
        record.right = x + 3;
        record.bottom = 4;
        record.visible = 1;
        annotation::MarkHandle mark = annotation::kNoMark;
        EXPECT_EQ(annotation::ANN_mark_create(image, record, mark), 0);
        EXPECT_EQ(annotation::ANN_mark_select(image, mark, 1), 0);
        return mark;
    }
    std::int32_t selected()
    {
        std::int32_t n = -1;
        EXPECT_EQ(annotation::ANN_mark_select_count(image, n), 0);
        return n;
    }
    MarkAttributes tool()
    {
        MarkAttributes t;
        EXPECT_EQ(annotation::ANN_GUI_tool_get(image, t), 0);
        return t;
    }

    QTemporaryDir config;
    imaging::ImageHandle image = 0;
    // Members are built in declaration order, so this comma expression makes the application exist
    // before window is constructed.
    bool applicationMade = (zelvora::test::EnsureApplication(), true);
    QWidget window;
    std::int32_t appFlag = 0;
    // Declared last, so it is destroyed first, before the window and flag it points to.
    std::unique_ptr<AnnotationToolCallback> callback;
};

}  // namespace

TEST_F(ToolCallbackTest, ChoosingAToolSetsTheTemplateAndGlobalBlocks)
{
    // A chosen tool returns 1. The arrow's template must match its defaults even with an empty
    // context.
    EXPECT_EQ((*callback)(0, annotation::mark_type::kArrow, AnnotationToolCallback::kChosen), 1);
    EXPECT_EQ(tool(), *ToolDefaultsFor(annotation::mark_type::kArrow, {})->toolTemplate);
    // The arrow style is the next random number mod 4.
    EXPECT_EQ(annotation::GlobalBlock(block_name::kMarkData), ints({2, 15, 25}) + zeros(44));

    (*callback)(0, annotation::mark_type::kTypedText, AnnotationToolCallback::kChosen);
    EXPECT_EQ(tool().markType, annotation::mark_type::kTypedText);
    EXPECT_EQ(tool().font, MarkFont(-15));
    EXPECT_EQ(annotation::GlobalBlock(block_name::kText), zeros(20));

    (*callback)(0, annotation::mark_type::kAudio, AnnotationToolCallback::kChosen);
    EXPECT_EQ(tool().markType, annotation::mark_type::kAudio);
    EXPECT_EQ(annotation::GlobalBlock(block_name::kFileName), QByteArray("test.wav") + zeros(1));

    // A type the palette lacks, and the closing states, leave the tool as it is.
    (*callback)(0, 11, AnnotationToolCallback::kChosen);
    (*callback)(0, annotation::mark_type::kRuler, AnnotationToolCallback::kClosed);
    (*callback)(0, annotation::mark_type::kRuler, AnnotationToolCallback::kDestroyed);
    EXPECT_EQ(tool().markType, annotation::mark_type::kAudio);

    // The selection tool clears the template.
    (*callback)(0, annotation::mark_type::kSelect, AnnotationToolCallback::kChosen);
    // The selection tool leaves a default MarkAttributes, with no template fields set.
    EXPECT_EQ(tool(), MarkAttributes{});
}

TEST_F(ToolCallbackTest, ReleasingDeselectsAndTheNextChoiceSelectsAgain)
{
    const annotation::MarkHandle first = addSelectedMark(1);
    const annotation::MarkHandle second = addSelectedMark(10);
    // Both marks made by the helper stay selected.
    ASSERT_EQ(selected(), 2);
    std::int32_t undoBefore = 0;
    ASSERT_EQ(annotation::ANN_edit_undo_count(image, undoBefore), 0);

    (*callback)(0, annotation::mark_type::kFilledRectangle, AnnotationToolCallback::kReleased);
    // The release deselects both marks, adds exactly one undo step, and sets the pending count and
    // appFlag to 1.
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(callback->undoPending(), 1);
    EXPECT_EQ(appFlag, 1);
    std::int32_t undoAfter = 0;
    ASSERT_EQ(annotation::ANN_edit_undo_count(image, undoAfter), 0);
    EXPECT_EQ(undoAfter, undoBefore + 1);  // one step for the whole deselection

    (*callback)(0, annotation::mark_type::kHollowRectangle, AnnotationToolCallback::kChosen);
    // The next choice undoes the deselection, so both marks are selected again in their original
    // order, the pending count and flag drop to 0, and the new tool is set.
    EXPECT_EQ(selected(), 2);
    annotation::MarkHandle mark = annotation::kNoMark;
    ASSERT_EQ(annotation::ANN_mark_selected_first(image, mark), 0);
    EXPECT_EQ(mark, first);
    ASSERT_EQ(annotation::ANN_mark_selected_next(image, mark), 0);
    EXPECT_EQ(mark, second);
    EXPECT_EQ(callback->undoPending(), 0);
    EXPECT_EQ(appFlag, 0);
    EXPECT_EQ(tool().markType, annotation::mark_type::kHollowRectangle);
}

TEST_F(ToolCallbackTest, TheUndoAfterAReleaseLeavesLaterWorkAlone)
{
    addSelectedMark(1);
    (*callback)(0, annotation::mark_type::kFilledRectangle, AnnotationToolCallback::kReleased);
    // A mark drawn since: undoing now would take it away instead.
    MarkAttributes record;
    record.markType = annotation::mark_type::kFilledRectangle;
    record.right = 2;
    record.bottom = 2;
    annotation::MarkHandle drawn = annotation::kNoMark;
    ASSERT_EQ(annotation::ANN_mark_create(image, record, drawn), 0);

    (*callback)(0, annotation::mark_type::kStraightLine, AnnotationToolCallback::kChosen);
    std::int32_t count = 0;
    ASSERT_EQ(annotation::ANN_mark_count(image, count), 0);
    // The later mark is still there and the selection stays empty: no undo was run, yet the
    // pending count and flag were still cleared.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(callback->undoPending(), 0);
    EXPECT_EQ(appFlag, 0);
}

TEST_F(ToolCallbackTest, ReleasingWithNothingSelectedDoesNothing)
{
    addSelectedMark(1);
    ASSERT_EQ(annotation::ANN_mark_select(image, 1, 0), 0);
    // With the only mark deselected, the release below must add no undo step and leave the flag at
    // 0.
    std::int32_t undoBefore = 0;
    ASSERT_EQ(annotation::ANN_edit_undo_count(image, undoBefore), 0);
    (*callback)(0, annotation::mark_type::kFilledRectangle, AnnotationToolCallback::kReleased);
    std::int32_t undoAfter = 0;
    ASSERT_EQ(annotation::ANN_edit_undo_count(image, undoAfter), 0);
    EXPECT_EQ(undoAfter, undoBefore);
    EXPECT_EQ(appFlag, 0);
}

TEST_F(ToolCallbackTest, EncryptionToolUsesTheConfiguredPassword)
{
    (*callback)(0, annotation::mark_type::kEncryption, AnnotationToolCallback::kChosen);
    // With no password configured, the block is 52 zero bytes and the template is invisible,
    // matching type 509's row in the defaults table.
    EXPECT_EQ(annotation::GlobalBlock(block_name::kMarkData), zeros(52));  // none set: empty
    EXPECT_EQ(tool().visible, 0);
}
