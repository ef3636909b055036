/*
 * Serves canned HTTP answers on the loopback interface so tests can exercise a client without a
 * network. The constructor binds and starts one accept thread, which gives each connection its own
 * thread; that thread reads a request, counts the hit, looks up the path and sends the answer.
 * Waits on sockets are short polls that recheck a shared stop flag, which lets the destructor join
 * all threads promptly. The mutex guards the hit counts and the thread list.
 */
#include "support/LocalHttpServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace zorvane::testing {
namespace {

constexpr int kPollMs = 20; // how often a blocked server thread looks at the stop flag
// Checked before each read of up to 4096 bytes, so a request can end slightly above it. Reading
// then stops and the request is answered as it stands.
constexpr std::size_t kMaxRequestBytes = 16 * 1024;

std::string StatusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

std::string Headers(const HttpResponse& response)
{
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + StatusText(response.status) + "\r\n";
    if (!response.location.empty()) head += "Location: " + response.location + "\r\n";
    // Announces the whole body even when only half will be sent, which keeps the client of a
    // stalled response waiting for the rest.
    if (response.announceLength) head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    return head + "Connection: close\r\n\r\n";
}

// The path of "GET /path HTTP/1.1", or empty.
std::string RequestPath(const std::string& request)
{
    // Takes what lies between the first two spaces, query included: "GET /a?b=1 HTTP/1.1" gives
    // "/a?b=1", and a route must be spelled the same way to match.
    const std::size_t start = request.find(' ');
    if (start == std::string::npos) return {};
    const std::size_t end = request.find(' ', start + 1);
    if (end == std::string::npos) return {};
    return request.substr(start + 1, end - start - 1);
}

} // namespace

// On failure no thread starts and m_listenFd stays -1, which Listening() reports.
LocalHttpServer::LocalHttpServer(std::map<std::string, HttpResponse> routes) : m_routes(std::move(routes))
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0; // the system picks a free port
    socklen_t length = sizeof address;
    // getsockname comes after bind, as only then is the chosen port known.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    m_listenFd = fd;
    m_port = ntohs(address.sin_port);
    // Started last, because the thread uses m_listenFd.
    m_acceptThread = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer()
{
    m_stopping = true;
    // Joined before the connections, so the list can be walked without the lock. The listening
    // socket is closed last, when no thread polls it.
    if (m_acceptThread.joinable()) m_acceptThread.join();
    // The accept thread has ended, so nothing adds to the list any more.
    for (std::thread& connection : m_connections) connection.join();
    if (m_listenFd >= 0) ::close(m_listenFd);
}

std::string LocalHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

// Paths that were answered with 404 are counted too.
int LocalHttpServer::Hits(const std::string& path) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_hits.find(path);
    return found == m_hits.end() ? 0 : found->second;
}

void LocalHttpServer::AcceptLoop()
{
    while (!m_stopping) {
        pollfd listening{m_listenFd, POLLIN, 0};
        // A timeout or an error leads back to the stop flag; a bare accept could block the
        // destructor for good.
        if (::poll(&listening, 1, kPollMs) <= 0) continue;
        const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        const std::lock_guard lock(m_mutex);
        // client is captured by value because the loop variable is gone before the thread ends.
        // The thread closes it, so Serve can return anywhere.
        m_connections.emplace_back([this, client] {
            Serve(client);
            ::close(client);
        });
    }
}

void LocalHttpServer::Serve(int client)
{
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
        if (m_stopping) return;
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, kPollMs) <= 0) continue;
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        // A client that leaves before its headers are complete gets no answer and counts no hit.
        if (got <= 0) return;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    const std::string path = RequestPath(request);
    {
        // Counted before the answer goes out, so a test holding the response already sees its hit.
        const std::lock_guard lock(m_mutex);
        ++m_hits[path];
    }
    // Needs no lock, as the routes are const after construction.
    const auto found = m_routes.find(path);
    const HttpResponse response =
        found != m_routes.end() ? found->second : HttpResponse{.status = 404, .body = "no such path"};
    if (!response.stallHalfway) {
        // Shutting down the sending side marks the end of a body that was sent without a length.
        if (SendAll(client, (response.raw ? std::string() : Headers(response)) + response.body))
            ::shutdown(client, SHUT_WR);
        return;
    }
    // Half is rounded down: 2 of 5 bytes. The raw flag has no effect on this path.
    if (SendAll(client, Headers(response) + response.body.substr(0, response.body.size() / 2))) Stall(client);
}

bool LocalHttpServer::SendAll(int client, const std::string& data) const
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        if (m_stopping) return false;
        pollfd writable{client, POLLOUT, 0};
        if (::poll(&writable, 1, kPollMs) <= 0) continue;
        // May take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed connection
        // into an error instead of a SIGPIPE that would end the test process.
        const ssize_t n = ::send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false; // the client went away, as one refusing a large body does
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Waits without sending until the client closes its end or the server stops.
void LocalHttpServer::Stall(int client)
{
    char buffer[256];
    while (!m_stopping) {
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, kPollMs) <= 0) continue;
        // Bytes that still arrive are discarded. Only a closed or failed connection counts as
        // abandoned, not a server stop.
        if (::recv(client, buffer, sizeof buffer, 0) <= 0) {
            ++m_abandonedStalls;
            return;
        }
    }
}

} // namespace zorvane::testing
