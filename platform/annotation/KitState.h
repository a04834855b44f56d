#pragma once
// Everything the annotation kit keeps for the whole process, in one object: the
// annotation state of each image and the kit's global blocks. The kit's calls reach
// it through kitState(); so does the kit's own code that reads or writes whole
// states (streams, files).

#include "platform/annotation/ImageMarks.h"
#include "platform/annotation/MarkAttributes.h"
#include "platform/annotation/NamedBlock.h"
#include "platform/imaging/ErrorStack.h"
#include "platform/imaging/ImageLibrary.h"

#include <QByteArray>

#include <memory>
#include <unordered_map>
#include <vector>

namespace annotation {

class KitState {
public:
    KitState();
    KitState(const KitState&) = delete;
    KitState& operator=(const KitState&) = delete;

    // How every call on an image starts: the image library's error stack cleared, and
    // the image's annotation state (made empty on first use), or nullptr with the
    // invalid-handle code pushed when the image is not live.
    [[nodiscard]] ImageMarks* beginCall(imaging::ImageHandle image,
                                        imaging::SourceLine where = imaging::SourceLine::current());
    // The state of a live image that has one, leaving the error stack alone (for
    // drawing); nullptr otherwise.
    [[nodiscard]] const ImageMarks* existing(imaging::ImageHandle image) const;
    // Puts a whole new state in place of the image's (a file import, a TIFF tag).
    void replaceState(imaging::ImageHandle image, std::unique_ptr<ImageMarks> state);

    // Creates a mark on top as every creation does (also from a stream or the
    // clipboard): a copy of the record with the kit's mark flags and, when the
    // record has none, the creation time; then its "OiIndex" block (its handle as
    // text) and its "OiGroup" block (a copy of the global one). Undoable. kNoMark when
    // no handle is left.
    MarkHandle createMark(ImageMarks& marks, const MarkAttributes& attributes);

    // ---- global blocks, oldest first (the stream writes them newest first) ------
    [[nodiscard]] const std::vector<NamedBlock>& globals() const noexcept { return globals_; }
    [[nodiscard]] const NamedBlock* global(const BlockName& name) const noexcept;
    // Replaces the data of the block of that name where it stands, or adds it.
    void setGlobal(const BlockName& name, QByteArray data);

private:
    // The state of a live image, made on first use from the annotation tag its file
    // carried (or empty); mutable so that drawing, too, finds a TIFF's marks.
    ImageMarks* stateOf(imaging::ImageHandle image) const;

    mutable std::unordered_map<imaging::ImageHandle, std::unique_ptr<ImageMarks>> images_;
    std::vector<NamedBlock> globals_;
    std::int32_t marksCreated_ = 0;  // the global "OiIndex" counts them
};

// The kit's one state; the first use registers the kit's mark painter with the
// image library.
[[nodiscard]] KitState& kitState();

// The decimal text of a number with its NUL, as the kit's own blocks hold numbers.
[[nodiscard]] QByteArray NumberText(std::int64_t value);

}  // namespace annotation
