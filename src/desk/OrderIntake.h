#pragma once
// What the desk makes of the bytes a customer sends: the order to store, or
// why it is refused. The file check is kelmark-inspect's own, so the desk
// takes exactly the files the inspector finds ok.

#include "OrderStore.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <variant>

namespace kelmark::desk {

// The largest body the desk reads; a project file holds at most 672 bytes.
inline constexpr std::size_t kDefaultMaxBodyBytes = 64 * 1024;

struct Refusal {
    std::string reason; // one line, for the customer
};

// The order the bytes hold (file, check code, company, device, verdict), or
// the reason they are refused: empty, too large, damaged or not a project
// file.
std::variant<NewOrder, Refusal> TakeOrder(std::string_view bytes);

// kelmark-inspect's JSON report of a stored order's bytes, the file named
// `name`.
nlohmann::ordered_json InspectOrder(std::string_view bytes, const std::string& name);

} // namespace kelmark::desk
