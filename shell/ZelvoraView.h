#pragma once
// The view of one window: shows its document's image. Making a view resets the
// analysis state the whole program shares.

#include "shell/CommandTable.h"
#include "shell/ViewOperations.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace zelvora {

class AnalysisState;
class ZelvoraDoc;

class ZelvoraView : public QWidget {
    Q_OBJECT
public:
    ZelvoraView(ZelvoraDoc& document, AnalysisState& state, QWidget* parent = nullptr);
    ~ZelvoraView() override;

    // The view's document; nullptr only while the program is being torn down.
    [[nodiscard]] ZelvoraDoc* GetDocument() const { return document_; }
    [[nodiscard]] AnalysisState& state() const { return state_; }

    // The commands this view handles; they are routed here first.
    [[nodiscard]] CommandTable& commands() { return commands_; }

    // What the active-view forwarders call; nullptr until the analysis provides it.
    [[nodiscard]] ViewOperations* operations() const { return operations_.get(); }
    void setOperations(std::unique_ptr<ViewOperations> operations);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<ZelvoraDoc> document_;
    AnalysisState& state_;
    CommandTable commands_;
    std::unique_ptr<ViewOperations> operations_;
};

}  // namespace zelvora
