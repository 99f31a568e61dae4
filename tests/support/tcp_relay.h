#pragma once
// A TCP relay on 127.0.0.1 between the program and the test server, whose server end can vanish
// as a workstation's machine does when its network or power goes: the relay's sockets toward the
// server go without a FIN or a reset, so the server hears of it only when it asks, and the
// program's end stays open with nothing coming through.

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class TcpRelay {
public:
    explicit TcpRelay(int serverPort) : serverPort_(serverPort) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = loopback(0);
        socklen_t len = sizeof a;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~TcpRelay() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (const Pair& p : pairs_) {
            if (p.client >= 0) ::close(p.client);
            if (p.server >= 0) ::close(p.server);
        }
        if (listener_ >= 0) ::close(listener_);
    }
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    // 0 when the relay could not listen.
    int port() const { return port_; }

    // Every connection's server end goes without a word (the socket is dropped in the kernel's
    // repair mode, which sends nothing); nothing is forwarded any more. Empty when done, else why
    // not (the repair mode needs CAP_NET_ADMIN).
    std::string vanish() {
        std::unique_lock lock(m_);
        vanishAsked_ = true;
        done_.wait(lock, [this] { return !vanishAsked_; });
        return vanishError_;
    }

private:
    struct Pair {
        int client = -1, server = -1;
    };

    static sockaddr_in loopback(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }

    // Copies what is waiting on `from` to `to`; false when `from` has ended or failed.
    static bool forward(int from, int to) {
        char buf[16384];
        const ssize_t n = ::read(from, buf, sizeof buf);
        if (n <= 0) return false;
        for (ssize_t sent = 0; sent < n;) {
            const ssize_t w = ::send(to, buf + sent, static_cast<size_t>(n - sent), MSG_NOSIGNAL);
            if (w <= 0) return false;
            sent += w;
        }
        return true;
    }

    void vanishNow() {
        std::string error;
        for (Pair& p : pairs_) {
            int on = 1;
            // What the server sent last is acknowledged first: else the server would resend it,
            // meet the vanished end's reset, and know at once.
            if (p.server >= 0) ::setsockopt(p.server, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
            if (p.server >= 0 && ::setsockopt(p.server, IPPROTO_TCP, TCP_REPAIR, &on, sizeof on) != 0 && error.empty())
                error = std::string("TCP_REPAIR: ") + std::strerror(errno);
            if (error.empty() && p.server >= 0) {
                ::close(p.server);
                p.server = -1;
            }
        }
        frozen_ = error.empty();
        const std::lock_guard lock(m_);
        vanishError_ = error;
        vanishAsked_ = false;
        done_.notify_all();
    }

    void run() {
        while (!stop_) {
            {
                std::unique_lock lock(m_);
                if (vanishAsked_) {
                    lock.unlock();
                    vanishNow();
                }
            }
            std::vector<pollfd> fds{{listener_, POLLIN, 0}};
            if (!frozen_)
                for (const Pair& p : pairs_) {
                    fds.push_back({p.client, POLLIN, 0});
                    fds.push_back({p.server, POLLIN, 0});
                }
            if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
            if (fds[0].revents & POLLIN) accept();
            for (size_t i = 1; i < fds.size(); i += 2) {
                Pair& p = pairs_[(i - 1) / 2];
                const bool ok = (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)) || forward(p.client, p.server)) &&
                                (!(fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) || forward(p.server, p.client));
                if (!ok) {
                    // One side ended: the other hears of it, as through any relay.
                    ::close(p.client);
                    ::close(p.server);
                    p = {};
                }
            }
            std::erase_if(pairs_, [](const Pair& p) { return p.client < 0; });
        }
    }

    void accept() {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in a = loopback(serverPort_);
        if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
            ::close(client);
            if (server >= 0) ::close(server);
            return;
        }
        pairs_.push_back({client, server});
    }

    int serverPort_;
    int listener_ = -1;
    int port_ = 0;
    std::vector<Pair> pairs_;  // the relay thread's
    bool frozen_ = false;      // the relay thread's
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::condition_variable done_;
    bool vanishAsked_ = false;
    std::string vanishError_;
    std::thread thread_;
};

}  // namespace testsupport
