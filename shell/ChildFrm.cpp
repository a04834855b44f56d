#include "shell/ChildFrm.h"

#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QCloseEvent>
#include <QIcon>

#include <algorithm>

namespace zelvora {

ChildFrm::ChildFrm(ZelvoraDoc& document, ZelvoraApp& app, MainFrm& frame, QWidget* parent)
    : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QStringLiteral(":/frame/document.png")));
    view_ = new ZelvoraView(document, app, frame, this);
    setWidget(view_);
    connect(&document, &ZelvoraDoc::framesChanged, this, &ChildFrm::updateTitle);
    updateTitle();
}

ChildFrm::~ChildFrm()
{
    // The view goes after this frame's own part: the document's retitling must not
    // reach it then.
    if (ZelvoraDoc* doc = document())
        disconnect(doc, nullptr, this, nullptr);
}

ZelvoraView* ChildFrm::view() const
{
    return view_;
}

ZelvoraDoc* ChildFrm::document() const
{
    return view_ ? view_->GetDocument() : nullptr;
}

void ChildFrm::updateTitle()
{
    ZelvoraDoc* doc = document();
    if (doc == nullptr)
        return;
    const auto& views = doc->views();
    QString title = doc->title();
    if (views.size() > 1) {
        const auto it = std::find(views.begin(), views.end(), view_.data());
        if (it != views.end())
            title += QStringLiteral(":%1").arg(int(it - views.begin()) + 1);
    }
    setWindowTitle(title);
}

void ChildFrm::closeEvent(QCloseEvent* event)
{
    // No document is ever marked modified, so a window closes without asking.
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed(this);
}

}  // namespace zelvora
