#include "shell/ZelvoraView.h"

#include "analysis/core/AnalysisState.h"
#include "shell/ZelvoraDoc.h"

#include <QPainter>
#include <QPaintEvent>

namespace zelvora {

ZelvoraView::ZelvoraView(ZelvoraDoc& document, AnalysisState& state, QWidget* parent)
    : QWidget(parent), document_(&document), state_(state)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Every new window starts a fresh analysis, except that an analysis file being
    // opened keeps what it read for its replay.
    state_.resetForNewView();
    document.addView(this);
}

ZelvoraView::~ZelvoraView()
{
    if (document_)
        document_->removeView(this);
}

void ZelvoraView::setOperations(std::unique_ptr<ViewOperations> operations)
{
    operations_ = std::move(operations);
}

void ZelvoraView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
}

}  // namespace zelvora
