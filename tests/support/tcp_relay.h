#pragma once
// A TCP relay on 127.0.0.1 between the program and the test server, whose server end can vanish
// as a workstation's machine does when its network or power goes: the relay's sockets toward the
// server stay open and drop whatever comes, unanswered, so the server hears of it only when its
// probes go unanswered, and the program's end stays open with nothing coming through. It can also
// stop taking the server's data for a while, as a workstation that is slow to read a result.

#include <linux/filter.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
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

    // Every connection's server end goes without a word: what the server sends (its data, its
    // keepalive probes) is dropped before the relay's TCP sees it, so nothing answers, no reset
    // included; nothing is forwarded any more. Empty when done, else why not.
    std::string vanish() {
        std::unique_lock lock(m_);
        vanishAsked_ = true;
        done_.wait(lock, [this] { return !vanishAsked_; });
        return vanishError_;
    }

    // The relay stops reading what the server sends (its window toward the server closes once a
    // little has come), and then takes it again; the connections stay as they are.
    void holdServerData(bool hold) { hold_ = hold; }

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
        // What the relay sent last is taken by the server first: else the relay's kernel, deaf to
        // the acknowledgement, would send it again and again, and each time the server would hear
        // from the vanished end.
        for (const Pair& p : pairs_) {
            int unacknowledged = 0;
            for (int i = 0; i < 200 && ::ioctl(p.server, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A socket filter that takes nothing: the kernel discards each segment before TCP reads it.
        sock_filter dropAll[] = {BPF_STMT(BPF_RET | BPF_K, 0)};
        const sock_fprog program{1, dropAll};
        for (const Pair& p : pairs_)
            if (::setsockopt(p.server, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) != 0 && error.empty())
                error = std::string("SO_ATTACH_FILTER: ") + std::strerror(errno);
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
                    fds.push_back({p.server, static_cast<short>(hold_ ? 0 : POLLIN), 0});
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
        // A small window toward the server, so that a hold stops the server's sending soon.
        const int window = 64 * 1024;
        if (server >= 0) ::setsockopt(server, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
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
    std::atomic<bool> stop_{false}, hold_{false};
    std::mutex m_;
    std::condition_variable done_;
    bool vanishAsked_ = false;
    std::string vanishError_;
    std::thread thread_;
};

}  // namespace testsupport
