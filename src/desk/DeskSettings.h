#pragma once
// The desk's settings: where it listens, what it serves, where it keeps its
// orders, and its limits. Read from a JSON settings file (every key
// optional), then from the command line's options, which win.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelmark::desk {

struct DeskSettings {
    std::string data = "desk-data"; // the folder of the SQLite database and the settings file
    std::string listen = "127.0.0.1";
    int port = 8080;
    std::string site;     // the web page's folder; none: no page is served
    std::string database; // a PostgreSQL address; empty: DATA/orders.sqlite
    std::size_t maxBodyBytes = 64 * 1024;
    int requestTimeoutSeconds = 10; // for reading a request and writing an answer
    int maxOrdersPerMinute = 30;    // per client address; 0: no limit
    int threads = 8;                // requests answered at once
    std::uint64_t maxUnitsPerRun = 100000;
    int sessionHours = 12;
    // Behind a reverse proxy: the client's address is the last of
    // X-Forwarded-For, and X-Forwarded-Proto: https marks cookies Secure.
    bool behindProxy = false;

    std::string Database() const;
};

// The settings file's keys, as they are spelt there and as options
// (--max-orders-per-minute for max_orders_per_minute).
// Applies a settings file's JSON text; throws std::invalid_argument naming
// the key that is wrong.
void ApplySettingsFile(DeskSettings& settings, const std::string& json);

} // namespace kelmark::desk
