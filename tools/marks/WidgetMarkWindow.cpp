/*
 * Passes the annotation kit's invalidations on to a widget and gathers them, so updateNow can
 * paint them at once.
 */
#include "tools/marks/WidgetMarkWindow.h"

namespace zelvora {

void WidgetMarkWindow::invalidate(const QRect& area)
{
    if (!widget_)
        return;
    // A null rectangle stands for the whole widget.
    const QRect part = area.isNull() ? widget_->rect() : area;
    widget_->update(part);
    pending_ += part;
}

void WidgetMarkWindow::updateNow()
{
    if (widget_ && !pending_.isEmpty())
        widget_->repaint(pending_);
    // Cleared even when the widget is gone.
    pending_ = QRegion();
}

}  // namespace zelvora
