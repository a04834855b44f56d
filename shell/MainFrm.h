#pragma once
// The main window: the document windows in an MDI area, the two menu sets (one
// while no document window is open, one while any is), the toolbar, the keys and
// the status bar.

#include "platform/imaging/ImageLibrary.h"
#include "shell/CommandRegistry.h"
#include "shell/CommandTable.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace zelvora {

class ChildFrm;
class DialogRunner;
class KeyIndicatorReader;
class ZelvoraApp;
class ZelvoraView;

class MainFrm : public QMainWindow {
    Q_OBJECT
public:
    // The menu set shown while no document window is open, and while one is.
    static constexpr int kNoWindowMenu = 50;
    static constexpr int kWindowMenu = 52;

    explicit MainFrm(ZelvoraApp& app, QWidget* parent = nullptr);
    ~MainFrm() override;

    [[nodiscard]] QMdiArea* mdiArea() const { return mdiArea_; }
    [[nodiscard]] QToolBar* toolBar() const { return toolBar_; }
    [[nodiscard]] CommandRegistry& registry() { return *registry_; }
    [[nodiscard]] CommandTable& commands() { return commands_; }
    // The application's dialog runner, for windows the main window owns.
    [[nodiscard]] DialogRunner& dialogs() const;

    // The MDI area's current window. Not the active one: code run from a modeless
    // window (the Statistic Summary) must still find the window it belongs to.
    [[nodiscard]] ChildFrm* currentChild() const;
    [[nodiscard]] ZelvoraView* currentView() const;
    [[nodiscard]] std::vector<ChildFrm*> children() const;

    // Puts a new document window into the MDI area, shows and activates it.
    void addChild(ChildFrm* frame);

    // The menu set now in the menu bar: kNoWindowMenu or kWindowMenu.
    [[nodiscard]] int menuSet() const { return menuSet_; }
    [[nodiscard]] QList<QMenu*> menus(int set) const;

    // The status bar's message pane (the view writes its per-pixel text there).
    void setMessageText(const QString& text);
    [[nodiscard]] QString messageText() const;

    // The key indicator panes, refreshed with the commands: "CAP", "NUM" and "SCRL"
    // while that lock is on. Read from the X server's keyboard by default; with no
    // reader (offscreen, Wayland) they stay empty.
    void setKeyIndicatorReader(std::unique_ptr<KeyIndicatorReader> reader);
    void updateKeyIndicators();

    // Recomputes the enabled and checked state of every menu item, button and key.
    void refreshCommands();
    // Rebuilds the recent-file entries of both File menus.
    void rebuildRecentFiles();

    // File Open with no document window: a new window, then that view's File Open.
    void OnFileOpen();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createMenus();
    void createToolBar();
    void createKeys();
    void createStatusBar();
    void addCommands();
    QMenu* addMenu(int set, const QString& title, const std::vector<std::pair<int, const char*>>& items);
    void applyMenuRule(int id, CommandState& state) const;
    void updateMenuSet();
    void updateWindowList(QMenu* menu);
    void updateFrameTitle();
    void childClosed(ChildFrm* frame);

    ZelvoraApp& app_;
    QMdiArea* mdiArea_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* messagePane_ = nullptr;
    QLabel* capsPane_ = nullptr;
    QLabel* numPane_ = nullptr;
    QLabel* scrollPane_ = nullptr;
    std::unique_ptr<KeyIndicatorReader> keyIndicators_;
    CommandRegistry* registry_ = nullptr;
    CommandTable commands_;
    QList<QMenu*> noWindowMenus_;
    QList<QMenu*> windowMenus_;
    QList<QMenu*> fileMenus_;
    QMenu* windowMenu_ = nullptr;
    std::vector<QPointer<ChildFrm>> children_;
    int menuSet_ = 0;
};

}  // namespace zelvora
