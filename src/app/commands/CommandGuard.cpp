#include "CommandGuard.h"

#include "TextCodec.h"
#include "UserDialogs.h"

#include <exception>

void CommandGuard::Run(const std::function<void()>& command) {
    // A handler that runs nested inside a command lets its error end that
    // command; only the outermost one shows it.
    if (depth_ > 0) {
        command();
        return;
    }
    ++depth_;
    try {
        command();
    } catch (const std::exception& error) {
        dialogs_.ShowError(ErrorText(error));
    }
    --depth_;
}
