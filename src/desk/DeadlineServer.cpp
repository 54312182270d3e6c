/*
 * Serves each connection with a stream of its own, so that a request as a whole has a deadline
 * besides the limit on each wait. The library hands an accepted socket to
 * process_and_close_socket, which waits for a first byte, builds a RequestStream whose deadline
 * starts then, and lets the library parse and answer through it. This repeats until the keep-alive
 * limits, a failure or a close ends the connection. Reads share the one deadline, while writes are
 * bounded one by one.
 */
#include "DeadlineServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace kelmark::desk {
namespace {

using Clock = std::chrono::steady_clock;

// Waits up to timeoutMs for the socket to be ready for events.
bool Ready(socket_t sock, short events, int timeoutMs) {
    // poll takes a negative timeout as "wait for ever", so a deadline that has passed must be
    // caught here.
    if (timeoutMs <= 0) {
        return false;
    }
    pollfd wanted{sock, events, 0};
    for (;;) {
        const int found = ::poll(&wanted, 1, timeoutMs);
        if (found < 0 && errno == EINTR) {
            continue;
        }
        // A hang-up or socket error counts as ready: the recv or send that follows then reports it
        // at once instead of after the full wait.
        return found > 0 && (wanted.revents & (events | POLLHUP | POLLERR)) != 0;
    }
}

// Works for both ends of the connection: name is getpeername or getsockname. If that call fails,
// ip and port stay as the caller set them.
void AddressOf(int (*name)(int, sockaddr*, socklen_t*), socket_t sock, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (name(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &v4->sin_addr, text.data(), text.size());
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text.data(), text.size());
        port = ntohs(v6->sin6_port);
    }
    ip = text.data();
}

// One request's stream: reads wait at most the read timeout and never past
// the request's deadline; writes wait at most the write timeout each.
class RequestStream final : public httplib::Stream {
public:
    RequestStream(socket_t sock, Clock::time_point deadline, std::chrono::milliseconds readWait,
                  std::chrono::milliseconds writeWait)
        : sock_(sock), deadline_(deadline), readWait_(readWait), writeWait_(writeWait) {}

    bool is_readable() const override {
        // Bytes already buffered can be read without a wait, even when the deadline has passed.
        return begin_ < end_ || Ready(sock_, POLLIN, ReadWaitMs());
    }
    bool is_writable() const override {
        return Ready(sock_, POLLOUT, static_cast<int>(writeWait_.count()));
    }

    ssize_t read(char* bytes, size_t size) override {
        // The socket is asked only when the buffer is empty. Small reads by the parser are thus
        // served from one recv of up to 4096 bytes, and a read may return fewer bytes than asked.
        if (begin_ == end_) {
            if (!Ready(sock_, POLLIN, ReadWaitMs())) {
                return -1;
            }
            ssize_t got;
            do {
                got = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
            } while (got < 0 && errno == EINTR);
            // Zero means the peer has closed its side, a negative result an error; both go to the
            // library unchanged, and the buffer stays empty.
            if (got <= 0) {
                return got;
            }
            begin_ = 0;
            end_ = static_cast<std::size_t>(got);
        }
        const std::size_t taken = std::min(size, end_ - begin_);
        std::memcpy(bytes, buffer_.data() + begin_, taken);
        begin_ += taken;
        return static_cast<ssize_t>(taken);
    }

    ssize_t write(const char* bytes, size_t size) override {
        if (!is_writable()) {
            return -1;
        }
        ssize_t sent;
        do {
            // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE
            // would end the process by default. The result may be less than size.
            sent = ::send(sock_, bytes, size, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        AddressOf(::getpeername, sock_, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        AddressOf(::getsockname, sock_, ip, port);
    }
    socket_t socket() const override { return sock_; }

private:
    // The shorter of the time left and the wait for one read, never negative: with 1200 ms left
    // and a 5000 ms read wait it gives 1200, and after the deadline 0, which Ready refuses.
    int ReadWaitMs() const {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
        return static_cast<int>(std::max<std::int64_t>(0, std::min(left, readWait_).count()));
    }

    socket_t sock_;
    Clock::time_point deadline_;
    std::chrono::milliseconds readWait_, writeWait_;
    std::array<char, 4096> buffer_{};
    std::size_t begin_ = 0, end_ = 0;
};

std::chrono::milliseconds Milliseconds(time_t seconds, time_t microseconds) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::seconds(seconds) + std::chrono::microseconds(microseconds));
}

} // namespace

void DeadlineServer::WidenBacklog() {
    if (svr_sock_ != INVALID_SOCKET) {
        ::listen(svr_sock_, SOMAXCONN);
    }
}

bool DeadlineServer::NextRequestBegins(socket_t sock) const {
    // In short waits, so that a stopping server does not wait out the
    // keep-alive time.
    const auto until = Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    // The library sets svr_sock_ to invalid when it stops, so an idle connection notices within
    // about 100 ms.
    while (svr_sock_ != INVALID_SOCKET && Clock::now() < until) {
        if (Ready(sock, POLLIN, 100)) {
            return true;
        }
    }
    return false;
}

bool DeadlineServer::process_and_close_socket(socket_t sock) {
    bool answered = true;
    for (std::size_t served = 0; served < keep_alive_max_count_; ++served) {
        if (!NextRequestBegins(sock)) {
            break;
        }
        // A new stream for each request starts a new deadline. It is made only once bytes are
        // there, so idle time between requests does not count.
        RequestStream stream(sock, Clock::now() + requestTime_,
                             Milliseconds(read_timeout_sec_, read_timeout_usec_),
                             Milliseconds(write_timeout_sec_, write_timeout_usec_));
        bool closed = false;
        // Tells the library to close after this answer, as the count of requests for one
        // connection is used up.
        const bool last = served + 1 == keep_alive_max_count_;
        answered = process_request(stream, last, closed, nullptr);
        if (!answered || closed) {
            break;
        }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return answered;
}

} // namespace kelmark::desk
