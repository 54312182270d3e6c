/*
 * Decides whether posted bytes become an order, by running the inspector on them and reading its
 * JSON report. TakeOrder checks the size before anything is parsed, refuses each verdict but ok,
 * and fills in what the file says; the caller adds the sender, the time and the key. InspectOrder
 * also serves for the bytes of orders already stored.
 */
#include "OrderIntake.h"

#include "Inspection.h"

namespace kelmark::desk {
namespace {

// A field as the queue shows it: a zero byte, which a file may hold and a
// database text may not, becomes the replacement character.
std::string Shown(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        if (c == '\0') {
            // U+FFFD in UTF-8: three bytes take the place of one.
            shown += "\xEF\xBF\xBD";
        } else {
            shown += c;
        }
    }
    return shown;
}

} // namespace

nlohmann::ordered_json InspectOrder(std::string_view bytes, const std::string& name) {
    return inspect::Inspect(inspect::InputInMemory(name, std::string(bytes)));
}

std::variant<NewOrder, Refusal> TakeOrder(std::string_view bytes) {
    if (bytes.empty()) {
        return Refusal{"the order is empty: no project file was sent"};
    }
    if (bytes.size() > inspect::kMaxInspectedBytes) {
        return Refusal{"a project file holds at most 672 bytes; this one has " +
                       std::to_string(bytes.size())};
    }
    const auto report = InspectOrder(bytes, "order");
    const std::string verdict = report.value("verdict", "");
    if (verdict != inspect::kOk) {
        std::string reason = verdict == inspect::kNotAProjectFile
                                 ? "this is not a Kelmark project file"
                                 : "the project file is damaged";
        if (report["reason"].is_string()) {
            reason += ": " + report["reason"].get<std::string>();
        }
        return Refusal{reason};
    }
    // An ok verdict is not enough: without a check code the receipt would have nothing to show.
    if (!report["check_code"].is_string()) {
        return Refusal{"the project file holds no order to check"};
    }
    NewOrder order;
    order.file = std::string(bytes);
    order.verdict = verdict;
    order.checkCode = report["check_code"].get<std::string>();
    const auto& device = report["device"];
    // A const lookup by key throws on anything but an object, so that is asked first. Otherwise
    // the field stays empty and the order is still taken.
    if (device.is_object() && device["row"].is_string()) {
        order.device = Shown(device["row"].get<std::string>());
    }
    const auto& entries = report["order"];
    if (entries.is_object() && entries["company_name"].is_string()) {
        order.company = Shown(entries["company_name"].get<std::string>());
    }
    return order;
}

} // namespace kelmark::desk
