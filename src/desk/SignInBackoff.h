#pragma once
// Slows down guessing at the sign-in: per client address and per name,
// after 5 attempts that did not sign in within 15 minutes, each further one
// waits, twice as long as the one before (30 seconds, 1 minute, … at most
// 15 minutes). Kept in this process's memory: each desk process counts its
// own, and a restart forgets them.

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelmark::desk {

class SignInBackoff {
public:
    // Nothing when an attempt for all these keys may be checked now, and it
    // is counted as failed until Succeeded says otherwise (so that attempts
    // sent at once cannot pass the limit together); otherwise the seconds to
    // wait, and nothing is counted.
    std::optional<int> Take(const std::vector<std::string>& keys, std::int64_t nowMs);
    // The attempt signed in: the keys start afresh.
    void Succeeded(const std::vector<std::string>& keys);

private:
    struct Record {
        std::deque<std::int64_t> failures; // within the window, oldest first
        std::int64_t blockedUntilMs = 0;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Record> records_;
};

} // namespace kelmark::desk
