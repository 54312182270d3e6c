#pragma once
// An order's way through the maker's hands: received → confirmed →
// produced → shipped, or rejected (with a note saying why) before it ships.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kelmark::desk {

inline constexpr std::array<std::string_view, 5> kStatuses = {"received", "confirmed", "produced",
                                                              "shipped", "rejected"};

bool IsStatus(std::string_view status);

// Why an order of status `from` cannot go to `to` with that note, or
// nothing when it can. Forward only along the way (steps may be skipped);
// rejected from any status before shipped, and only with a note.
std::optional<std::string> StatusChangeRefusal(std::string_view from, std::string_view to,
                                               std::string_view note);

} // namespace kelmark::desk
