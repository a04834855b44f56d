/*
 * Holds the kit's process-wide state: a map from image handle to that image's ImageMarks, made
 * lazily on first use, and the list of global named blocks. Calls reach it through kitState(),
 * whose first use also registers a painter callback that draws an image's marks through
 * existing(). createMark adds a mark to an ImageMarks, stamps its index and group blocks from the
 * globals, and bumps the global creation count.
 */
#include "platform/annotation/KitState.h"

#include "platform/annotation/AnnotationFiles.h"
#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/MarkPainter.h"

#include <QDateTime>

#include <algorithm>
#include <limits>
#include <utility>

namespace annotation {

namespace {

constexpr char kDefaultGroup[] = "[Untitled]";

void registerPainter()
{
    imaging::DisplaySetMarkPainter(
        [](imaging::ImageHandle image, QPainter& painter, const imaging::DisplayTransform& transform) {
            // Drawing goes through existing(), so it does not touch the call's error stack.
            if (const ImageMarks* marks = kitState().existing(image))
                PaintMarks(*marks, painter, transform);
        });
}

std::int32_t nowSeconds()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Clamped to 1..INT32_MAX so the time fits the record's 32-bit field and is never 0, which
    // means "fill in the time".
    return static_cast<std::int32_t>(std::clamp<qint64>(now, 1, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

QByteArray NumberText(std::int64_t value)
{
    // Example: 42 gives the three bytes '4', '2', NUL.
    QByteArray text = QByteArray::number(value);
    text.append('\0');
    return text;
}

KitState::KitState()
{
    // sizeof includes the literal's NUL, so the default group block carries its terminator.
    globals_.push_back({block_name::kGroup, QByteArray(kDefaultGroup, sizeof kDefaultGroup)});
    globals_.push_back({block_name::kIndex, NumberText(0)});
}

ImageMarks* KitState::beginCall(imaging::ImageHandle image, imaging::SourceLine where)
{
    if (!imaging::ImageBeginCall(image, where))
        return nullptr;
    return stateOf(image);
}

ImageMarks* KitState::stateOf(imaging::ImageHandle image) const
{
    if (!imaging::ImageIsValid(image))
        return nullptr;
    auto it = images_.find(image);
    if (it == images_.end()) {
        // Image handles are never reused, so the states of deleted images can go.
        std::erase_if(images_, [](const auto& entry) { return !imaging::ImageIsValid(entry.first); });
        std::unique_ptr<ImageMarks> state;
        // The annotation tag of the file this image was loaded from, read once; a tag
        // cut short gives the marks before the cut. Nothing is reported: this runs
        // inside whichever call comes first, whose own errors these are not.
        const QByteArray tag = imaging::ImageTakeAnnotationTag(image);
        if (!tag.isEmpty()) {
            BuiltState built = BuildStateFromStream(tag, false);
            if (built.state) {
                // The tag's global blocks replace or join the kit's globals; const_cast is used
                // because stateOf is const.
                for (NamedBlock& block : built.globals)
                    const_cast<KitState*>(this)->setGlobal(block.name, std::move(block.data));
                state = std::move(built.state);
            }
        }
        if (!state)
            state = std::make_unique<ImageMarks>();
        it = images_.emplace(image, std::move(state)).first;
    }
    return it->second.get();
}

void KitState::replaceState(imaging::ImageHandle image, std::unique_ptr<ImageMarks> state)
{
    // stateOf first requires a live image and builds its state if there is none; the new state
    // then takes its place.
    if (stateOf(image) != nullptr)
        images_[image] = std::move(state);
}

const ImageMarks* KitState::existing(imaging::ImageHandle image) const
{
    return imaging::ImageIsValid(image) ? stateOf(image) : nullptr;
}

MarkHandle KitState::createMark(ImageMarks& marks, const MarkAttributes& attributes)
{
    Mark mark;
    mark.attributes = attributes;
    // The flags are always overwritten, and a record time of 0 is filled with the current time.
    mark.attributes.markFlags = kCreatedMarkFlags;
    if (mark.attributes.createdTime == 0)
        mark.attributes.createdTime = nowSeconds();
    const MarkHandle handle = marks.add(std::move(mark));
    if (handle == kNoMark)
        return kNoMark;
    Mark* made = marks.find(handle);
    // The blocks are set after add, directly on the stored mark, so the handle text matches the
    // handle actually given.
    made->setBlock(block_name::kIndex, NumberText(handle));
    const NamedBlock* group = global(block_name::kGroup);
    made->setBlock(block_name::kGroup, group != nullptr ? group->data : QByteArray(1, '\0'));
    ++marksCreated_;
    // marksCreated_ counts every successful creation in the process, not the marks present now.
    setGlobal(block_name::kIndex, NumberText(marksCreated_));
    return handle;
}

const NamedBlock* KitState::global(const BlockName& name) const noexcept
{
    const auto it = std::find_if(globals_.begin(), globals_.end(), [&](const NamedBlock& b) { return b.name == name; });
    return it == globals_.end() ? nullptr : &*it;
}

void KitState::setGlobal(const BlockName& name, QByteArray data)
{
    const auto it = std::find_if(globals_.begin(), globals_.end(), [&](const NamedBlock& b) { return b.name == name; });
    if (it != globals_.end())
        it->data = std::move(data);
    else
        globals_.push_back({name, std::move(data)});
}

KitState& kitState()
{
    static KitState state;
    // A function-local static initialised by a comma expression runs registerPainter once, on the
    // first call.
    static const bool painterRegistered = (registerPainter(), true);
    (void)painterRegistered;  // made for its first-use registration only
    return state;
}

void LoadAnnotationEngine()
{
    (void)kitState();  // the kit's state exists before the painter that reads it
    registerPainter();
}

}  // namespace annotation
