/*
 * Keeps every action with its command id and place, and calls the route afresh on each lookup, so
 * handlers come from whichever tables are current. Triggering an action calls execute, which runs
 * the first handler that has a run function and then re-applies state to that command's actions.
 * refresh drops deleted actions and re-applies state to all the rest. A state starts from the menu
 * rule for menu items, or from whether a handler exists elsewhere, and the handler's update may
 * then change it.
 */
#include "shell/CommandRegistry.h"

#include <QAction>

#include <algorithm>

namespace zelvora {

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent) {}

QAction* CommandRegistry::createAction(int id, CommandPlace place, const QString& text, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setData(id);
    // The registry is the connection's context, so once it is destroyed a triggered action no
    // longer reaches execute.
    connect(action, &QAction::triggered, this, [this, id] { execute(id); });
    entries_.push_back(Entry{action, id, place});
    return action;
}

std::vector<QAction*> CommandRegistry::actions(int id) const
{
    std::vector<QAction*> found;
    for (const Entry& entry : entries_)
        if (entry.id == id && entry.action)
            found.push_back(entry.action);
    return found;
}

std::vector<QAction*> CommandRegistry::actions(int id, CommandPlace place) const
{
    std::vector<QAction*> found;
    for (const Entry& entry : entries_)
        if (entry.id == id && entry.place == place && entry.action)
            found.push_back(entry.action);
    return found;
}

const CommandHandler* CommandRegistry::handlerFor(int id) const
{
    if (!route_)
        return nullptr;
    for (const CommandTable* table : route_()) {
        if (table == nullptr)
            continue;
        // A handler without a run function does not end the search, so a later table on the route
        // can still take the command.
        if (const CommandHandler* handler = table->find(id); handler != nullptr && handler->run)
            return handler;
    }
    return nullptr;
}

CommandState CommandRegistry::state(int id, CommandPlace place) const
{
    const CommandHandler* handler = handlerFor(id);
    CommandState state;
    if (place == CommandPlace::Menu) {
        if (menuRule_)
            menuRule_(id, state);
    } else {
        state.enabled = handler != nullptr;
    }
    if (handler != nullptr && handler->update)
        handler->update(state);
    return state;
}

void CommandRegistry::refresh()
{
    // An action deleted by its owner leaves a null QPointer. It is removed here, and actions()
    // skips it until then.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& entry) { return entry.action.isNull(); }),
                   entries_.end());
    for (const Entry& entry : entries_)
        apply(entry, this->state(entry.id, entry.place));
}

void CommandRegistry::apply(const Entry& entry, const CommandState& state)
{
    QAction& action = *entry.action;
    action.setEnabled(state.enabled);
    if (entry.place == CommandPlace::Menu) {
        // A menu item shows a check mark while it is checked and nothing otherwise:
        // a checkable item would show an empty box.
        action.setCheckable(state.checked);
        action.setChecked(state.checked);
    } else if (state.checkable || action.isCheckable()) {
        // A button once given a check stays a toggle, shown pressed or not.
        action.setCheckable(true);
        action.setChecked(state.checked);
    }
}

bool CommandRegistry::execute(int id)
{
    const CommandHandler* handler = handlerFor(id);
    if (handler == nullptr)
        return false;
    // This check starts from a default enabled state without the menu rule, so only the update
    // function can refuse the command.
    if (handler->update) {
        CommandState state;
        handler->update(state);
        if (!state.enabled)
            return false;
    }
    // The command may close the window whose table holds it.
    const std::function<void()> run = handler->run;
    run();
    // A checkable button flips itself when clicked; its update function decides.
    for (const Entry& entry : entries_) {
        if (entry.id == id && entry.action)
            apply(entry, this->state(entry.id, entry.place));
    }
    emit executed(id);
    return true;
}

}  // namespace zelvora
