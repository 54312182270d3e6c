// Decimal text to a 64-byte integer and back. A digit string below 2^511
// comes back unchanged but for leading zeros; any other text converts,
// wraps or raises one of the documented errors, and nothing else happens.

#include "CommandErrors.h"
#include "HugeInts.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kelmark;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    HugeInt value{};
    try {
        DecimalToHuge(text, value);
    } catch (const ConversionError&) {
        return 0;
    } catch (const OverflowError&) {
        return 0;
    }
    const std::string back = HugeToDecimal(value);

    const bool digitsOnly =
        !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (digitsOnly) {
        const auto first = text.find_first_not_of('0');
        const std::string expected = first == std::string::npos ? "0" : text.substr(first);
        // Below 10^153 every number is below 2^511 and must survive unchanged.
        if (expected.size() <= 153 && back != expected) {
            std::abort();
        }
    }
    // Whatever came out reads back to the same value.
    HugeInt again{};
    DecimalToHuge(back, again);
    if (again != value) {
        std::abort();
    }
    return 0;
}
