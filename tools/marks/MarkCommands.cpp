/*
 * Makes annotation marks on a view's image in three ways: one per menu command from the kRows
 * table, one small numbered text mark at a given point, or one mark per pixel whose value matches
 * a chosen one. Every path rebuilds the shared markRecord_ from nothing. It then creates the mark
 * through createMark(), which stores the result in the image-tools state and reports failures to
 * the host. The new handle is kept in currentMark_ so blocks can be attached to it. markPixels
 * also writes the image, its size and the chosen value into that shared state, where the pick
 * dialogs read and write them.
 */
#include "tools/marks/MarkCommands.h"

#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/MarkBlocks.h"
#include "platform/annotation/TextBlock.h"
#include "platform/system/IniFile.h"
#include "tools/imagetools/ImageToolsPickPaletteDlg.h"
#include "tools/imagetools/ImageToolsPickRgbDlg.h"
#include "tools/imagetools/ImageToolsState.h"
#include "tools/marks/PositionMarkDlg.h"
#include "tools/marks/WidgetMarkWindow.h"
#include "ui/DialogRunner.h"
#include "ui/WaitCursor.h"


#include <array>
#include <cstdlib>
#include <limits>
#include <optional>

namespace zelvora {

namespace {

using annotation::MarkColour;
namespace mark_type = annotation::mark_type;
namespace block_name = annotation::block_name;

// Which data a command attaches to its mark after creating it; None attaches nothing.
enum class Block { None, Line, Star, Triangle, RandomWalk, Arrow, Encryption, Ruler, Protractor, Text, Note, PinUp };

// One menu command: its mark type, starting colours, width and font, and its block kind. text is
// used only by Text, Note and Ruler blocks, and orientation only by Text.
struct MarkCommandRow {
    int id;
    std::int32_t markType;
    std::optional<MarkColour> primary;
    std::optional<MarkColour> secondary;
    std::int32_t lineWidth;
    std::int32_t fontHeight;  // 0: no font
    Block block;
    std::int32_t orientation;
    const char* text;
};

constexpr MarkColour kRed = MarkColour::fromRgb(255, 0, 0);
constexpr MarkColour kGreen = MarkColour::fromRgb(0, 255, 0);
constexpr MarkColour kBlue = MarkColour::fromRgb(0, 0, 255);
constexpr MarkColour kYellow = MarkColour::fromRgb(255, 255, 0);
constexpr MarkColour kBlack = MarkColour::fromRgb(0, 0, 0);
constexpr MarkColour kGrey = MarkColour::fromRgb(192, 192, 192);

// An empty colour leaves the record's zeroed colour. Star and RandomWalk both make polylines, and
// FilledPolygon reuses the Star block with a polygon type.
const std::array<MarkCommandRow, 18> kRows = {{
    {MarkCommands::kFilledRectangle, mark_type::kFilledRectangle, kRed, {}, 0, 0, Block::None, 0, nullptr},
    {MarkCommands::kHollowRectangle, mark_type::kHollowRectangle, kRed, {}, 3, 0, Block::None, 0, nullptr},
    {MarkCommands::kStraightLine, mark_type::kStraightLine, kRed, {}, 2, 0, Block::Line, 0, nullptr},
    {MarkCommands::kStar, mark_type::kPolyline, kBlue, {}, 25, 0, Block::Star, 0, nullptr},
    {MarkCommands::kRandomWalk, mark_type::kPolyline, kBlue, {}, 1, 0, Block::RandomWalk, 0, nullptr},
    {MarkCommands::kFilledEllipse, mark_type::kFilledEllipse, kYellow, {}, 0, 0, Block::None, 0, nullptr},
    {MarkCommands::kHollowEllipse, mark_type::kHollowEllipse, kRed, {}, 3, 0, Block::None, 0, nullptr},
    {MarkCommands::kFilledPolygon, mark_type::kFilledPolygon, kGreen, {}, 0, 0, Block::Star, 0, nullptr},
    {MarkCommands::kHollowPolygon, mark_type::kHollowPolygon, kGreen, {}, 2, 0, Block::Triangle, 0, nullptr},
    {MarkCommands::kHotSpot, mark_type::kHotSpot, kRed, {}, 0, 0, Block::None, 0, nullptr},
    {MarkCommands::kArrow, mark_type::kArrow, kRed, {}, 2, 0, Block::Arrow, 0, nullptr},
    {MarkCommands::kTextStamp, mark_type::kTextStamp, {}, {}, 0, -15, Block::Text, 2700,
     "The date is: %d, The time is: %t"},
    {MarkCommands::kButton, mark_type::kButton, kGrey, kBlack, 0, -15, Block::Text, 0, "Button"},
    {MarkCommands::kNote, mark_type::kAttachANote, kYellow, kBlack, 0, -15, Block::Note, 0,
     "This is an Attach-A-Note Mark"},
    {MarkCommands::kPinUpText, mark_type::kPinUpText, kRed, kYellow, 0, 10, Block::PinUp, 0, nullptr},
    {MarkCommands::kEncryption, mark_type::kEncryption, {}, {}, 0, 0, Block::Encryption, 0, nullptr},
    {MarkCommands::kRuler, mark_type::kRuler, kRed, {}, 2, 10, Block::Ruler, 0, "%d mm"},
    {MarkCommands::kProtractor, mark_type::kProtractor, kRed, {}, 2, -18, Block::Protractor, 0, nullptr},
}};

// The same 18 ids in the same order as kRows, so rowFor() finds a row for each.
constexpr std::array<int, 18> kCreateIds = {
    MarkCommands::kFilledRectangle, MarkCommands::kHollowRectangle, MarkCommands::kStraightLine,
    MarkCommands::kStar,            MarkCommands::kRandomWalk,      MarkCommands::kFilledEllipse,
    MarkCommands::kHollowEllipse,   MarkCommands::kFilledPolygon,   MarkCommands::kHollowPolygon,
    MarkCommands::kHotSpot,         MarkCommands::kArrow,           MarkCommands::kTextStamp,
    MarkCommands::kButton,          MarkCommands::kNote,            MarkCommands::kPinUpText,
    MarkCommands::kEncryption,      MarkCommands::kRuler,           MarkCommands::kProtractor,
};

// Linear search of kRows; nullptr for an id with no row, which OnCreateMark treats as nothing to
// do.
const MarkCommandRow* rowFor(int id)
{
    for (const MarkCommandRow& row : kRows)
        if (row.id == id)
            return &row;
    return nullptr;
}

// The resolution of an image as its bitmap header states it (0 when unknown).
void pixelsPerMetre(imaging::ImageHandle image, std::int32_t& x, std::int32_t& y)
{
    imaging::DibHeader header;
    if (imaging::ImageGetDibHeader(image, header) == 0) {
        x = header.xPelsPerMeter;
        y = header.yPelsPerMeter;
    } else {
        x = y = 0;
    }
}

}  // namespace

// random_ starts as the C library's rand(), so random_() % 4 gives 0 to 3 for arrow styles and
// note orientations.
MarkCommands::MarkCommands(ToolHost& host, DialogRunner& dialogs, ImageToolsState& state)
    : host_(host), dialogs_(dialogs), state_(state), random_([] { return std::rand(); })
{
}

std::span<const int> MarkCommands::CreateMarkCommands()
{
    return kCreateIds;
}

bool MarkCommands::createMark(const ToolTarget& target)
{
    // currentMark_ receives the new handle. The result also stays in lastImageError for later
    // commands to look at.
    state_.lastImageError = annotation::ANN_mark_create(target.image(), markRecord_, currentMark_);
    if (state_.lastImageError == 0)
        return true;
    host_.reportErrors(target.window());
    return false;
}

int MarkCommands::paintMark(const ToolTarget& target)
{
    if (QWidget* window = target.window()) {
        WidgetMarkWindow markWindow(*window);
        return annotation::ANN_GUI_mark_paint(target.image(), currentMark_, &markWindow, 1);
    }
    return 0;
}

void MarkCommands::OnCreateMark(int commandId, const ToolTarget& target)
{
    const MarkCommandRow* row = rowFor(commandId);
    if (row == nullptr)
        return;
    // A view without an image still asks for the position; the creation then fails
    // with "Invalid handle" and is reported.
    const imaging::ImageHandle image = target.image();

    // Cleared for each command, so nothing from the previous mark (position, highlight, font)
    // carries over.
    markRecord_ = {};
    markRecord_.markType = row->markType;
    if (row->primary)
        markRecord_.primaryColor = *row->primary;
    if (row->secondary)
        markRecord_.secondaryColor = *row->secondary;
    markRecord_.lineWidth = row->lineWidth;
    if (row->fontHeight != 0)
        markRecord_.font = MarkFont(row->fontHeight);
    markRecord_.visible = 1;

    // Without an ini path of its own, the dialog uses the toolkit's ini file. A cancel returns
    // before anything is created.
    PositionMarkDlg dialog(markRecord_, iniPath_.isEmpty() ? IniFile::toolkitPath() : iniPath_, target.window());
    if (dialogs_.runModal(dialog) != QDialog::Accepted)
        return;
    if (!createMark(target))
        return;

    // Blocks go on after creation because they name currentMark_, the handle createMark() just
    // set.
    const auto attach = [&](const annotation::BlockName& name, const QByteArray& data) {
        // Not looked at: the mark is made; a block that does not attach leaves it
        // drawn without that data.
        (void)annotation::ANN_mark_block_create(image, currentMark_, name, data);
    };
    std::int32_t xPels = 0;
    std::int32_t yPels = 0;
    switch (row->block) {
    case Block::None:
        break;
    case Block::Line:
        attach(block_name::kMarkData, LineBlock(markRecord_));
        break;
    case Block::Star:
        attach(block_name::kMarkData, StarBlock(markRecord_));
        break;
    case Block::Triangle:
        attach(block_name::kMarkData, TriangleBlock(markRecord_));
        break;
    case Block::RandomWalk:
        attach(block_name::kMarkData, RandomWalkBlock(markRecord_, random_));
        break;
    case Block::Arrow:
        attach(block_name::kMarkData, ArrowBlock(markRecord_, random_() % 4));
        break;
    case Block::Encryption:
        attach(block_name::kMarkData, EncryptionBlock(ConfiguredPassword()));
        break;
    case Block::Ruler:
        // The ruler gets two blocks: first the measurement data, built with the image's resolution
        // (0 when the header cannot be read), then the label text with orientation 0.
        pixelsPerMetre(image, xPels, yPels);
        attach(block_name::kMarkData, RulerBlock(&markRecord_, xPels, yPels));
        attach(block_name::kText, annotation::EncodeTextBlock(row->text, 0));
        break;
    case Block::Protractor:
        pixelsPerMetre(image, xPels, yPels);
        attach(block_name::kMarkData, ProtractorBlock(&markRecord_, xPels, yPels));
        break;
    case Block::Text:
        attach(block_name::kText, annotation::EncodeTextBlock(row->text, row->orientation));
        break;
    case Block::Note:
        // The note's orientation is 900 times 0 to 3, so one of 0, 900, 1800 or 2700.
        attach(block_name::kText, annotation::EncodeTextBlock(row->text, 900 * (random_() % 4)));
        break;
    case Block::PinUp:
        // Counted before use and across every image this object serves. So the first pin-up reads
        // #1 and the third #3, even if an earlier text failed to attach.
        ++pinUpCount_;
        attach(block_name::kText, annotation::EncodeTextBlock("#" + QByteArray::number(pinUpCount_), 0));
        break;
    }
    // Drawn or not, the mark is there: the next repaint of the view shows it.
    (void)paintMark(target);
}

int MarkCommands::CreateNumberTextMark(const ToolTarget& target, std::int32_t x, std::int32_t y, std::int16_t number,
                                       std::int32_t visible)
{
    // Each number mark is a kSide by kSide box from (x, y).
    constexpr std::int32_t kSide = 20;
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    const imaging::ImageHandle image = target.image();
    markRecord_ = {};
    markRecord_.markType = mark_type::kTypedText;
    markRecord_.primaryColor = kRed;
    markRecord_.font = MarkFont(-5);
    markRecord_.left = x;
    markRecord_.top = y;
    // A position at the end of the number range keeps its mark within it.
    markRecord_.right = x > kLargest - kSide ? kLargest : x + kSide;
    // As with right: y = 100 gives bottom 120. But y = 2147483640 exceeds 2147483627, so bottom
    // stays at 2147483647.
    markRecord_.bottom = y > kLargest - kSide ? kLargest : y + kSide;
    markRecord_.visible = visible;
    // A creation error is answered as is, with nothing painted; the number text is attached only
    // to a mark that exists.
    if (const int errors = annotation::ANN_mark_create(image, markRecord_, currentMark_); errors != 0)
        return errors;
    // The mark is made; a text that does not attach leaves it blank, as the caller
    // only learns of the creation and the paint.
    (void)annotation::ANN_mark_block_create(image, currentMark_, block_name::kText,
                                            annotation::EncodeTextBlock(QByteArray::number(number), 0));
    // On success the answer is the paint's, which is 0 when the target has no window.
    return paintMark(target);
}

void MarkCommands::markPixels(bool atLeast, const ToolTarget& target)
{
    const imaging::ImageHandle image = target.image();

    markRecord_ = {};
    markRecord_.markType = mark_type::kFilledRectangle;
    markRecord_.primaryColor = kRed;
    // Every matching pixel gets a one-pixel filled red rectangle with highlight set.
    markRecord_.highlight = 1;
    markRecord_.visible = 1;
    // The pick dialogs read the image and its size from the shared state, and the scan below uses
    // the width and height stored here.
    state_.dialogImage = image;
    int result = QDialog::Rejected;
    state_.lastImageError =
        imaging::ImageGetDimensions(image, state_.imageWidth, state_.imageHeight, state_.imageBitsPerPixel);
    if (state_.lastImageError != 0) {
        // A view without an image: no depth to choose the value dialog by, so the
        // failure ("Invalid handle") is told at once.
        host_.reportErrors(target.window());
    } else if (const std::int32_t bits = state_.imageBitsPerPixel; bits == 1 || bits == 4 || bits == 8) {
        ImageToolsPickPaletteDlg dialog(
            state_, atLeast ? ImageToolsPickPaletteDlg::Match::AtLeast : ImageToolsPickPaletteDlg::Match::Equal,
            target.window());
        result = dialogs_.runModal(dialog);
    } else if (state_.imageBitsPerPixel == 24) {
        ImageToolsPickRgbDlg dialog(state_, target.window());
        result = dialogs_.runModal(dialog);
    }

    // A failed size query, or a depth other than 1, 4, 8 and 24, opens no dialog, so result stays
    // Rejected. Nothing is marked, but the view is still repainted.
    if (result == QDialog::Accepted) {
        // The wait cursor lasts only for the scan.
        const ScopedWaitCursor wait;
        // Only byte 0 is compared: the palette index at 1, 4 and 8 bits, the blue value at 24.
        // With wanted 128, a pixel of 200 is marked under AtLeast and skipped under Equal.
        const std::uint8_t wanted = state_.pixelValue[0];
        bool failed = false;
        for (std::int32_t y = 0; y < state_.imageHeight && !failed; ++y) {
            for (std::int32_t x = 0; x < state_.imageWidth; ++x) {
                imaging::PixelValue pixel{};
                // A pixel that cannot be read is skipped, not reported.
                if (imaging::PixelRead(image, x, y, pixel) != 0)
                    continue;
                const std::uint8_t value = pixel[0];
                if (atLeast ? value < wanted : value != wanted)
                    continue;
                markRecord_.left = x;
                markRecord_.top = y;
                // One pixel wide and high: right and bottom sit one past x and y.
                markRecord_.right = x + 1;
                markRecord_.bottom = y + 1;
                // One report for a scan: a failure here (no handle left) would
                // repeat at every further pixel.
                if (!createMark(target)) {
                    // Stops the inner loop now and, through its condition, the outer one.
                    failed = true;
                    break;
                }
            }
        }
    }
    // All the new marks are drawn in one repaint.
    target.repaint();
}

}  // namespace zelvora
