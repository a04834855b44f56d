#pragma once
// Every menu item, toolbar button and key of the main window is a QAction that
// carries a command id. The registry keeps them, routes a triggered command to the
// first command table that handles it, and recomputes their enabled and checked
// states (when a menu opens, a window is activated, and at idle time).

#include "shell/CommandTable.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QAction;

namespace zelvora {

// Where an action is shown. A menu item whose command has no handler keeps the
// enabled state it was made with; a button or a key without a handler is disabled.
enum class CommandPlace { Menu, Toolbar, Key };

class CommandRegistry : public QObject {
    Q_OBJECT
public:
    // The command tables in routing order (view, document, child frame, main frame,
    // application); null entries are skipped.
    using Route = std::function<std::vector<const CommandTable*>()>;
    // Sets the state of a menu item before its update function runs (the main
    // window's own menu rules).
    using MenuRule = std::function<void(int id, CommandState& state)>;

    explicit CommandRegistry(QObject* parent = nullptr);

    // A new action for the command, owned by parent; triggering it executes the command.
    QAction* createAction(int id, CommandPlace place, const QString& text, QObject* parent);
    [[nodiscard]] std::vector<QAction*> actions(int id) const;
    [[nodiscard]] std::vector<QAction*> actions(int id, CommandPlace place) const;

    void setRoute(Route route) { route_ = std::move(route); }
    void setMenuRule(MenuRule rule) { menuRule_ = std::move(rule); }

    // The first handler of the command on the route, or nullptr.
    [[nodiscard]] const CommandHandler* handlerFor(int id) const;
    // The state the command's actions at that place get now.
    [[nodiscard]] CommandState state(int id, CommandPlace place) const;

    // Recomputes the state of every action.
    void refresh();
    // Runs the command through the route unless no handler takes it or its update
    // function disables it (a key of a disabled command does nothing). True if it ran.
    bool execute(int id);

signals:
    void executed(int id);

private:
    struct Entry {
        QPointer<QAction> action;
        int id = 0;
        CommandPlace place = CommandPlace::Menu;
    };

    // Sets the action's enabled and checked states.
    static void apply(const Entry& entry, const CommandState& state);

    Route route_;
    MenuRule menuRule_;
    std::vector<Entry> entries_;
};

}  // namespace zelvora
