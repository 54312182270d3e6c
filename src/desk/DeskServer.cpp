/*
 * Sets up the order desk on the HTTP library and keeps the state its routes share. The constructor
 * configures limits, static files, routes and the handlers for errors and headers; Bind must then
 * succeed before Run, which blocks until Stop is called from elsewhere. A request passes the
 * pre-routing check, then a file or route, and gets its missing headers last. Routes run on
 * several worker threads, so the order counts and the remembered tokens each have a mutex.
 */
#include "DeskServer.h"

#include "Credentials.h"
#include "DeadlineServer.h"
#include "MakerPages.h"
#include "OrderApi.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>

namespace kelmark::desk {
namespace {

// The page's own policy (its meta element says the same), and what only a
// header can say: no other site may show a page of the desk in a frame.
constexpr const char* kPagePolicy =
    "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
    "img-src 'self'; connect-src 'self'; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'";

std::int64_t SystemNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void SetIfMissing(httplib::Response& response, const char* name, const char* value) {
    if (!response.has_header(name)) {
        response.set_header(name, value);
    }
}

} // namespace

// Keeps the times of each client's accepted orders, oldest first. Refused attempts are not
// recorded, so trying again does not lengthen the wait. A limit of zero or less turns the check
// off.
std::optional<int> RateLimiter::Take(const std::string& client, std::int64_t nowMs) {
    if (perMinute_ <= 0) {
        return std::nullopt;
    }
    constexpr std::int64_t kWindowMs = 60000;
    std::lock_guard lock(mutex_);
    // Clients are otherwise never dropped from the map, so once it is large those without an order
    // in the last minute go. This comes before the lookup below, whose reference must stay valid.
    if (recent_.size() > 10000) {
        std::erase_if(recent_, [nowMs](const auto& entry) {
            return entry.second.empty() || entry.second.back() <= nowMs - kWindowMs;
        });
    }
    auto& times = recent_[client];
    while (!times.empty() && times.front() <= nowMs - kWindowMs) {
        times.pop_front();
    }
    if (times.size() >= static_cast<std::size_t>(perMinute_)) {
        // The client may go on when its oldest order leaves the window. With a limit of 2, orders
        // at 0 and 10000 and a try at 20500, 39500 ms remain, rounded up to 40 seconds so that the
        // client does not return too early.
        const std::int64_t waitMs = times.front() + kWindowMs - nowMs;
        return static_cast<int>((waitMs + 999) / 1000);
    }
    times.push_back(nowMs);
    return std::nullopt;
}

std::string IsoUtc(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    // gmtime_r fills a local struct; plain gmtime shares one buffer between the worker threads.
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string DeskContext::NowIso() const {
    return IsoUtc(nowMs() / 1000);
}

std::string DeskContext::ClientAddress(const httplib::Request& request) const {
    if (settings.behindProxy && request.has_header("X-Forwarded-For")) {
        std::string forwarded = request.get_header_value("X-Forwarded-For");
        // Proxies append the address they saw, so the last entry comes from the nearest one, while
        // earlier entries may be whatever the client sent. "a, b" gives "b"; a blank last entry
        // falls through to the socket's address.
        const auto comma = forwarded.rfind(',');
        std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
        const auto begin = last.find_first_not_of(' ');
        const auto end = last.find_last_not_of(' ');
        if (begin != std::string::npos) {
            return last.substr(begin, end - begin + 1);
        }
    }
    return request.remote_addr;
}

std::optional<std::string> DeskContext::TokenName(const httplib::Request& request) {
    const std::string header = request.get_header_value("Authorization");
    constexpr std::string_view kScheme = "Bearer ";
    if (header.size() <= kScheme.size() || !header.starts_with(kScheme)) {
        return std::nullopt;
    }
    const std::string token = header.substr(kScheme.size());
    // The map is keyed by the token's hash, so it holds no usable token. The cheap SHA-256 spares
    // the slow PBKDF2 check for a token that has already passed.
    const std::string remembered = SessionHash(token);
    {
        std::lock_guard lock(tokensMutex);
        if (const auto found = checkedTokens.find(remembered); found != checkedTokens.end()) {
            return found->second;
        }
    }
    // The lock is not held from here on, so a slow check does not block other requests. Two
    // threads may then check the same token at once; emplace keeps the first entry.
    const auto parts = ParseToken(token);
    if (!parts) {
        return std::nullopt;
    }
    const auto stored = store.FindToken(parts->id);
    if (!stored || !SecretMatches(stored->secretHash, parts->secret)) {
        return std::nullopt;
    }
    std::lock_guard lock(tokensMutex);
    checkedTokens.emplace(remembered, stored->name);
    return stored->name;
}

// The routes are given a reference to the context, which therefore lives on the heap and is
// declared before http_: members are destroyed in reverse order, so the server goes first.
DeskServer::DeskServer(OrderStore& store, DeskSettings settings)
    : context_(new DeskContext{
          store, settings, SystemNowMs, RateLimiter(settings.maxOrdersPerMinute), {}, {}}),
      http_(
          std::make_unique<DeadlineServer>(std::chrono::seconds(settings.requestTimeoutSeconds))) {
    httplib::Server& http = *http_;
    const int threads = context_->settings.threads;
    http.new_task_queue = [threads] {
        // The library takes ownership of the pool. A worker stays with its connection until that
        // closes, so the thread count bounds the connections served at once.
        return new httplib::ThreadPool(static_cast<size_t>(threads));
    };
    http.set_payload_max_length(context_->settings.maxBodyBytes);
    // Each wait for more of a request; the whole request has the deadline
    // above.
    http.set_read_timeout(context_->settings.requestTimeoutSeconds, 0);
    http.set_write_timeout(context_->settings.requestTimeoutSeconds, 0);
    // An idle kept connection occupies a worker, so it is let go after five seconds.
    http.set_keep_alive_timeout(5);
    // An answer goes out in two writes (head, then body): with Nagle's
    // algorithm the body waits for the client's delayed ACK of the head, up
    // to 40 ms on a kept connection.
    http.set_tcp_nodelay(true);
    http.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    http.set_file_extension_and_mimetype_mapping("mjs", "text/javascript");
    if (!context_->settings.site.empty()) {
        // With no-cache a browser may store the files but must ask again before using them. An
        // empty site setting mounts nothing.
        http.set_mount_point("/", context_->settings.site, {{"Cache-Control", "no-cache"}});
    }
    // The library bounds a body by its Content-Length only: a chunked body
    // is refused before it is read.
    http.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        if (!request.has_header("Transfer-Encoding")) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        response.status = 411;
        // The body is left unread, so what follows on this connection could not be taken for a new
        // request.
        response.set_header("Connection", "close");
        response.set_content(
            nlohmann::json{{"error", "a request body is sent with its Content-Length"}}.dump(),
            "application/json");
        return httplib::Server::HandlerResponse::Handled;
    });
    AddOrderApi(http, *context_);
    AddMakerPages(http, *context_);

    http.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        // A route that has explained its failure keeps its own text; only bare error statuses,
        // such as the library's own 404 or 413, are filled in here.
        if (!response.body.empty()) {
            return;
        }
        const std::string reason = response.status == 413
                                       ? "the body is larger than this desk takes"
                                   : response.status == 404 ? "not found"
                                                            : "the request was refused";
        if (request.path.starts_with("/api/")) {
            response.set_content(nlohmann::json{{"error", reason}}.dump(), "application/json");
        } else {
            response.set_content(reason + "\n", "text/plain; charset=utf-8");
        }
    });
    http.set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
            std::string what = "unknown error";
            // Rethrowing is the way to get at the message inside an exception_ptr. The message
            // goes to stderr only; the client gets a fixed text.
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& caught) {
                what = caught.what();
            } catch (...) {
            }
            std::fprintf(stderr, "kelmark-desk: %s %s: %s\n", request.method.c_str(),
                         request.path.c_str(), what.c_str());
            response.status = 500;
            const std::string message = "the desk could not answer; nothing was changed";
            if (request.path.starts_with("/api/")) {
                response.set_content(nlohmann::json{{"error", message}}.dump(), "application/json");
            } else {
                response.set_content("The desk could not answer; nothing was changed.\n",
                                     "text/plain; charset=utf-8");
            }
        });
    http.set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
        // Only headers still missing are set, so a route can choose its own and the mounted files
        // keep their no-cache. Other answers without a Cache-Control get no-store.
        SetIfMissing(response, "Content-Security-Policy", kPagePolicy);
        SetIfMissing(response, "X-Frame-Options", "DENY");
        SetIfMissing(response, "Referrer-Policy", "no-referrer");
        SetIfMissing(response, "X-Content-Type-Options", "nosniff");
        if (!response.has_header("Cache-Control")) {
            response.set_header("Cache-Control", "no-store");
        }
    });
}

// Stop does not wait for Run to return. A thread that is in Run must have left it before the
// object is destroyed.
DeskServer::~DeskServer() {
    Stop();
}

std::optional<int> DeskServer::Bind() {
    const DeskSettings& settings = context_->settings;
    int port = settings.port;
    if (port == 0) {
        port = http_->bind_to_any_port(settings.listen);
    } else if (!http_->bind_to_port(settings.listen, port)) {
        port = 0;
    }
    // Covers both ways to fail: the library's negative result for any free port, and the 0 set
    // above for a fixed one.
    if (port <= 0) {
        return std::nullopt;
    }
    http_->WidenBacklog();
    return port;
}

void DeskServer::Run() {
    http_->listen_after_bind();
}

void DeskServer::Stop() {
    if (http_) {
        http_->stop();
    }
}

} // namespace kelmark::desk
