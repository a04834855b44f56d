#pragma once
// A widget as the annotation kit's paint call sees it: the device areas the kit
// names are the widget's own coordinates, where the image library draws the image.

#include "platform/annotation/MarkWindow.h"

#include <QPointer>
#include <QRegion>
#include <QWidget>

namespace zelvora {

class WidgetMarkWindow : public annotation::MarkWindow {
public:
    explicit WidgetMarkWindow(QWidget& widget) : widget_(&widget) {}

    void invalidate(const QRect& area) override;
    void updateNow() override;

private:
    QPointer<QWidget> widget_;
    QRegion pending_;
};

}  // namespace zelvora
