#pragma once
// The palette editor: a small tool window showing the palette of a 1, 4 or 8-bit
// image as a grid of colour cells. Clicking a cell asks for a new colour, which
// goes straight into the image's palette; the owner is told after each change. The
// editor keeps the target it was made for as long as it lives: it edits that image,
// and the owner repeats each change and redraws through that same target, whichever
// window is current by then.

#include "platform/imaging/ImageLibrary.h"
#include "tools/ToolTarget.h"

#include <QColor>
#include <QWidget>

#include <climits>
#include <functional>
#include <optional>

namespace zelvora {

class ImageToolsPaletteEditor : public QWidget {
    Q_OBJECT
public:
    // Position for Create that leaves the window where the window system puts it.
    static constexpr int kDefaultPosition = INT_MIN;

    // Told after an entry changed: the image, the entry's index, and 0. The answer
    // is not used.
    using Notify = std::function<int(imaging::ImageHandle image, int index, int reserved)>;
    // Asks for a colour, starting from current; nullopt when the user cancels.
    using ColourChooser = std::function<std::optional<QColor>(const QColor& current)>;

    // Makes the editor for the target's image, hidden, as a tool window of parent
    // with the title and geometry given. Returns the image library's error count: no
    // image, an invalid one or one without a palette (24 bits) makes no editor.
    [[nodiscard]] static int Create(const ToolTarget& target, QWidget* parent, const QString& title, int x, int y,
                                    int width, int height, ImageToolsPaletteEditor*& editor);

    void SetCallback(Notify notify) { notify_ = std::move(notify); }
    // How a new colour is asked for: the owner runs the colour dialog through the
    // program's dialog runner. Without one a click changes nothing.
    void setColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }

    // The target the editor was made for, kept unchanged while it lives.
    [[nodiscard]] const ToolTarget& target() const { return target_; }
    [[nodiscard]] imaging::ImageHandle image() const { return target_.image(); }
    // Entries of the image's palette now; 0 once the image is gone.
    [[nodiscard]] int entryCount() const;
    // The entry whose cell holds point, or -1.
    [[nodiscard]] int entryAt(QPoint point) const;
    // The cell of entry index.
    [[nodiscard]] QRect cellRect(int index) const;

    // Gives entry index the colour in the image's palette and tells the owner; false
    // when the image refused it (gone, or no such entry).
    bool setEntry(int index, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ImageToolsPaletteEditor(ToolTarget target, QWidget* parent);
    // Cells a row: 2 entries in one row, 16 in 4 x 4, 256 in 16 x 16.
    [[nodiscard]] int columns() const;

    const ToolTarget target_;
    Notify notify_;
    ColourChooser chooser_;
};

}  // namespace zelvora
