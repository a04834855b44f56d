#pragma once
// What choosing and releasing a tool of the annotation palette does. Choosing a tool
// gives the kit the tool's template and default global blocks, so marks drawn with
// the mouse get that type and look; releasing a tool deselects the marks as one
// undo step, which choosing the next tool undoes again (the kit's palette would
// otherwise leave the new tool working on the old selection). Works on the image and
// window of the latest palette made, not on the view that owns the palette.

#include "platform/imaging/ImageLibrary.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace zelvora {

class AnnotationToolCallback {
public:
    // The palette's states.
    static constexpr int kChosen = 0;
    static constexpr int kReleased = 1;
    static constexpr int kClosed = 2;
    static constexpr int kDestroyed = 3;

    struct Context {
        std::function<imaging::ImageHandle()> dialogImage;
        std::function<QWidget*()> toolWindow;
        // The application's copy of the undo flag, written together with ours; may
        // be null.
        std::int32_t* undoFlagCopy = nullptr;
        QString programPath;
    };

    explicit AnnotationToolCallback(Context context);

    // The palette's callback: (user value, mark type, state); always 1.
    int operator()(std::intptr_t userValue, std::int32_t markType, int state);

    [[nodiscard]] std::int32_t undoPending() const { return undoPending_; }

    // The random numbers of the arrow style; by default the C library's rand().
    void setRandom(std::function<int()> random) { random_ = std::move(random); }

private:
    void released();
    void chosen(std::int32_t markType);
    void setUndoPending(std::int32_t value);
    void paintAll(imaging::ImageHandle image);

    Context context_;
    std::int32_t undoPending_ = 0;
    // The image and its undo count right after the deselection: the undo is due only
    // while nothing else was recorded since.
    imaging::ImageHandle undoImage_ = 0;
    std::int32_t undoCountAfterRelease_ = -1;
    std::function<int()> random_;
};

}  // namespace zelvora
