#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zorvane::testing {

struct HttpResponse {
    int status = 200;
    std::string body{};
    std::string location{};     // sent as a Location header when not empty
    bool announceLength = true; // false: no Content-Length; closing the connection ends the body
    bool stallHalfway = false;  // sends the headers and half the body, then nothing until the client leaves
    bool raw = false;           // sends the body alone, no status line or headers: an answer that is not HTTP
};

// A tiny blocking HTTP/1.1 server on 127.0.0.1 and a free port, answering GET requests from a
// fixed table of paths (anything else is a 404). Each connection gets its own thread; all are
// joined when the server is destroyed.
class LocalHttpServer {
public:
    explicit LocalHttpServer(std::map<std::string, HttpResponse> routes);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    [[nodiscard]] bool Listening() const { return m_listenFd >= 0; }
    [[nodiscard]] std::string Url(const std::string& path) const;
    [[nodiscard]] int Hits(const std::string& path) const;
    // Stalled responses whose client has closed the connection.
    [[nodiscard]] int AbandonedStalls() const { return m_abandonedStalls.load(); }

private:
    void AcceptLoop();
    void Serve(int client);
    bool SendAll(int client, const std::string& data) const;
    void Stall(int client);

    const std::map<std::string, HttpResponse> m_routes;
    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_abandonedStalls{0};
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_hits;
    std::vector<std::thread> m_connections;
    std::thread m_acceptThread;
};

} // namespace zorvane::testing
