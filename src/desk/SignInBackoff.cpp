/*
 * Keeps, for each key, the times of recent attempts and the moment until which it is blocked. Take
 * records an attempt as failed beforehand, and Succeeded erases the keys' records.
 */
#include "SignInBackoff.h"

#include <algorithm>

namespace kelmark::desk {
namespace {

constexpr std::int64_t kWindowMs = 15 * 60 * 1000;
constexpr std::size_t kFreeAttempts = 5;
constexpr std::int64_t kFirstWaitMs = 30 * 1000;
constexpr std::int64_t kLongestWaitMs = 15 * 60 * 1000;
constexpr std::size_t kMostRecords = 10000;

} // namespace

std::optional<int> SignInBackoff::Take(const std::vector<std::string>& keys, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    // Runs only above the limit, and drops records that neither block nor hold a failure within
    // the window.
    if (records_.size() > kMostRecords) {
        std::erase_if(records_, [nowMs](const auto& entry) {
            const Record& record = entry.second;
            return record.blockedUntilMs <= nowMs &&
                   (record.failures.empty() || record.failures.back() <= nowMs - kWindowMs);
        });
    }
    // The longest wait among the keys decides, before any of them is counted.
    std::int64_t waitMs = 0;
    for (const std::string& key : keys) {
        if (const auto found = records_.find(key); found != records_.end()) {
            waitMs = std::max(waitMs, found->second.blockedUntilMs - nowMs);
        }
    }
    if (waitMs > 0) {
        // Rounds up: 1 ms left gives 1 second, not 0.
        return static_cast<int>((waitMs + 999) / 1000);
    }
    for (const std::string& key : keys) {
        Record& record = records_[key];
        while (!record.failures.empty() && record.failures.front() <= nowMs - kWindowMs) {
            record.failures.pop_front();
        }
        record.failures.push_back(nowMs);
        // The fifth attempt passes and blocks for 30 s, the sixth for 60 s; the tenth would give
        // 960 s and is held to 900 s. Capping the shift at 10 keeps it from overflowing.
        if (record.failures.size() >= kFreeAttempts) {
            const std::size_t beyond =
                std::min<std::size_t>(record.failures.size() - kFreeAttempts, 10);
            record.blockedUntilMs = nowMs + std::min(kFirstWaitMs << beyond, kLongestWaitMs);
        }
    }
    return std::nullopt;
}

void SignInBackoff::Succeeded(const std::vector<std::string>& keys) {
    std::lock_guard lock(mutex_);
    for (const std::string& key : keys) {
        records_.erase(key);
    }
}

} // namespace kelmark::desk
