/*
 * Decides which status changes are allowed by comparing places in kStatuses: received is 0,
 * confirmed 1, produced 2, shipped 3, rejected 4. The order of that array is thus the rule itself,
 * and the two constants here must follow it.
 */
#include "OrderStatus.h"

#include <algorithm>

namespace kelmark::desk {
namespace {

// The place on the way; rejected stands apart.
int Step(std::string_view status) {
    const auto found = std::find(kStatuses.begin(), kStatuses.end(), status);
    // A status not in the array gives 5, so an order whose own status is unknown can be rejected
    // but goes nowhere else.
    return static_cast<int>(found - kStatuses.begin());
}

constexpr int kShipped = 3;
constexpr int kRejected = 4;

} // namespace

bool IsStatus(std::string_view status) {
    return std::find(kStatuses.begin(), kStatuses.end(), status) != kStatuses.end();
}

std::optional<std::string> StatusChangeRefusal(std::string_view from, std::string_view to,
                                               std::string_view note) {
    if (!IsStatus(to)) {
        return "unknown status \"" + std::string(to) +
               "\"; one of received, confirmed, produced, shipped, rejected";
    }
    const int was = Step(from);
    const int next = Step(to);
    if (was == kRejected || was == kShipped) {
        return "the order is " + std::string(from) + "; its status no longer changes";
    }
    if (next == kRejected) {
        if (note.find_first_not_of(" \t\r\n") == std::string_view::npos) {
            return "a rejected order needs a note saying why";
        }
        return std::nullopt;
    }
    // From confirmed (1), produced (2) and shipped (3) pass, while received (0) and confirmed
    // itself are refused.
    if (next <= was) {
        return "the order is already " + std::string(from) + "; it cannot go back to " +
               std::string(to);
    }
    return std::nullopt;
}

} // namespace kelmark::desk
