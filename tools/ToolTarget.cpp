/*
 * Stores the image handle, path, both callbacks and window as given. Each action calls its
 * callback only when that callback is set.
 */
#include "tools/ToolTarget.h"

#include <utility>

namespace zelvora {

ToolTarget::ToolTarget(imaging::ImageHandle image, QString path, RepeatChange repeat, Repaint repaint, QWidget* window)
    : image_(image), path_(std::move(path)), repeat_(std::move(repeat)), repaint_(std::move(repaint)), window_(window)
{
}

void ToolTarget::repeatOnAnalysisCopy(const ImageChange& change) const
{
    // An empty change is dropped here instead of being handed on to repeat_.
    if (repeat_ && change)
        repeat_(change);
}

void ToolTarget::repaint() const
{
    if (repaint_)
        repaint_();
}

}  // namespace zelvora
