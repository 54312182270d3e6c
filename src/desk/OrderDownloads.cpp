/*
 * Sends an order's file or a run's zip as an attachment whose name is put together from fixed text
 * and numbers, so no customer's text gets into the Content-Disposition header.
 */
#include "OrderDownloads.h"

#include <httplib.h>

namespace kelmark::desk {

std::string OrderFileName(OrderId id) {
    std::string name = "order-";
    name += std::to_string(id);
    name += ".0";
    return name;
}

void SendOrderFile(httplib::Response& response, OrderId id, const std::string& bytes) {
    std::string disposition = "attachment; filename=\"";
    disposition += OrderFileName(id);
    disposition += '"';
    response.set_header("Content-Disposition", disposition);
    // The same media type PostOrder demands, so a downloaded file can be posted again as it is.
    response.set_content(bytes, std::string(kProjectMediaType));
}

void SendRunZip(httplib::Response& response, OrderId id, std::uint64_t count,
                const std::string& zip) {
    std::string disposition = "attachment; filename=\"order-";
    disposition += std::to_string(id);
    disposition += "-units-";
    disposition += std::to_string(count);
    disposition += ".zip\"";
    response.set_header("Content-Disposition", disposition);
    response.set_content(zip, "application/zip");
}

} // namespace kelmark::desk
