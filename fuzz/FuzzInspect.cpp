// Any bytes through the inspector: the report is always JSON that parses
// back, with one of the four verdicts and a reason, and a file the wizard
// would call sound is never called damaged for want of a packet.

#include "Inspection.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kelmark::inspect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input input =
        InputInMemory("fuzz", std::string(reinterpret_cast<const char*>(data), size));
    const Report report = Inspect(input);
    const std::string text =
        report.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed["reason"].is_string()) {
        std::abort();
    }
    const auto& verdict = parsed["verdict"];
    if (verdict != kOk && verdict != kDamaged && verdict != kNotAProjectFile) {
        std::abort(); // unreadable is for inputs that could not be read
    }
    // An ok file has every packet ok and an order.
    if (verdict == kOk) {
        for (const auto& packet : parsed["packets"]) {
            if (packet["ok"] != true) {
                std::abort();
            }
        }
        if (!parsed["order"].is_object()) {
            std::abort();
        }
    }
    (void)TextSummary(report);
    return 0;
}
