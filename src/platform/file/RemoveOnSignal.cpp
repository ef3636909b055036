/*
 * Keeps a fixed table of paths that a signal handler deletes before the process ends. Each
 * RemoveOnSignal object holds the index of one slot, or -1 for none; moving it hands over the
 * index, and releasing it frees the slot. Slots go from free to filling to armed, and the handler
 * touches only armed ones.
 */
#include "platform/file/RemoveOnSignal.hpp"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

namespace zorvane::platform {
namespace {

constexpr int kSlots = 64;
enum : int { kFree, kFilling, kArmed };

// Plain arrays, so the handler reads them without allocating or locking.
std::array<std::atomic<int>, kSlots> g_state{};
std::array<std::atomic<unsigned>, kSlots> g_order{};
std::atomic<unsigned> g_next{1};
char g_paths[kSlots][PATH_MAX];

void RemoveArmed(int signal)
{
    const int saved = errno;
    // Newest first: a folder's files go before the folder.
    for (;;) {
        int newest = -1;
        // g_next starts at 1, so even the first order handed out is above 0.
        unsigned order = 0;
        for (int i = 0; i < kSlots; ++i)
            if (g_state[i].load() == kArmed && g_order[i].load() > order) {
                newest = i;
                order = g_order[i].load();
            }
        if (newest < 0) break;
        // unlink refuses a folder with EISDIR on Linux or EPERM under POSIX; rmdir then removes it
        // only if it is empty.
        if (::unlink(g_paths[newest]) != 0 && (errno == EISDIR || errno == EPERM)) ::rmdir(g_paths[newest]);
        g_state[newest].store(kFree);
    }
    errno = saved;
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

RemoveOnSignal::RemoveOnSignal(const std::string& path)
{
    // A path without room for its terminator leaves m_slot at -1, as does a full table: nothing is
    // registered.
    if (path.size() >= PATH_MAX) return;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!g_state[i].compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(g_paths[i], path.c_str(), path.size() + 1);
        g_order[i].store(g_next.fetch_add(1));
        // Armed last, so the handler cannot read a half-copied path or an old order.
        g_state[i].store(kArmed);
        m_slot = i;
        return;
    }
}

RemoveOnSignal::~RemoveOnSignal()
{
    Release();
}

RemoveOnSignal::RemoveOnSignal(RemoveOnSignal&& other) noexcept : m_slot(std::exchange(other.m_slot, -1)) {}

RemoveOnSignal& RemoveOnSignal::operator=(RemoveOnSignal&& other) noexcept
{
    if (this != &other) {
        Release();
        m_slot = std::exchange(other.m_slot, -1);
    }
    return *this;
}

void RemoveOnSignal::Release()
{
    if (m_slot >= 0) g_state[m_slot].store(kFree);
    m_slot = -1;
}

void InstallRemovalOnSignals()
{
    struct sigaction action {};
    action.sa_handler = RemoveArmed;
    sigemptyset(&action.sa_mask);
    // All three are blocked while the handler runs, so a second one cannot interrupt the removal
    // on that thread.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // An ignored signal stays ignored (nohup, a background job of a shell).
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace zorvane::platform
