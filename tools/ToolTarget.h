#pragma once
// What a tool command acts on, handed to it once when it starts: the image and its
// path, the window the command belongs to, how to make a change in that image's
// analysis copy too, and how to redraw the image. All of it is bound to the window
// whose command started, so a tool, and a modeless tool window for as long as it
// lives, keeps acting on that image whichever window is current later.

#include "platform/imaging/ImageLibrary.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace zelvora {

class ToolTarget {
public:
    // A change a tool made to the image (a flip, a turn, a crop, written pixels, a
    // palette), given again with the copy's handle so the copy makes it too.
    using ImageChange = std::function<int(imaging::ImageHandle image)>;
    using RepeatChange = std::function<void(const ImageChange& change)>;
    using Repaint = std::function<void()>;

    // No image and no window: the command started with no window.
    ToolTarget() = default;
    // repeat and repaint may be empty: no analysis copy, nothing to redraw; window
    // may be null: no window to own the dialogs or show new marks.
    ToolTarget(imaging::ImageHandle image, QString path, RepeatChange repeat = {}, Repaint repaint = {},
               QWidget* window = nullptr);

    // 0 for none; a handle whose image has gone since is refused by the library.
    [[nodiscard]] imaging::ImageHandle image() const { return image_; }
    [[nodiscard]] bool hasImage() const { return image_ != 0; }
    // "" when there is none.
    [[nodiscard]] const QString& path() const { return path_; }
    // The window of the command: the parent of its dialogs, where its new marks are
    // drawn and what its error report comes over. nullptr when there is none or it
    // has gone.
    [[nodiscard]] QWidget* window() const { return window_.data(); }

    // Makes the change in the image's analysis copy; nothing when the image has no
    // copy, or its window or image is gone.
    void repeatOnAnalysisCopy(const ImageChange& change) const;
    // Redraws every view of the image (its pixels, palette or size changed); nothing
    // once its window is gone.
    void repaint() const;

private:
    imaging::ImageHandle image_ = 0;
    QString path_;
    RepeatChange repeat_;
    Repaint repaint_;
    QPointer<QWidget> window_;
};

}  // namespace zelvora
