/*
 * Implements the palette editor widget. No palette data is cached: entryCount, cellRect, painting
 * and clicks each read the palette from the image again, so the grid always matches the image and
 * empties once the image is gone. A mouse release over a cell reads that entry and passes it to
 * the colour chooser. setEntry writes the chosen colour back with ImageSetPalette, repaints, then
 * calls the notify callback.
 */
#include "tools/imagetools/ImageToolsPaletteEditor.h"

#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ErrorStack.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <utility>

namespace zelvora {

ImageToolsPaletteEditor::ImageToolsPaletteEditor(ToolTarget target, QWidget* parent)
    : QWidget(parent, Qt::Tool), target_(std::move(target))
{
    // Closing the tool window deletes it, and that deletion is what clears the owner's QPointer to
    // the editor.
    setAttribute(Qt::WA_DeleteOnClose);
}

int ImageToolsPaletteEditor::Create(const ToolTarget& target, QWidget* parent, const QString& title, int x, int y,
                                    int width, int height, ImageToolsPaletteEditor*& editor)
{
    editor = nullptr;
    imaging::PaletteTable palette{};
    std::int32_t count = 0;
    // The palette is read only to turn away targets that have none; its contents are not kept.
    if (const int errors = imaging::ImageGetPalette(target.image(), palette, count); errors != 0)
        return errors;
    if (width <= 0 || height <= 0)
        return imaging::errorStack().push(imaging::error::kBadArgument, width, height);
    editor = new ImageToolsPaletteEditor(target, parent);
    editor->setWindowTitle(title);
    editor->resize(width, height);
    // Both coordinates must be given; a single kDefaultPosition leaves the window where the window
    // system places it.
    if (x != kDefaultPosition && y != kDefaultPosition)
        editor->move(x, y);
    return 0;
}

int ImageToolsPaletteEditor::entryCount() const
{
    imaging::PaletteTable palette{};
    std::int32_t count = 0;
    return imaging::ImageGetPalette(image(), palette, count) == 0 ? count : 0;
}

int ImageToolsPaletteEditor::columns() const
{
    const int count = entryCount();
    // For example, 16 entries give ceil(sqrt 16) = 4 columns and 256 give 16; a count of 0, 1 or 2
    // gives 2.
    return count <= 2 ? 2 : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
}

QRect ImageToolsPaletteEditor::cellRect(int index) const
{
    const int count = entryCount();
    if (index < 0 || index >= count)
        return {};
    const int across = columns();
    // down is the number of rows the cells need. Each edge is scaled from the widget's size, so
    // the cells fill it with no gaps. With width 100 and 16 entries (4 across), entry 5 is in
    // column 1: left 25, right 50.
    const int down = (count + across - 1) / across;
    const int left = width() * (index % across) / across;
    const int top = height() * (index / across) / down;
    const int right = width() * (index % across + 1) / across;
    const int bottom = height() * (index / across + 1) / down;
    // Taking 1 off right and bottom keeps neighbouring cells apart (25..49, then 50..), so entryAt
    // finds exactly one cell for a point.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

int ImageToolsPaletteEditor::entryAt(QPoint point) const
{
    const int count = entryCount();
    for (int i = 0; i < count; ++i)
        if (cellRect(i).contains(point))
            return i;
    return -1;
}

bool ImageToolsPaletteEditor::setEntry(int index, const QColor& colour)
{
    imaging::PaletteTable palette{};
    std::int32_t count = 0;
    // The whole table is read, one entry is replaced, and the table is written back with the same
    // count, so every other entry keeps its colour.
    if (imaging::ImageGetPalette(image(), palette, count) != 0 || index < 0 || index >= count)
        return false;
    palette[static_cast<std::size_t>(index)] = {static_cast<std::uint8_t>(colour.blue()),
                                                static_cast<std::uint8_t>(colour.green()),
                                                static_cast<std::uint8_t>(colour.red())};
    if (imaging::ImageSetPalette(image(), palette, count) != 0)
        return false;
    update();
    // The owner hears of a change only after the image has taken it and the repaint has been asked
    // for.
    if (notify_)
        (void)notify_(image(), index, 0);  // its answer asks the editor nothing
    return true;
}

void ImageToolsPaletteEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    imaging::PaletteTable entries{};
    std::int32_t count = 0;
    if (imaging::ImageGetPalette(image(), entries, count) != 0)
        return;
    for (int i = 0; i < count; ++i) {
        const imaging::PaletteEntry& e = entries[static_cast<std::size_t>(i)];
        const QRect cell = cellRect(i);
        painter.fillRect(cell, QColor(e.red, e.green, e.blue));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

void ImageToolsPaletteEditor::mouseReleaseEvent(QMouseEvent* event)
{
    // The image went with its window: the editor has nothing left to edit.
    if (!imaging::ImageIsValid(image())) {
        close();
        return;
    }
    const int index = entryAt(event->position().toPoint());
    if (index < 0 || !chooser_)
        return;
    imaging::PaletteEntry entry;
    if (imaging::PaletteGetEntry(image(), entry, index) != 0)
        return;
    // The chooser starts from the entry's current colour; when it returns nullopt (a cancel), the
    // palette is left untouched.
    if (const std::optional<QColor> chosen = chooser_(QColor(entry.red, entry.green, entry.blue)))
        (void)setEntry(index, *chosen);  // a refused colour leaves the entry, and the editor shows it
}

}  // namespace zelvora
