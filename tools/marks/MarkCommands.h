#pragma once
// The commands that put one annotation mark of one type on an image where
// "Position Mark" says, and the two that put a one-pixel highlight on every pixel
// of a chosen value. Each is handed its target when it starts: the image the marks
// go on and the window that owns their dialogs and shows the new marks. They report
// through ToolHost and run their dialogs through the program's DialogRunner.

#include "platform/annotation/MarkAttributes.h"
#include "tools/ToolHost.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace zelvora {

class DialogRunner;
struct ImageToolsState;

class MarkCommands {
public:
    // The command ids of the mark commands, each making one mark type.
    static constexpr int kFilledRectangle = 107;
    static constexpr int kHollowRectangle = 108;
    static constexpr int kStraightLine = 109;
    static constexpr int kStar = 110;
    static constexpr int kRandomWalk = 31771;
    static constexpr int kFilledEllipse = 112;
    static constexpr int kHollowEllipse = 113;
    static constexpr int kFilledPolygon = 114;
    static constexpr int kHollowPolygon = 115;
    static constexpr int kHotSpot = 116;
    static constexpr int kArrow = 118;
    static constexpr int kTextStamp = 122;
    static constexpr int kButton = 123;
    static constexpr int kNote = 159;
    static constexpr int kPinUpText = 164;
    static constexpr int kEncryption = 177;
    static constexpr int kRuler = 179;
    static constexpr int kProtractor = 181;
    // The pixel-marking commands.
    static constexpr int kMarkPixelsAtLeast = 31777;
    static constexpr int kMarkPixelsEqual = 31778;

    // state: the image tools' values, which the pixel commands share (the value
    // looked for, the image size, the last result).
    MarkCommands(ToolHost& host, DialogRunner& dialogs, ImageToolsState& state);

    // The ids OnCreateMark takes, in table order.
    [[nodiscard]] static std::span<const int> CreateMarkCommands();

    // One mark of the command's type on target; nothing for an id that is not a mark
    // command. On a view without an image the creation after "Position Mark" fails
    // and is reported.
    void OnCreateMark(int commandId, const ToolTarget& target);
    void OnMarkPixelsAtLeast(const ToolTarget& target) { markPixels(true, target); }
    void OnMarkPixelsEqual(const ToolTarget& target) { markPixels(false, target); }

    // A red text mark of number at x, y, 20 image pixels wide and high, on the
    // target's image. The kit's error count when it cannot be made (not reported),
    // else the result of its paint.
    int CreateNumberTextMark(const ToolTarget& target, std::int32_t x, std::int32_t y, std::int16_t number,
                             std::int32_t visible);

    // The mark the last command created (kNoMark before the first).
    [[nodiscard]] annotation::MarkHandle currentMark() const { return currentMark_; }
    // Pin-Up Text marks created so far.
    [[nodiscard]] std::int32_t pinUpCount() const { return pinUpCount_; }

    // The random numbers of the random walk, the arrow style and the note's
    // orientation; by default the C library's rand().
    void setRandom(std::function<int()> random) { random_ = std::move(random); }
    // The ini file "Position Mark" reads and writes; empty (the default): Toolkit.ini
    // of the configuration folder at the time of the command.
    void setIniPath(QString path) { iniPath_ = std::move(path); }

private:
    void markPixels(bool atLeast, const ToolTarget& target);
    // Creates the mark of markRecord_ on the target's image; false (after the report
    // over the target's window) when that failed.
    bool createMark(const ToolTarget& target);
    // Draws the mark made last in the target's window: the kit's result; 0 with no
    // window to paint in.
    int paintMark(const ToolTarget& target);

    ToolHost& host_;
    DialogRunner& dialogs_;
    ImageToolsState& state_;
    annotation::MarkAttributes markRecord_;
    annotation::MarkHandle currentMark_ = annotation::kNoMark;
    std::int32_t pinUpCount_ = 0;
    std::function<int()> random_;
    QString iniPath_;
};

}  // namespace zelvora
