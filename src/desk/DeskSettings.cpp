/*
 * Reads the desk's settings from JSON over the values already in DeskSettings. Each key goes
 * through a Take overload that checks type and range before it assigns; an absent key keeps the
 * present value, and a wrong one throws invalid_argument with a message naming the key. Keys not
 * listed are ignored.
 */
#include "DeskSettings.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace kelmark::desk {

std::string DeskSettings::Database() const {
    return database.empty() ? data + "/orders.sqlite" : database;
}

namespace {

template <typename Number>
void Take(const nlohmann::json& file, const char* key, Number& value, long long least,
          long long most) {
    if (!file.contains(key)) {
        return;
    }
    const auto& found = file[key];
    // The range is checked as long long before the cast, so the bounds given must fit Number. A
    // value such as 8.0 is refused, being stored as a float.
    if (!found.is_number_integer() || found.get<long long>() < least ||
        found.get<long long>() > most) {
        throw std::invalid_argument(std::string(key) + " must be a whole number from " +
                                    std::to_string(least) + " to " + std::to_string(most));
    }
    value = static_cast<Number>(found.get<long long>());
}

void Take(const nlohmann::json& file, const char* key, std::string& value) {
    if (!file.contains(key)) {
        return;
    }
    if (!file[key].is_string()) {
        throw std::invalid_argument(std::string(key) + " must be a text");
    }
    value = file[key].get<std::string>();
}

} // namespace

void ApplySettingsFile(DeskSettings& settings, const std::string& json) {
    // With exceptions off, broken JSON gives a discarded value, which is no object either and so
    // meets the same error.
    const auto file = nlohmann::json::parse(json, nullptr, false);
    if (!file.is_object()) {
        throw std::invalid_argument("the settings file is no JSON object");
    }
    // Settings are assigned one by one: when a later key throws, the earlier ones have already
    // changed.
    Take(file, "listen", settings.listen);
    Take(file, "port", settings.port, 0, 65535);
    Take(file, "site", settings.site);
    Take(file, "database", settings.database);
    Take(file, "max_body_bytes", settings.maxBodyBytes, 1024, 16 * 1024 * 1024);
    Take(file, "request_timeout_seconds", settings.requestTimeoutSeconds, 1, 3600);
    // Zero is allowed and turns the order limit off in RateLimiter::Take, just as port 0 makes
    // Bind pick a free port.
    Take(file, "max_orders_per_minute", settings.maxOrdersPerMinute, 0, 1000000);
    Take(file, "threads", settings.threads, 1, 256);
    Take(file, "max_units_per_run", settings.maxUnitsPerRun, 1, 10000000);
    Take(file, "session_hours", settings.sessionHours, 1, 24 * 30);
    if (file.contains("behind_proxy")) {
        if (!file["behind_proxy"].is_boolean()) {
            throw std::invalid_argument("behind_proxy must be true or false");
        }
        settings.behindProxy = file["behind_proxy"].get<bool>();
    }
}

} // namespace kelmark::desk
