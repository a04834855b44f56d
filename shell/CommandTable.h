#pragma once
// The commands one part of the program handles (a view, a document, a frame, the
// application), keyed by command id. A command is routed to the first table on the
// route that handles it; its update function decides whether its menu items,
// buttons and keys are enabled and checked.

#include <functional>
#include <unordered_map>

namespace zelvora {

// What an update function may change. A command that is never given a check mark
// stays uncheckable.
struct CommandState {
    bool enabled = true;
    bool checkable = false;
    bool checked = false;

    void enable(bool on) { enabled = on; }
    void setCheck(bool on)
    {
        checkable = true;
        checked = on;
    }
};

struct CommandHandler {
    std::function<void()> run;
    std::function<void(CommandState&)> update;  // empty: the state is left as it is
};

class CommandTable {
public:
    void set(int id, std::function<void()> run, std::function<void(CommandState&)> update = {})
    {
        handlers_[id] = CommandHandler{std::move(run), std::move(update)};
    }
    void remove(int id) { handlers_.erase(id); }

    [[nodiscard]] const CommandHandler* find(int id) const
    {
        const auto it = handlers_.find(id);
        return it == handlers_.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<int, CommandHandler> handlers_;
};

}  // namespace zelvora
