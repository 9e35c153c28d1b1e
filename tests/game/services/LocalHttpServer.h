#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: it answers every connection the
// same way (a good answer, a malformed one, a slow one, a huge one, or never),
// runs on its own thread and stops by itself after `lifetime` seconds or when
// destroyed, whichever comes first. It keeps each request it read (head and
// body, up to its Content-Length) for the test to look at.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_http {

enum class Reply { Good, Malformed, Slow, Huge, Silent, ServerError };

class LocalHttpServer {
public:
    /// `body` is sent for Good, Malformed and Slow (Slow waits `delay` seconds first).
    LocalHttpServer(Reply reply, std::string body = "", float delay = 5.0f, float lifetime = 12.0f)
        : _reply(reply), _body(std::move(body)), _delay(delay), _lifetime(lifetime) {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_listen, 8);
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        _thread = std::thread([this] { Run(); });
    }
    ~LocalHttpServer() {
        _stop = true;
        if (_thread.joinable()) _thread.join();
        ::close(_listen);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/json"; }
    int Requests() const { return _requests.load(); }
    /// Every request read so far: its head (request line and headers) and its body.
    struct Received {
        std::string head;
        std::string body;
    };
    std::vector<Received> Log() const {
        std::lock_guard<std::mutex> lock(_logMutex);
        return _log;
    }

private:
    using Clock = std::chrono::steady_clock;
    bool Expired(Clock::time_point start) const {
        return _stop || Clock::now() - start > std::chrono::duration<float>(_lifetime);
    }
    /// Waits up to `seconds`, returning early when the server must stop.
    bool Wait(float seconds, Clock::time_point start) const {
        const auto until = Clock::now() + std::chrono::duration<float>(seconds);
        while (Clock::now() < until) {
            if (Expired(start)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    void Run() {
        const auto start = Clock::now();
        std::vector<int> open;
        while (!Expired(start)) {
            pollfd p{_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept(_listen, nullptr, nullptr);
            if (client < 0) continue;
            ++_requests;
            Read(client, start);
            if (_reply == Reply::Silent) {
                open.push_back(client);  // held open, never answered
                continue;
            }
            if (_reply == Reply::Slow && !Wait(_delay, start)) {
                ::close(client);
                break;
            }
            std::string body = _body;
            int status = 200;
            if (_reply == Reply::Huge) body = "{\"countryCode\":\"DE\",\"region\":\"BE\",\"pad\":\"" + std::string(1u << 20, 'x') + "\"}";
            if (_reply == Reply::ServerError) status = 503;
            const std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\n" +
                                     "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
            Send(client, head + body);
            ::close(client);
        }
        for (int c : open) ::close(c);
    }
    /// Reads the request's head and its body (Content-Length bytes), for at most 2 s.
    void Read(int client, Clock::time_point start) {
        std::string data;
        size_t headEnd = std::string::npos, want = 0;
        const auto until = Clock::now() + std::chrono::seconds(2);
        while (!Expired(start) && Clock::now() < until) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            data.append(buffer, size_t(n));
            if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                headEnd += 4;
                std::string lower = data.substr(0, headEnd);
                for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
                const size_t at = lower.find("content-length:");
                if (at != std::string::npos) want = std::stoul(lower.substr(at + 15));
            }
            if (headEnd != std::string::npos && data.size() >= headEnd + want) break;
        }
        Received r;
        r.head = data.substr(0, std::min(headEnd, data.size()));
        if (headEnd != std::string::npos) r.body = data.substr(headEnd);
        std::lock_guard<std::mutex> lock(_logMutex);
        _log.push_back(std::move(r));
    }
    static void Send(int fd, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += size_t(n);
        }
    }

    Reply _reply;
    std::string _body;
    float _delay, _lifetime;
    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    mutable std::mutex _logMutex;
    std::vector<Received> _log;
    std::thread _thread;
};

}  // namespace testing_http
