#pragma once
// The frame of one document window inside the main window: holds one view.

#include "shell/CommandTable.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace zelvora {

class MainFrm;
class ZelvoraApp;
class ZelvoraDoc;
class ZelvoraView;

class ChildFrm : public QMdiSubWindow {
    Q_OBJECT
public:
    // Makes the frame with a new view of document (see ZelvoraView for app and frame).
    ChildFrm(ZelvoraDoc& document, ZelvoraApp& app, MainFrm& frame, QWidget* parent = nullptr);
    ~ChildFrm() override;

    [[nodiscard]] ZelvoraView* view() const;
    [[nodiscard]] ZelvoraDoc* document() const;
    [[nodiscard]] CommandTable& commands() { return commands_; }

    // The document's title, with ":n" when the document has several windows.
    void updateTitle();

signals:
    // The frame was closed (it deletes itself later).
    void closed(ChildFrm* frame);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<ZelvoraView> view_;
    CommandTable commands_;
};

}  // namespace zelvora
