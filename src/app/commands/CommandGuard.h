#pragma once
// Every handler of a person's action runs as a command: a range, overflow or
// conversion error ends it with the error's message in the error box, and
// the program goes on. No exception crosses the Qt event loop.

#include <functional>

class UserDialogs;

class CommandGuard {
public:
    explicit CommandGuard(UserDialogs& dialogs) : dialogs_(dialogs) {}

    void Run(const std::function<void()>& command);

    // A slot that runs handler as a command.
    template <typename Handler> auto Command(Handler handler) {
        return [this, handler] { Run(handler); };
    }
    // A slot for a toggled(bool) signal: runs handler only when checked.
    template <typename Handler> auto WhenChecked(Handler handler) {
        return [this, handler](bool checked) {
            if (checked) {
                Run(handler);
            }
        };
    }

private:
    UserDialogs& dialogs_;
    int depth_ = 0;
};
