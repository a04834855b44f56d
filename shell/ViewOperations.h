#pragma once
// The operations of a view that code without a view of its own (the Statistic
// Summary, the threshold dialogs, the document) reaches through the application's
// active-view forwarders. The analysis behind the view provides them.

#include <QString>

namespace zelvora {

class ViewOperations {
public:
    virtual ~ViewOperations() = default;

    virtual void HideGreenSpotOutlines() = 0;
    virtual void ShowGreenSpotOutlines() = 0;
    virtual void ShowRedSpotOutlines() = 0;
    virtual void HideRedSpotOutlines() = 0;
    // 1 to go on, 0 when the user wants to lower that spot threshold by hand.
    virtual int CheckRedSpots() = 0;
    virtual int CheckGreenSpots() = 0;
    virtual void CommitRedThreshold() = 0;
    virtual void OpenImage(const QString& path) = 0;
};

}  // namespace zelvora
