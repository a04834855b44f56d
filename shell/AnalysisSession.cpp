/*
 * Holds the process's single AnalysisEngine, the view it works for and the optional parts that
 * plug in. prepare pins a view, and currentView prefers that view while it lives, otherwise
 * falling back to the activeView callback. Each hook passes that view to its installed part, and
 * returns 0 or does nothing when either the view or the part is missing. usePrompts rebuilds the
 * engine, so a reference obtained from engine() before the call refers to the destroyed engine.
 */
#include "shell/AnalysisSession.h"

#include "analysis/core/AnalysisState.h"
#include "analysis/core/UserPrompts.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QApplication>

namespace zelvora {

AnalysisSession::AnalysisSession(AnalysisState& state, UserPrompts& prompts,
                                 std::function<ZelvoraView*()> activeView)
    : state_(state),
      prompts_(&prompts),
      activeView_(std::move(activeView)),
      engine_(std::make_unique<AnalysisEngine>(state, prompts, *this))
{
}

AnalysisSession::~AnalysisSession() = default;

void AnalysisSession::usePrompts(UserPrompts& prompts)
{
    prompts_ = &prompts;
    // Assigning the new engine destroys the old one; the new engine again gets *this as its hooks.
    engine_ = std::make_unique<AnalysisEngine>(state_, prompts, *this);
}

void AnalysisSession::prepare(ZelvoraView& view)
{
    preparedView_ = &view;
    const ZelvoraDoc* document = view.GetDocument();
    // A view with no document gives the engine image handle 0.
    const imaging::ImageHandle image = document == nullptr ? 0 : document->image;
    engine_->setDocumentImage(image);
    state_.imageHandle = image;
}

ZelvoraView* AnalysisSession::currentView() const
{
    // preparedView_ is a QPointer, so it reads as null once that view is deleted, and the active
    // view is used instead.
    if (preparedView_)
        return preparedView_;
    return activeView_ ? activeView_() : nullptr;
}

bool AnalysisSession::engineBlocked() const
{
    // Any modal widget blocks the engine, not only dialogs the engine opened.
    return engine_->busy() || QApplication::activeModalWidget() != nullptr;
}

void AnalysisSession::refreshViews()
{
    if (ZelvoraView* view = currentView())
        if (ZelvoraDoc* document = view->GetDocument())
            document->RefreshViews();
}

void AnalysisSession::ensureStatisticWindow()
{
    if (statisticWindows_)
        if (ZelvoraView* view = currentView())
            statisticWindows_->EnsureStatisticWindow(*view);
}

std::int32_t AnalysisSession::CreateNucleiTag(int x, int y, int visible)
{
    ZelvoraView* view = currentView();
    return nucleusTags_ && view ? nucleusTags_->CreateNucleiTag(*view, x, y, visible) : 0;
}

void AnalysisSession::SetNucleiTagText(std::int32_t mark, std::int16_t index)
{
    if (ZelvoraView* view = currentView(); nucleusTags_ && view)
        nucleusTags_->SetNucleiTagText(*view, mark, index);
}

void AnalysisSession::DeleteGroupTags(int groupCode)
{
    if (ZelvoraView* view = currentView(); nucleusTags_ && view)
        nucleusTags_->DeleteGroupTags(*view, groupCode);
}

void AnalysisSession::RebuildGroupTags(int groupCode)
{
    if (ZelvoraView* view = currentView(); nucleusTags_ && view)
        nucleusTags_->RebuildGroupTags(*view, groupCode);
}

void AnalysisSession::CommitRedThreshold()
{
    if (ZelvoraView* view = currentView(); thresholdSteps_ && view)
        thresholdSteps_->CommitRedThreshold(*view);
}

bool AnalysisSession::showRed() const
{
    const ZelvoraView* view = currentView();
    // With no view, both channels count as shown.
    return view == nullptr || view->showRed != 0;
}

bool AnalysisSession::showGreen() const
{
    const ZelvoraView* view = currentView();
    return view == nullptr || view->showGreen != 0;
}

}  // namespace zelvora
