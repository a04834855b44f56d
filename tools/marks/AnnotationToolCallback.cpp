#include "tools/marks/AnnotationToolCallback.h"

#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/MarkBlocks.h"
#include "tools/marks/WidgetMarkWindow.h"

#include <cstdlib>

namespace zelvora {

AnnotationToolCallback::AnnotationToolCallback(Context context)
    : context_(std::move(context)), random_([] { return std::rand(); })
{
}

int AnnotationToolCallback::operator()(std::intptr_t /*userValue*/, std::int32_t markType, int state)
{
    if (state == kReleased)
        released();
    else if (state == kChosen)
        chosen(markType);
    return 1;
}

void AnnotationToolCallback::setUndoPending(std::int32_t value)
{
    undoPending_ = value;
    if (context_.undoFlagCopy != nullptr)
        *context_.undoFlagCopy = value;
}

void AnnotationToolCallback::paintAll(imaging::ImageHandle image)
{
    QWidget* window = context_.toolWindow ? context_.toolWindow() : nullptr;
    if (window == nullptr)
        return;
    WidgetMarkWindow markWindow(*window);
    // Not looked at: a window that cannot be redrawn keeps its picture until its
    // next paint.
    (void)annotation::ANN_GUI_mark_paint(image, annotation::kNoMark, &markWindow, 1);
}

void AnnotationToolCallback::released()
{
    const imaging::ImageHandle image = context_.dialogImage ? context_.dialogImage() : 0;
    std::int32_t selected = 0;
    if (annotation::ANN_mark_select_count(image, selected) != 0 || selected <= 0)
        return;
    // Not looked at: the selection was just counted on this image, so the undo
    // group cannot fail; a failed deselection ends the loop below.
    (void)annotation::ANN_edit_undo_record(image, 1);
    annotation::MarkHandle mark = annotation::kNoMark;
    while (annotation::ANN_mark_selected_first(image, mark) == 0 && mark != annotation::kNoMark) {
        if (annotation::ANN_mark_select(image, mark, 0) != 0)
            break;
    }
    (void)annotation::ANN_edit_undo_record(image, 0);
    undoImage_ = image;
    if (annotation::ANN_edit_undo_count(image, undoCountAfterRelease_) != 0)
        undoCountAfterRelease_ = -1;
    setUndoPending(1);
    paintAll(image);
}

void AnnotationToolCallback::chosen(std::int32_t markType)
{
    const imaging::ImageHandle image = context_.dialogImage ? context_.dialogImage() : 0;
    // The view keeps the application's copy current; it is the one that counts.
    if (context_.undoFlagCopy != nullptr)
        undoPending_ = *context_.undoFlagCopy;
    if (undoPending_ != 0) {
        std::int32_t count = -1;
        if (image == undoImage_ && annotation::ANN_edit_undo_count(image, count) == 0 &&
            count == undoCountAfterRelease_)
            (void)annotation::ANN_edit_undo(image);  // checked just above: this image has the step
        setUndoPending(0);
        undoCountAfterRelease_ = -1;
        paintAll(image);
    }

    ToolContext toolContext;
    imaging::DibHeader header;
    if (imaging::ImageGetDibHeader(image, header) == 0) {
        toolContext.xPelsPerMeter = header.xPelsPerMeter;
        toolContext.yPelsPerMeter = header.yPelsPerMeter;
    }
    toolContext.programPath = context_.programPath;
    if (markType == annotation::mark_type::kEncryption)
        toolContext.password = ConfiguredPassword();
    if (markType == annotation::mark_type::kArrow)
        toolContext.arrowStyle = random_() % 4;

    const std::optional<ToolDefaults> defaults = ToolDefaultsFor(markType, toolContext);
    if (!defaults)
        return;
    const annotation::MarkAttributes* toolTemplate = defaults->toolTemplate ? &*defaults->toolTemplate : nullptr;
    // The tool and block calls are not looked at: a tool that cannot be set leaves
    // the one before it, and the callback answers the palette all the same.
    if (defaults->templateFirst)
        (void)annotation::ANN_GUI_tool_set(image, toolTemplate);
    for (const annotation::NamedBlock& block : defaults->globalBlocks)
        (void)annotation::ANN_global_block_create(image, block.name, block.data);
    if (!defaults->templateFirst)
        (void)annotation::ANN_GUI_tool_set(image, toolTemplate);
}

}  // namespace zelvora
