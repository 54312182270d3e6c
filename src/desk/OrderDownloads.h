#pragma once
// What the maker downloads of an order, the same through the API and the
// maker's pages: its file exactly as received, and a production run's zip.

#include "OrderStore.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace httplib {
struct Response;
}

namespace kelmark::desk {

inline constexpr std::string_view kProjectMediaType = "application/x-kelmark-project";

// "order-17.0": the name an order's file is downloaded and summarized under.
std::string OrderFileName(OrderId id);

// The answer carrying the order's file, as an attachment of that name.
void SendOrderFile(httplib::Response& response, OrderId id, const std::string& bytes);

// The answer carrying a run of `count` units, "order-17-units-100.zip".
void SendRunZip(httplib::Response& response, OrderId id, std::uint64_t count,
                const std::string& zip);

} // namespace kelmark::desk
