/*
 * Runs numbered tasks on a fixed set of sleeping threads plus the caller. Run publishes a job
 * under m_mutex and raises the generation, which wakes the workers; RunTasks then draws indices
 * from a shared counter on every participating thread. Run returns only after each worker has
 * reported back.
 */
#include "platform/raster/ThreadPool.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

namespace zorvane::platform {
namespace {

thread_local bool t_insideTask = false;

} // namespace

int UsableCoreCount()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
    // Reached when the mask cannot be read; hardware_concurrency may return 0, hence the floor of
    // 1.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

ThreadPool::ThreadPool(int threadCount)
{
    if (threadCount <= 0) threadCount = UsableCoreCount();
    m_threads.reserve(static_cast<size_t>(threadCount)); // before any thread: nothing to leave waiting
    // Out of memory for stacks or over the process limit, the pool makes do with the threads it
    // has: an exception here would leave those threads waiting on members being destroyed.
    try {
        // Starts at 1 because the caller is worker 0: a count of 8 creates 7 threads.
        for (int i = 1; i < threadCount; ++i) m_threads.emplace_back([this, i] { WorkerLoop(i); });
    } catch (const std::system_error&) {
    }
}

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so that a worker about to sleep cannot miss the wake-up.
        m_stop = true;
    }
    m_wake.notify_all();
    for (auto& thread : m_threads) thread.join();
}

ThreadPool& ThreadPool::Shared()
{
    static ThreadPool pool;
    return pool;
}

void ThreadPool::Run(int taskCount, TaskFn fn, void* context)
{
    if (taskCount <= 0) return;
    std::unique_lock runLock(m_runMutex, std::try_to_lock);
    if (t_insideTask || !runLock.owns_lock() || m_threads.empty() || taskCount == 1) {
        for (int i = 0; i < taskCount; ++i) fn(context, i, 0);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_fn = fn;
        m_context = context;
        m_taskCount = taskCount;
        m_next.store(0, std::memory_order_relaxed);
        // Counts all workers, even those that will find no task left, so none can still be reading
        // this job when the next is published.
        m_busyWorkers = static_cast<int>(m_threads.size());
        ++m_generation;
    }
    m_wake.notify_all();
    RunTasks(0);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_busyWorkers == 0; });
    m_fn = nullptr;
    // The exchange empties m_error, so the next run starts without it.
    if (m_error) std::rethrow_exception(std::exchange(m_error, nullptr));
}

void ThreadPool::RunTasks(int worker)
{
    t_insideTask = true;
    try {
        // Each thread overshoots once: 3 tasks on 4 threads leave the counter at 7. Relaxed order
        // is enough, as the job itself was published through the mutex.
        for (int i = m_next.fetch_add(1, std::memory_order_relaxed); i < m_taskCount;
             i = m_next.fetch_add(1, std::memory_order_relaxed))
            m_fn(m_context, i, worker);
    } catch (...) {
        m_next.store(m_taskCount, std::memory_order_relaxed); // hand out nothing more
        std::lock_guard lock(m_mutex);
        if (!m_error) m_error = std::current_exception();
    }
    t_insideTask = false;
}

void ThreadPool::WorkerLoop(int worker)
{
    // A thread that starts only after the first Run has published still sees generation 1 against
    // 0 and joins in.
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
            if (m_stop) return;
            seen = m_generation;
        }
        RunTasks(worker);
        // Taking the mutex keeps Run from missing the last notification and makes the tasks'
        // writes visible to it.
        std::lock_guard lock(m_mutex);
        if (--m_busyWorkers == 0) m_done.notify_one();
    }
}

} // namespace zorvane::platform
