#pragma once
// The order desk's HTTP server: the customer's page, the order API and the
// maker's pages, on one port. The HTTP itself is cpp-httplib's.

#include "DeskSettings.h"
#include "OrderStore.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace kelmark::desk {

class DeadlineServer;

// Orders per minute per client address: a sliding window of the last
// minute's orders.
class RateLimiter {
public:
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}
    // Nothing when the client may go on (and it is counted); otherwise the
    // seconds until it may.
    std::optional<int> Take(const std::string& client, std::int64_t nowMs);

private:
    int perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<std::int64_t>> recent_;
};

// What every route shares.
struct DeskContext {
    OrderStore& store;
    DeskSettings settings;
    std::function<std::int64_t()> nowMs; // milliseconds since the epoch
    RateLimiter orderLimiter;
    // Tokens whose secret has been checked, by the SHA-256 of the whole
    // token: the name they act under. PBKDF2 runs once per token and process.
    std::mutex tokensMutex;
    std::unordered_map<std::string, std::string> checkedTokens;

    // "2026-12-18T10:22:33Z"
    std::string NowIso() const;
    // The client's address (the proxy's word for it only behind a proxy).
    std::string ClientAddress(const httplib::Request& request) const;
    // The name a valid Bearer token acts under, or nothing.
    std::optional<std::string> TokenName(const httplib::Request& request);
};

// ISO-8601 UTC of a time in seconds since the epoch.
std::string IsoUtc(std::int64_t seconds);

class DeskServer {
public:
    DeskServer(OrderStore& store, DeskSettings settings);
    ~DeskServer();
    DeskServer(const DeskServer&) = delete;
    DeskServer& operator=(const DeskServer&) = delete;

    // Binds the settings' address and port (0: any free port); the port
    // bound, or nothing.
    std::optional<int> Bind();
    // Answers until Stop.
    void Run();
    void Stop();
    DeskContext& Context() { return *context_; }

private:
    std::unique_ptr<DeskContext> context_;
    std::unique_ptr<DeadlineServer> http_;
};

} // namespace kelmark::desk
