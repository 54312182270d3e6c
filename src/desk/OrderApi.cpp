/*
 * Turns HTTP requests under /api/ into calls on the desk's store, and the results into JSON or,
 * for files and runs, into downloads. Posting an order needs no token but is limited by client
 * address; the other order routes check a Bearer token before they touch the store. Handlers for a
 * single order begin with AuthorizedOrder, which has already written the 401 or 404 when it gives
 * nothing, so they just return.
 */
#include "OrderApi.h"

#include "DeskServer.h"
#include "OrderDownloads.h"
#include "OrderIntake.h"
#include "OrderStatus.h"
#include "ProductionZip.h"
#include "WholeNumber.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <charconv>

namespace kelmark::desk {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kDefaultListLimit = 50;
// ListOrders' refusal spells this bound out as 500, and PostOrder's spells out the key's 200, so
// number and text change together.
constexpr int kMostListed = 500;
constexpr std::size_t kLongestKey = 200;

// dump() is strict by default and throws on a string that is not valid UTF-8, so texts put into a
// body must already be UTF-8.
void Answer(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& response, int status, const std::string& error) {
    Answer(response, status, Json{{"error", error}});
}

// What the sender gets back without a token, the same three fields for a replayed post as for the
// first one.
Json Receipt(const OrderRecord& order) {
    return Json{{"order", order.id}, {"check_code", order.checkCode}, {"received", order.received}};
}

// What a token holder sees of an order in a list, after a status change and at the start of
// ShowOrder's body. The client's address is left out.
Json Listed(const OrderRecord& order) {
    return Json{
        {"order", order.id},        {"received", order.received}, {"check_code", order.checkCode},
        {"company", order.company}, {"device", order.device},     {"verdict", order.verdict},
        {"status", order.status}};
}

// The media type without its parameters, in lower case.
std::string MediaType(const std::string& header) {
    // Without a ';' find gives npos and substr takes the whole header.
    // "Application/X-Kelmark-Project ; v=1" ends up as "application/x-kelmark-project".
    std::string type = header.substr(0, header.find(';'));
    while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) {
        type.pop_back();
    }
    for (char& c : type) {
        // tolower is undefined for a negative char, which a byte from 0x80 up can be; hence the
        // cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return type;
}

bool VisibleAscii(const std::string& text) {
    for (const char c : text) {
        // Bytes from 0x80 up fail whether char is signed (below 0x21) or unsigned (above 0x7E).
        // The space, 0x20, fails as well.
        if (c < 0x21 || c > 0x7E) {
            return false;
        }
    }
    return !text.empty();
}

// The checks run from cheap to costly: media type and key, then the limiter, then the file check,
// then the store. A request refused for its type or key does not reach the limiter, while one with
// a damaged file has already passed through it.
void PostOrder(DeskContext& desk, const httplib::Request& request, httplib::Response& response) {
    if (MediaType(request.get_header_value("Content-Type")) != kProjectMediaType) {
        Refuse(response, 415, "an order is sent as " + std::string(kProjectMediaType));
        return;
    }
    // Without the header the key stays unset, and the same file posted twice becomes two orders.
    std::optional<std::string> key;
    if (request.has_header("Idempotency-Key")) {
        key = request.get_header_value("Idempotency-Key");
        if (key->size() > kLongestKey || !VisibleAscii(*key)) {
            Refuse(response, 400, "an Idempotency-Key is 1 to 200 visible ASCII characters");
            return;
        }
    }
    const std::string client = desk.ClientAddress(request);
    // Take gives the seconds to wait when the address is over its limit, and nothing when the
    // order may go on.
    if (const auto wait = desk.orderLimiter.Take(client, desk.nowMs())) {
        response.set_header("Retry-After", std::to_string(*wait));
        Refuse(response, 429,
               "too many orders from this address; try again in " + std::to_string(*wait) +
                   " seconds");
        return;
    }
    auto taken = TakeOrder(request.body);
    if (auto* refusal = std::get_if<Refusal>(&taken)) {
        Refuse(response, 400, refusal->reason);
        return;
    }
    // TakeOrder has filled in what the file itself says; the sender, the time and the key are
    // known here alone and are added before storing.
    NewOrder order = std::move(std::get<NewOrder>(taken));
    order.client = client;
    order.received = desk.NowIso();
    order.idempotencyKey = key;
    const AddResult added = desk.store.AddOrder(order);
    // A replay answers 200 with the first order's receipt, so a client that lost the answer can
    // post again with the same key and get no second order.
    switch (added.outcome) {
    case AddOutcome::Created:
        response.set_header("Location", "/api/orders/" + std::to_string(added.order.id));
        Answer(response, 201, Receipt(added.order));
        return;
    case AddOutcome::Replayed:
        Answer(response, 200, Receipt(added.order));
        return;
    case AddOutcome::KeyConflict:
        Refuse(response, 409, "this Idempotency-Key was used for another file");
        return;
    }
}

// The order the path names, for a request with a valid token; answers and
// gives nothing otherwise.
std::optional<OrderRecord> AuthorizedOrder(DeskContext& desk, const httplib::Request& request,
                                           httplib::Response& response, std::string& who) {
    // The token comes before the lookup, so a caller without one gets the same 401 whether or not
    // the order exists.
    const auto name = desk.TokenName(request);
    if (!name) {
        response.set_header("WWW-Authenticate", "Bearer");
        Refuse(response, 401, "a valid API token is needed (Authorization: Bearer TOKEN)");
        return std::nullopt;
    }
    // The token's name goes out through `who`; ChangeStatus records it in the order's history.
    who = *name;
    // The path's number is the route's first capture. One outside the range, such as 0, gives no
    // id and ends in the same 404 as an order that does not exist.
    const auto id = Whole<OrderId>(request.matches[1], 1, INT64_MAX);
    auto order = id ? desk.store.FindOrder(*id) : std::nullopt;
    if (!order) {
        Refuse(response, 404, "no such order");
    }
    return order;
}

void ListOrders(DeskContext& desk, const httplib::Request& request, httplib::Response& response) {
    if (!desk.TokenName(request)) {
        response.set_header("WWW-Authenticate", "Bearer");
        Refuse(response, 401, "a valid API token is needed (Authorization: Bearer TOKEN)");
        return;
    }
    int limit = kDefaultListLimit;
    if (request.has_param("limit")) {
        // A limit outside the range is refused, not clamped, so a client never gets fewer orders
        // than it asked for without knowing why.
        const auto given = Whole<int>(request.get_param_value("limit"), 1, kMostListed);
        if (!given) {
            Refuse(response, 400, "limit is a whole number from 1 to 500");
            return;
        }
        limit = *given;
    }
    std::optional<OrderId> after;
    if (request.has_param("after")) {
        after = Whole<OrderId>(request.get_param_value("after"), 1, INT64_MAX);
        if (!after) {
            Refuse(response, 400, "after is an order number");
            return;
        }
    }
    // One more than asked tells whether there is a next page.
    auto orders = desk.store.ListOrders(limit + 1, after);
    // Stays null on the last page. With limit 2 and orders 9, 8 and 7, three come back, 7 is
    // dropped and next is 8; a request with after=8 then starts at 7.
    Json next = nullptr;
    if (orders.size() > static_cast<std::size_t>(limit)) {
        orders.resize(static_cast<std::size_t>(limit));
        next = orders.back().id;
    }
    Json listed = Json::array();
    for (const OrderRecord& order : orders) {
        listed.push_back(Listed(order));
    }
    Answer(response, 200, Json{{"orders", listed}, {"next", next}});
}

void ShowOrder(DeskContext& desk, const httplib::Request& request, httplib::Response& response) {
    std::string who;
    const auto order = AuthorizedOrder(desk, request, response, who);
    if (!order) {
        return;
    }
    Json body = Listed(*order);
    Json history = Json::array();
    for (const StatusChange& change : desk.store.StatusHistory(order->id)) {
        history.push_back(Json{{"status", change.status},
                               {"note", change.note},
                               {"who", change.who},
                               {"at", change.at}});
    }
    body["history"] = history;
    const auto file = desk.store.OrderFile(order->id);
    // The inspection is made anew from the stored bytes on each request, under the name the file
    // is downloaded by.
    body["inspection"] = InspectOrder(file.value_or(""), OrderFileName(order->id));
    Answer(response, 200, body);
}

void OrderFile(DeskContext& desk, const httplib::Request& request, httplib::Response& response) {
    std::string who;
    const auto order = AuthorizedOrder(desk, request, response, who);
    if (!order) {
        return;
    }
    SendOrderFile(response, order->id, desk.store.OrderFile(order->id).value_or(""));
}

void ChangeStatus(DeskContext& desk, const httplib::Request& request, httplib::Response& response) {
    std::string who;
    const auto order = AuthorizedOrder(desk, request, response, who);
    if (!order) {
        return;
    }
    // With exceptions turned off, malformed JSON gives a discarded value, which is no object and
    // so ends in the 400 below.
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    // The order of these tests matters: a key may be looked up in a const JSON value only once
    // contains has found it. The note may be missing, and then reads as empty below.
    if (!body.is_object() || !body.contains("status") || !body["status"].is_string() ||
        (body.contains("note") && !body["note"].is_string())) {
        Refuse(response, 400, "the body is JSON {\"status\": …, \"note\": …}");
        return;
    }
    const std::string status = body["status"].get<std::string>();
    const std::string note = body.value("note", "");
    // An unknown status is the request's mistake, 400; a known one the order cannot go to
    // conflicts with its state, 409. StatusChangeRefusal has a text for each unknown status, so
    // the dereference holds.
    if (!IsStatus(status)) {
        Refuse(response, 400, *StatusChangeRefusal(order->status, status, note));
        return;
    }
    if (const auto refusal = StatusChangeRefusal(order->status, status, note)) {
        Refuse(response, 409, *refusal);
        return;
    }
    // The store changes the status only if it is still the one read above. If another request got
    // in between, nothing is recorded and the client is told to read again.
    if (!desk.store.ChangeStatus(order->id, order->status, {status, note, who, desk.NowIso()})) {
        Refuse(response, 409, "the order changed meanwhile; read it again");
        return;
    }
    // Read again, since `order` still holds the status from before the change.
    Answer(response, 200, Listed(*desk.store.FindOrder(order->id)));
}

void ProductionRun(DeskContext& desk, const httplib::Request& request,
                   httplib::Response& response) {
    std::string who;
    const auto order = AuthorizedOrder(desk, request, response, who);
    if (!order) {
        return;
    }
    // Checked before the run is made: the zip is built whole before it is sent, so this bound
    // limits what one request can cost.
    const auto count =
        Whole<std::uint64_t>(request.get_param_value("count"), 1, desk.settings.maxUnitsPerRun);
    if (!count) {
        Refuse(response, 400,
               "count is a whole number from 1 to " + std::to_string(desk.settings.maxUnitsPerRun));
        return;
    }
    const std::string formatName =
        request.has_param("format") ? request.get_param_value("format") : "bin";
    const auto format = ParseImageFormat(formatName);
    if (!format) {
        Refuse(response, 400, "format is bin, ihex or srec");
        return;
    }
    const RunZip run =
        ProductionRunZip(desk.store.OrderFile(order->id).value_or(""), *count, *format);
    // The request itself was in order, but this order's file gives no run; hence 422 and not 400.
    if (!run.error.empty()) {
        Refuse(response, 422, run.error);
        return;
    }
    SendRunZip(response, order->id, *count, run.zip);
}

} // namespace

void AddOrderApi(httplib::Server& http, DeskContext& desk) {
    // A route's handler: one of the functions above, given the desk.
    using Handler = void (*)(DeskContext&, const httplib::Request&, httplib::Response&);
    // The routes keep a reference to the desk, so the DeskContext must live as long as the server
    // answers requests.
    const auto on = [&desk](Handler handler) {
        return [&desk, handler](const httplib::Request& request, httplib::Response& response) {
            handler(desk, request, response);
        };
    };
    http.Get("/api/desk", [](const httplib::Request&, httplib::Response& response) {
        Answer(response, 200, Json{{"orders", "/api/orders"}});
    });
    http.Post("/api/orders", on(PostOrder));
    http.Get("/api/orders", on(ListOrders));
    // Eighteen digits fit a 64-bit id, and a longer number matches no route. A pattern has to
    // match the whole path, so /api/orders/17/file does not land in ShowOrder.
    http.Get(R"(/api/orders/(\d{1,18}))", on(ShowOrder));
    http.Get(R"(/api/orders/(\d{1,18})/file)", on(OrderFile));
    http.Post(R"(/api/orders/(\d{1,18})/status)", on(ChangeStatus));
    http.Get(R"(/api/orders/(\d{1,18})/units)", on(ProductionRun));
}

} // namespace kelmark::desk
