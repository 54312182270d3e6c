#pragma once
// While the program itself fills the pages (opening a file), the change
// handlers that answer a person's edits hold back. The window owns one guard
// and hands it to every page, so the pages agree on when that is.

class UpdateGuard {
public:
    // The program is changing controls; most change handlers do nothing.
    bool Updating() const { return updating_; }
    // A file's order is being put into the pages.
    bool Loading() const { return loading_; }

    // Sets one flag for as long as it lives, and clears it however the
    // scope ends.
    class [[nodiscard]] Hold {
    public:
        explicit Hold(bool& flag) : flag_(flag) { flag_ = true; }
        ~Hold() { flag_ = false; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        bool& flag_;
    };
    Hold HoldUpdating() { return Hold(updating_); }
    Hold HoldLoading() { return Hold(loading_); }

private:
    bool updating_ = false;
    bool loading_ = false;
};
