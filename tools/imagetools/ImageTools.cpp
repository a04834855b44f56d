#include "tools/imagetools/ImageTools.h"

#include "tools/imagetools/ImageToolsCropDlg.h"
#include "tools/imagetools/ImageToolsPaletteEditor.h"
#include "tools/imagetools/ImageToolsRotateDlg.h"
#include "ui/DialogRunner.h"
#include "ui/WaitCursor.h"

#include <QColorDialog>
#include <QMessageBox>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace zelvora {

namespace {

// The program's name, the caption of its message boxes.
const QString kProgramTitle = QStringLiteral("Zelvora");

// The test pattern covers at most this many rows and columns from the top left.
constexpr int kPatternSize = 512;

// Filter entries of the palette dialogs with the type a save in each one writes.
struct PaletteFilter {
    const char* name;
    imaging::PaletteFileType saveType;
};
constexpr std::array<PaletteFilter, 7> kPaletteFilters = {{
    {"Palette File (*.pal)", imaging::PaletteFileType::DrHalo},
    {"ASCII Text File (*.txt)", imaging::PaletteFileType::Text},
    {"Binary RGB (*.rgb)", imaging::PaletteFileType::RawRgb},
    {"Binary BGR (*.bgr)", imaging::PaletteFileType::RawBgr},
    {"Binary RGBQ (*.rgq)", imaging::PaletteFileType::RawRgbq},
    {"Binary BGRQ (*.bgq)", imaging::PaletteFileType::RawBgrq},
    {"All (*.*)", imaging::PaletteFileType::Text},
}};

bool isPaletteDepth(std::int32_t bits)
{
    return bits == 1 || bits == 4 || bits == 8;
}

}  // namespace

QStringList ImageTools::PaletteFilters()
{
    QStringList filters;
    for (const PaletteFilter& filter : kPaletteFilters)
        filters << QString::fromLatin1(filter.name);
    return filters;
}

int ImageTools::PaletteTypeForFilter(int filterIndex)
{
    if (filterIndex < 1 || filterIndex > static_cast<int>(kPaletteFilters.size()))
        return 0;
    return static_cast<int>(kPaletteFilters[static_cast<std::size_t>(filterIndex - 1)].saveType);
}

QString ImageTools::PaletteTypeText(int type)
{
    static const std::array<const char*, 7> kTexts = {
        "Invalid Palette file",    "Raw BGR Palette file",   "Raw BGRQ Palette file",    "Raw RGB Palette file",
        "Raw RGBQ Palette file",   "ASCII Text Palette file", "Dr. Halo CUT Palette file",
    };
    if (type < 0 || type >= static_cast<int>(kTexts.size()))
        return {};
    return QString::fromLatin1(kTexts[static_cast<std::size_t>(type)]);
}

imaging::ImageHandle ImageTools::validImage(const ToolTarget& target)
{
    return imaging::ImageIsValid(target.image()) ? target.image() : 0;
}

bool ImageTools::readDimensions(imaging::ImageHandle image)
{
    return imaging::ImageGetDimensions(image, state_.imageWidth, state_.imageHeight, state_.imageBitsPerPixel) == 0;
}

void ImageTools::showMessage(const QString& caption, const QString& text, QWidget* owner)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    (void)dialogs_.runModal(box);  // OK is its only answer
}

// ---- crop, rotate, flip -------------------------------------------------------------

void ImageTools::OnCropImage(const ToolTarget& target)
{
    // A view without an image still gets the dialog; its crop then fails, and like
    // every crop result that goes unreported.
    state_.dialogImage = validImage(target);
    ImageToolsCropDlg dialog(state_.dialogImage, target.window());
    if (dialogs_.runModal(dialog) == QDialog::Accepted) {
        const imaging::PixelRect kept = dialog.rect();
        target.repeatOnAnalysisCopy([kept](imaging::ImageHandle copy) { return imaging::ImageCrop(copy, kept); });
        target.repaint();
    }
}

void ImageTools::OnRotateImage(const ToolTarget& target)
{
    // As with crop, a view without an image gets the dialog and an unreported failure.
    const imaging::ImageHandle current = validImage(target);
    ImageToolsRotateDlg dialog(target.window());
    if (dialogs_.runModal(dialog) != QDialog::Accepted || dialog.angleCode() == 0)
        return;
    const int angle = dialog.angleCode();
    if (imaging::ImageRotate(current, angle) == 0)
        target.repeatOnAnalysisCopy([angle](imaging::ImageHandle copy) { return imaging::ImageRotate(copy, angle); });
    // The turned image is shown again at its zoom, its scroll position within its
    // new size.
    int zoom = 0;
    QRect rect;
    // Not looked at, like the turn: the zoom and rectangle were just read from this
    // image, and a refusal leaves the display as it was.
    if (imaging::DisplayGetZoom(current, zoom) == 0 && imaging::DisplayGetDeviceRect(current, rect) == 0)
        (void)imaging::DisplaySetZoom(current, zoom, rect);
    target.repaint();
}

void ImageTools::OnFlipImageMode0(const ToolTarget& target)
{
    if (const imaging::ImageHandle current = validImage(target)) {
        if (imaging::ImageFlip(current, 0) == 0)
            target.repeatOnAnalysisCopy([](imaging::ImageHandle copy) { return imaging::ImageFlip(copy, 0); });
        target.repaint();
    }
}

void ImageTools::OnFlipImageMode1(const ToolTarget& target)
{
    if (const imaging::ImageHandle current = validImage(target)) {
        if (imaging::ImageFlip(current, 1) == 0)
            target.repeatOnAnalysisCopy([](imaging::ImageHandle copy) { return imaging::ImageFlip(copy, 1); });
        target.repaint();
    }
}

// ---- palettes ---------------------------------------------------------------------------

void ImageTools::OnLoadPalette(const ToolTarget& target)
{
    // A view without an image: the palette is read, then setting it reports
    // "Invalid handle".
    const imaging::ImageHandle current = validImage(target);
    FileDialogRequest request;
    request.filters = PaletteFilters();
    request.filterIndex = 0;
    const FileDialogAnswer answer = dialogs_.chooseFile(target.window(), request);
    if (!answer.accepted)
        return;
    // The byte order of a raw file whose name does not tell it: blue first for the
    // filters of the text and the BGR layouts.
    const int hint = (answer.filterIndex + 1) % 2;
    imaging::PaletteFileType type = imaging::PaletteFileType::Invalid;
    state_.lastImageError = imaging::PaletteLoadFile(answer.path, state_.palette, state_.paletteCount, hint, type);
    if (state_.lastImageError == 0)
        state_.lastImageError = imaging::ImageSetPalette(current, state_.palette, state_.paletteCount);
    if (state_.lastImageError != 0) {
        host_.reportErrors(target.window());
        return;
    }
    target.repeatOnAnalysisCopy([this](imaging::ImageHandle copy) {
        return imaging::ImageSetPalette(copy, state_.palette, state_.paletteCount);
    });
    target.repaint();
    const QString text = PaletteTypeText(static_cast<int>(type));
    if (!text.isEmpty())
        showMessage(QStringLiteral("Palette Type"), text, nullptr);
}

void ImageTools::OnSavePalette(const ToolTarget& target)
{
    // A view without an image: after the dialog, reading its palette reports
    // "Invalid handle".
    const imaging::ImageHandle current = validImage(target);
    FileDialogRequest request;
    request.save = true;
    request.filters = PaletteFilters();
    request.filterIndex = 1;
    // An existing file is written over without a question; no extension is added.
    request.confirmOverwrite = false;
    const FileDialogAnswer answer = dialogs_.chooseFile(target.window(), request);
    if (!answer.accepted)
        return;
    state_.lastImageError = imaging::ImageGetPalette(current, state_.palette, state_.paletteCount);
    if (state_.lastImageError == 0) {
        const auto type = static_cast<imaging::PaletteFileType>(PaletteTypeForFilter(answer.filterIndex));
        state_.lastImageError = imaging::PaletteSaveFile(answer.path, state_.palette, state_.paletteCount, type);
    }
    if (state_.lastImageError != 0)
        host_.reportErrors(target.window());
}

void ImageTools::OnPaletteEditor(const ToolTarget& target)
{
    // A view without an image: the editor cannot be made and "Invalid handle" is
    // reported.
    ImageToolsPaletteEditor* editor = nullptr;
    state_.lastImageError = ImageToolsPaletteEditor::Create(
        validImage(target) != 0 ? target : ToolTarget(), target.window(), QStringLiteral("Palette Editor"),
        ImageToolsPaletteEditor::kDefaultPosition, ImageToolsPaletteEditor::kDefaultPosition, 160, 160, editor);
    if (state_.lastImageError != 0 || editor == nullptr) {
        // No editor was made: there is nothing to show.
        host_.reportErrors(target.window());
        return;
    }
    paletteEditor_ = editor;
    editor->setColourChooser([this, editor](const QColor& current) -> std::optional<QColor> {
        QColorDialog dialog(current, editor);
        if (dialogs_.runModal(dialog) != QDialog::Accepted)
            return std::nullopt;
        return dialog.selectedColor();
    });
    // Every change is taken; the image is shown again in its new colours. The
    // editor's own target, not the window current at the time of the change: the
    // user may have gone to another window since.
    editor->SetCallback([editor](imaging::ImageHandle, int, int) {
        const ToolTarget& edited = editor->target();
        edited.repeatOnAnalysisCopy([image = edited.image()](imaging::ImageHandle copy) {
            imaging::PaletteTable palette{};
            std::int32_t count = 0;
            const int errors = imaging::ImageGetPalette(image, palette, count);
            return errors != 0 ? errors : imaging::ImageSetPalette(copy, palette, count);
        });
        edited.repaint();
        return 1;
    });
    editor->show();
}

// ---- test pattern -------------------------------------------------------------------------

void ImageTools::OnTestPattern(const ToolTarget& target)
{
    const imaging::ImageHandle current = validImage(target);
    if (current == 0 || !readDimensions(current))
        return;
    state_.dialogImage = current;
    // A ramp over the top left rows and columns, one level every two rows, kept
    // within a smaller image.
    state_.lineX0 = 0;
    state_.lineX1 = std::min(kPatternSize, state_.imageWidth) - 1;
    const int rows = std::min(kPatternSize, state_.imageHeight);
    const int count = state_.lineX1 - state_.lineX0 + 1;
    const bool colour = state_.imageBitsPerPixel == 24;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(count) * (colour ? 3 : 1));
    // Each row as written, so that the analysis copy gets the same rows.
    std::vector<std::uint8_t> written;
    written.reserve(line.size() * static_cast<std::size_t>(std::max(rows, 0)));
    for (int i = 0; i < rows; ++i) {
        state_.lineY0 = state_.lineY1 = i;
        state_.pixelValue[0] = static_cast<std::uint8_t>(i / 2);
        if (colour) {
            for (std::size_t p = 0; p < line.size(); p += 3)
                std::copy(state_.pixelValue.begin(), state_.pixelValue.end(), line.begin() + static_cast<std::ptrdiff_t>(p));
        } else {
            std::fill(line.begin(), line.end(), state_.pixelValue[0]);
        }
        // A level past a small palette is refused by the library; the row stays.
        (void)imaging::PixelWriteLine(current, state_.lineX0, state_.lineY0, state_.lineX1, state_.lineY1, line.data(),
                                      count);
        written.insert(written.end(), line.begin(), line.end());
    }
    const int lastX = state_.lineX1;
    target.repeatOnAnalysisCopy([&written, &line, rows, lastX, count](imaging::ImageHandle copy) {
        // Not looked at, as on the image: a refused row stays as it was.
        for (int i = 0; i < rows; ++i)
            (void)imaging::PixelWriteLine(copy, 0, i, lastX, i, written.data() + line.size() * static_cast<std::size_t>(i),
                                          count);
        return 0;
    });
    target.repaint();
}

// ---- pixel reading ------------------------------------------------------------------------

void ImageTools::OnReadPixelDemo(const ToolTarget& target)
{
    state_.pixelX = 5;
    state_.pixelY = 10;
    const imaging::ImageHandle current = target.image();
    if (!readDimensions(current) || state_.pixelX >= state_.imageWidth || state_.pixelY >= state_.imageHeight)
        return;
    imaging::PixelValue pixel{};
    if (imaging::PixelRead(current, state_.pixelX, state_.pixelY, pixel) != 0)
        return;
    int red = 0;
    int green = 0;
    int blue = 0;
    if (isPaletteDepth(state_.imageBitsPerPixel)) {
        imaging::PaletteEntry entry;
        if (imaging::PaletteGetEntry(current, entry, pixel[0]) != 0)
            return;
        red = entry.red;
        green = entry.green;
        blue = entry.blue;
    } else if (state_.imageBitsPerPixel == 24) {
        red = pixel[2];
        green = pixel[1];
        blue = pixel[0];
    } else {
        return;
    }
    showMessage(kProgramTitle,
                QStringLiteral("I(%1,%2)=(%3,%4,%5)").arg(state_.pixelX).arg(state_.pixelY).arg(red).arg(green).arg(blue),
                target.window());
}

void ImageTools::OnReadRectDemo(const ToolTarget& target)
{
    const imaging::ImageHandle current = target.image();
    if (!readDimensions(current))
        return;
    state_.pixelRect = imaging::PixelRect{0, 10, 100, 200};
    const imaging::PixelRect& rect = state_.pixelRect;
    if (rect.right >= state_.imageWidth || rect.bottom >= state_.imageHeight)
        return;
    std::size_t size = 0;
    if (imaging::PixelRectBufferSize(current, rect, 1, size) != 0)
        return;
    state_.rectBuffer.assign(size, 0);
    state_.rectWidth = state_.rectHeight = state_.rectBitsPerPixel = 0;
    int errors = 0;
    {
        const ScopedWaitCursor wait;
        errors = imaging::PixelReadRect(current, rect, state_.rectBuffer.data(), state_.rectBuffer.size(), 1);
    }
    if (errors == 0) {
        state_.rectWidth = rect.right - rect.left + 1;
        state_.rectHeight = rect.bottom - rect.top + 1;
        state_.rectBitsPerPixel = state_.imageBitsPerPixel;
    }
}

void ImageTools::OnAreaStatisticDemo(const ToolTarget& target)
{
    const imaging::ImageHandle current = target.image();
    if (!readDimensions(current))
        return;
    state_.pixelRect = imaging::PixelRect{0, 0, state_.imageWidth - 1, state_.imageHeight - 1};
    imaging::PixelValue result{};
    int errors = 0;
    {
        const ScopedWaitCursor wait;
        errors = imaging::PixelAreaStatistic(current, state_.pixelRect, result, imaging::kChannelAll,
                                             imaging::kStatisticAverage);
    }
    if (errors != 0)
        return;
    if (isPaletteDepth(state_.imageBitsPerPixel)) {
        imaging::PaletteEntry entry;
        if (imaging::PaletteGetEntry(current, entry, result[0]) != 0)
            return;
        showMessage(kProgramTitle, QStringLiteral("(%1,%2,%3)").arg(entry.red).arg(entry.green).arg(entry.blue),
                    target.window());
    } else if (state_.imageBitsPerPixel == 24) {
        showMessage(kProgramTitle, QStringLiteral("RGB = (%1,%2,%3)").arg(result[2]).arg(result[1]).arg(result[0]),
                    target.window());
    }
}

void ImageTools::OnReadLineDemo(const ToolTarget& target)
{
    state_.lineX0 = 0;
    state_.lineY0 = 2;
    state_.lineX1 = 6;
    state_.lineY1 = 7;
    const imaging::ImageHandle current = target.image();
    if (!readDimensions(current) || state_.lineX1 >= state_.imageWidth || state_.lineY1 >= state_.imageHeight)
        return;
    const int count = std::max(std::abs(state_.lineX1 - state_.lineX0), std::abs(state_.lineY1 - state_.lineY0)) + 1;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(count) * (state_.imageBitsPerPixel == 24 ? 3 : 1));
    std::int32_t read = 0;
    // Not looked at: the pixels are read and not shown.
    (void)imaging::PixelReadLine(current, state_.lineX0, state_.lineY0, state_.lineX1, state_.lineY1, line.data(),
                                 line.size(), read);
}

}  // namespace zelvora
