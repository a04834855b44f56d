#include "shell/ZelvoraDoc.h"

#include "shell/ZelvoraView.h"

#include <QFileInfo>

#include <algorithm>

namespace zelvora {

ZelvoraDoc::ZelvoraDoc(QObject* parent) : QObject(parent) {}

ZelvoraDoc::~ZelvoraDoc() = default;

void ZelvoraDoc::setTitle(const QString& title)
{
    title_ = title;
    emit framesChanged();
}

void ZelvoraDoc::setPathName(const QString& path)
{
    pathName_ = path;
    setTitle(QFileInfo(path).fileName());
}

void ZelvoraDoc::RefreshViews()
{
    for (ZelvoraView* view : views_)
        view->update();
}

void ZelvoraDoc::addView(ZelvoraView* view)
{
    views_.push_back(view);
    emit framesChanged();
}

void ZelvoraDoc::removeView(ZelvoraView* view)
{
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
    if (views_.empty())
        deleteLater();
    else
        emit framesChanged();
}

}  // namespace zelvora
