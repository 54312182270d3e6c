#pragma once
// cpp-httplib's server with a deadline for reading each request: a client
// that sends its request slowly, a byte now and then, is cut off when the
// deadline passes, so it cannot hold one of the server's workers. The
// library's own timeouts bound only each single wait.

#include <httplib.h>

#include <chrono>

namespace kelmark::desk {

class DeadlineServer : public httplib::Server {
public:
    // Every request must arrive whole (line, headers and body) within
    // requestTime of its first byte.
    explicit DeadlineServer(std::chrono::milliseconds requestTime) : requestTime_(requestTime) {}

    // The library listens with a backlog of 5 connections: a burst of more
    // clients than that at once overflows it, and the kernel drops their
    // handshakes. After a bind, this gives the listening socket the
    // system's largest backlog (listen() again changes only the backlog).
    void WidenBacklog();

private:
    // The connection's requests, one after another as keep-alive allows,
    // each parsed and answered by the library.
    bool process_and_close_socket(socket_t sock) override;
    // Whether a next request begins within the keep-alive time.
    bool NextRequestBegins(socket_t sock) const;

    std::chrono::milliseconds requestTime_;
};

} // namespace kelmark::desk
